#pragma once
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>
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
    // Queues an effect made in the place of a finished or cleared one of the
    // same type when there is one: effects played again and again (a pulse
    // per pickup, a flash per missed ring) allocate nothing once the first
    // have ended.
    template <class T, class... Args>
    T* Make(Args&&... args) {
        static_assert(std::is_base_of_v<Effect, T>);
        for (size_t i = 0; i < m_spare.size(); ++i) {
            if (typeid(*m_spare[i]) != typeid(T)) continue;
            Effect* place = m_spare[i].release();
            m_spare.erase(m_spare.begin() + static_cast<std::ptrdiff_t>(i));
            place->~Effect();
            return AddEffect(std::unique_ptr<T>(new (place) T(std::forward<Args>(args)...)));
        }
        return AddEffect(std::make_unique<T>(std::forward<Args>(args)...));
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
    // Keeps a finished or cleared effect for Make, a few at most.
    void Spare(std::unique_ptr<Effect> fx);
    // Finished and cleared effects kept for Make: as many as the longest
    // queue played again (a missed ring's six flashes).
    static constexpr size_t SpareCount = 8;
    std::vector<std::unique_ptr<Effect>> m_spare;
    bool m_updating = false;
};
