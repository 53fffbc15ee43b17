#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

// An animation controller driven by named bool and float parameters. It
// plays named states; Rebind goes back to the default state with the
// parameters at their defaults. What a state looks like is the model's business.
class Animator : public Component {
public:
    struct Param {
        std::string name;
        float value = 0.0f;  // bools as 0 or 1
        float defaultValue = 0.0f;
    };

    std::string m_defaultState = "Idle";
    std::vector<Param> m_params;  // declared in scene data; others are added when first set

    void SetBool(std::string_view name, bool v) { Set(name, v ? 1.0f : 0.0f); }
    bool GetBool(std::string_view name) const { return Get(name) != 0.0f; }
    void SetFloat(std::string_view name, float v) { Set(name, v); }
    float GetFloat(std::string_view name) const { return Get(name); }
    void Play(std::string_view state);
    void Rebind();
    const std::string& State() const { return m_state.empty() ? m_defaultState : m_state; }
    // Seconds of game time since the current state began.
    float StateTime() const;

    void OnCreate() override;
    static void RegisterType();

private:
    void Set(std::string_view name, float v);
    float Get(std::string_view name) const;
    std::string m_state;
    double m_stateStart = 0.0;
};
