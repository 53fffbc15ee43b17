/*
 * Parses the input as JSON and pushes that one value through the field readers of the table,
 * whatever shape it has, then through three codecs whose results are inspected. References are
 * collected by Resolver while reading and assigned afterwards to one node of its own. An empty
 * string means the rules held; otherwise the text names the field or the broken rule. The first
 * failure ends the run.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "platform/math/Color.h"
#include "platform/render/RenderCodecs.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/MethodCall.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"

namespace Fuzz {
namespace {

// Every reference resolves to one node that carries what the codecs look for
// (a Skin for a skin item, components for an operation to bind to).
class Resolver final : public FieldReader {
public:
    Resolver() : m_target("Target") {
        // The types must be registered, since the result of Find is used directly.
        for (const char* type : {"Skin", "Button", "Animator"})
            m_target.AddComponent(TypeRegistry::Instance().Find(type)->create());
    }
    void DeferNode(std::string, std::function<void(Node*)> assign) override { m_deferred.push_back(std::move(assign)); }
    // As the loader does once the file is built: each may still say no.
    void ResolveAll() {
        // An assign must not defer another: that would grow m_deferred under the loop.
        for (auto& assign : m_deferred) assign(&m_target);
        m_deferred.clear();
    }

private:
    Node m_target;
    std::vector<std::function<void(Node*)>> m_deferred;
};

bool FiniteColor(const Color& c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(c.w); }

// The structured fields of the game's types, read through the registry as the loader reads them.
const struct {
    const char* type;
    const char* field;
} kFields[] = {
    {"ParticleEmitter", "m_bursts"}, {"ParticleEmitter", "m_colorOverLife"}, {"Animator", "m_params"},
    {"PoseRig", "m_poses"},          {"Button", "m_onClick"},                {"MeshRenderer", "m_material"},
    {"SpriteRenderer", "m_sprite"},  {"SkinBase", "m_skinItems"},            {"LevelManager", "m_subLevels"},
    {"Level", "m_gradient"},
};

std::string ThroughTheRegistry(const nlohmann::json& value) {
    for (const auto& f : kFields) {
        const TypeInfo* info = TypeRegistry::Instance().Find(f.type);
        const FieldInfo* field = info ? info->FindField(f.field) : nullptr;
        // A renamed or removed field is reported here, so the table can't quietly lose coverage.
        if (!field) return std::string("the table names ") + f.type + "." + f.field + ", which is no field";
        const std::string bad = Guard([&]() -> std::string {
            // A new node, component and resolver per field keep one read from affecting the next.
            // The references are resolved inside the same block, while the component that the
            // deferred assignments may write to is alive.
            Node node("Fuzz");
            Component* c = node.AddComponent(info->create());
            Resolver refs;
            field->read(*c, value, refs);
            refs.ResolveAll();
            if (info->clone) info->clone(*c);  // what a prefab copy does with it
            return {};
        });
        if (!bad.empty()) return std::string(f.type) + "." + f.field + ": " + bad;
    }
    return {};
}

// The engine's codecs whose results can be looked at.
std::string WhatTheyHold(const nlohmann::json& value) {
    // Needed to call the codecs; what they defer here is not resolved.
    Resolver refs;
    std::string bad = Guard([&]() -> std::string {
        Gradient g;
        FieldCodec<Gradient>::Read(g, value, refs);
        for (size_t i = 0; i < g.keys.size(); ++i) {
            if (!std::isfinite(g.keys[i].t) || !FiniteColor(g.keys[i].color)) return "a gradient key that is not finite";
            // Equal times are accepted; a key may only not go back, so 0.5 after 0.5 passes and
            // 0.4 after 0.5 fails.
            if (i > 0 && g.keys[i].t < g.keys[i - 1].t) return "gradient keys out of order";
        }
        return {};
    });
    if (bad.empty())
        bad = Guard([&]() -> std::string {
            MaterialHandle m;
            FieldCodec<MaterialHandle>::Read(m, value, refs);
            // No material is a valid outcome: the codec may leave the handle empty.
            if (!m) return {};
            for (const auto& [name, c] : m->Colors())
                if (!FiniteColor(c) || !Material::IsShaderColor(name)) return "a material colour no shader can use";
            for (const auto& [name, v] : m->Floats())
                if (!std::isfinite(v) || !Material::IsShaderFloat(name)) return "a material float no shader can use";
            return {};
        });
    if (bad.empty())
        bad = Guard([&]() -> std::string {
            Sprite s;
            FieldCodec<Sprite>::Read(s, value, refs);
            for (int i = 0; i < 4; ++i)
                if (!std::isfinite(s.rect[i])) return "a sprite rectangle that is not finite";
            return {};
        });
    return bad;
}

}  // namespace

std::string Fields(const std::string& input) {
    Templates();
    nlohmann::json value;
    bool parsed = false;
    const std::string bad = Guard([&]() -> std::string {
        value = ParseJsonText(input, "fuzz.json");
        parsed = true;
        return {};
    });
    // The flag is set after the parser returns, so text it throws on stops here with Guard's
    // verdict, even an empty one, and the null value is not passed on.
    if (!parsed) return bad;
    if (std::string broken = ThroughTheRegistry(value); !broken.empty()) return broken;
    return WhatTheyHold(value);
}

}  // namespace Fuzz
