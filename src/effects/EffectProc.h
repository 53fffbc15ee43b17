#pragma once
#include <memory>
#include <type_traits>
#include <vector>

#include "effects/Effect.h"
#include "effects/EffectCallBack.h"
#include "platform/scene/Component.h"

// Runs the effects queued on its object, once per frame while the object is
// active. An effect holds back those behind it unless its `next` is set.
class EffectProc : public Component {
public:
    EffectProc() = default;
    // A copy starts with an empty queue and no callback.
    EffectProc(const EffectProc& other) : Component(other) {}

    // The object's processor; one is added when it has none.
    static EffectProc* GetProc(Node* obj);

    // Takes the effect, aims it at this processor's object and returns it.
    Effect* AddEffect(std::unique_ptr<Effect> fx);
    template <class T, std::enable_if_t<std::is_base_of_v<Effect, T> && !std::is_same_v<T, Effect>, int> = 0>
    T* AddEffect(std::unique_ptr<T> fx) {
        T* raw = fx.get();
        AddEffect(std::unique_ptr<Effect>(std::move(fx)));
        return raw;
    }
    void AppendCallback(EffectCallBack effectCallBack);
    Effect* BackEffect() const;
    // Removed effects are not finished: their properties stay as they are.
    void ClearEffects();
    bool HasEffects() const { return !listEffects.empty(); }
    // Seconds until the queue is empty, counting each run of `next` effects
    // closed by a plain one as one group.
    float TotalTimeToEnd() const;

    void OnUpdate() override;

    static void RegisterType();

private:
    void UpdateEffects();

    std::vector<std::unique_ptr<Effect>> listEffects;
    EffectCallBack _effectCallBack;
    // Effects cleared while the queue runs live until the walk is over.
    std::vector<std::unique_ptr<Effect>> m_cleared;
    bool m_updating = false;
};
