#pragma once
#include <functional>

// Puts the selected skin on the hero. The skins layer provides the instance.
class SkinWearer {
public:
    virtual ~SkinWearer() = default;
    virtual void EnableSkin() = 0;

    using Provider = std::function<SkinWearer*()>;
    static void SetProvider(Provider p) { _provider = std::move(p); }
    static SkinWearer* Get() { return _provider ? _provider() : nullptr; }

private:
    static inline Provider _provider;
};
