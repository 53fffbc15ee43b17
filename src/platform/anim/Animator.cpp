/*
 * Holds a list of named float parameters plus the name and start time of the current state. Scene
 * data fills the list through the codec, Set and Get search it by name, and PoseRig reads
 * parameters and state when it applies its poses. No state follows another by itself: the state
 * changes through Play and Rebind.
 */
#include "platform/anim/Animator.h"

#include "platform/app/Engine.h"
#include "platform/scene/TypeBuilder.h"

template <>
struct FieldCodec<Animator::Param> {
    // {"name": "fly", "value": 0} or {"name": "is_jump", "value": false}
    static void Read(Animator::Param& p, const nlohmann::json& j, FieldReader& r) {
        detail::Expect(j.is_object() && j.contains("name"), "{\"name\": text, \"value\": number or bool}", j);
        detail::ExpectKeys(j, {"name", "value"}, "an animator parameter");
        FieldCodec<std::string>::Read(p.name, j["name"], r);
        if (j.contains("value")) {
            const auto& v = j["value"];
            if (v.is_boolean())
                p.defaultValue = v.get<bool>() ? 1.0f : 0.0f;
            else
                FieldCodec<float>::Read(p.defaultValue, v, r);
        }
        // The live value starts at the default, so a parameter given without "value" starts at 0.
        p.value = p.defaultValue;
    }
    static void Remap(Animator::Param&, const RemapTable&) {}
};

static double Now() { return Engine::Exists() ? Engine::Get().GetClock().TimePrecise() : 0.0; }

void Animator::OnCreate() { m_stateStart = Now(); }

void Animator::Set(std::string_view name, float v) {
    for (auto& p : m_params)
        if (p.name == name) {
            p.value = v;
            return;
        }
    // An undeclared name gets the default 0, so Rebind zeroes it but keeps it in the list.
    m_params.push_back({std::string(name), v, 0.0f});
}

float Animator::Get(std::string_view name) const {
    for (const auto& p : m_params)
        if (p.name == name) return p.value;
    return 0.0f;
}

void Animator::Play(std::string_view state) {
    m_state = state;
    // Playing the state that is already current restarts its time.
    m_stateStart = Now();
}

void Animator::Rebind() {
    for (auto& p : m_params) p.value = p.defaultValue;
    // With the name empty, State() answers m_defaultState.
    m_state.clear();
    m_stateStart = Now();
}

float Animator::StateTime() const { return static_cast<float>(Now() - m_stateStart); }

void Animator::RegisterType() {
    TypeRegistry::Instance()
        .Register<Animator>("Animator")
        .Field("m_defaultState", &Animator::m_defaultState)
        .Field("m_params", &Animator::m_params);
}
