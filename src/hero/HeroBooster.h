#pragma once
#include <vector>

#include "platform/scene/Component.h"

class Hero;
class Node;
class Slider;

// A booster bar with a forward thrust: the bar fills toward a ring score; once
// applied it drains, pushing the hero forward while it stays above 0.5, and
// then only drains. Nothing in the game applies it yet: these are entry
// points for scene bindings (buttons, animation events); until one calls them
// the bar only eases toward 0.
class HeroBooster : public Component {
public:
    Ref<Hero> m_Hero;
    std::vector<Ref<Node>> m_Rings;
    Ref<Slider> m_BoosterSlider;
    float m_lerpBarIncrease = 2.0f;
    float m_lerpBarDecrease = 0.5f;
    float m_forceBoost = 12.0f;
    int m_curScoreRing = 0;
    bool m_applyBooster = false;
    bool m_finish = false;

    void Reset();
    void ResetSlider(int maxValue);
    void UpdateSlider(int scoreRing);
    void AplyBooster();
    void BoosterAction();
    // The bar's value, whether or not a slider shows it.
    float BarValue() const { return m_value; }

    void OnCreate() override;
    void OnFixedUpdate() override;
    static void RegisterType();

private:
    void SetBar(float value);
    float m_value = 0.0f;
    float m_max = 0.0f;
};
