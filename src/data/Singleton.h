#pragma once
#include <string>

#include "platform/app/Engine.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

// A scene component with one instance, found or made on first use:
//   class SkinBase : public Singleton<SkinBase> { ... };
// The kept instance while it lives; else an active one from the scene; else
// a new top-level node "[Singleton]" + the registered type name, with one
// (not kept on reload).
template <class T>
class Singleton : public Component {
public:
    static T& Instance() {
        if (T* kept = _instance.Get()) return *kept;
        Scene& scene = Engine::Get().GetScene();
        T* found = scene.template FindComponent<T>();
        if (!found) {
            Node* node = scene.CreateNode("[Singleton]" + TypeRegistry::Instance().Of<T>().name);
            found = node->template AddComponent<T>();
        }
        _instance = found;
        return *found;
    }

private:
    inline static Ref<T> _instance;
};
