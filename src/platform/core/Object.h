#pragma once
#include <memory>

class Object;

// Shared between an object and every reference to it: the object clears it
// when it is really deleted, so references then compare as missing.
struct ObjectLife {
    Object* object = nullptr;
};

// Base of scene nodes and components: an identity that references can outlive.
class Object {
public:
    Object();
    Object(const Object&);             // a copy is a new identity
    Object& operator=(const Object&);  // keeps this identity
    virtual ~Object();

    // Destroy() was asked for; the object still exists until the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    const std::shared_ptr<ObjectLife>& Life() const { return m_life; }

protected:
    friend class Scene;
    std::shared_ptr<ObjectLife> m_life;
    bool m_destroying = false;
};
