/*
 * Holds the layer names, a 32 by 32 bit matrix of which layers collide, and the mask that default
 * queries skip. All three are function-local statics shared by the whole program, and they start
 * with layer 0 named and every pair colliding. The JSON form of Configure calls the list form
 * first, which resets all three, and then looks up names for its exceptions, so that order
 * matters.
 */
#include "platform/scene/Layers.h"

#include <nlohmann/json.hpp>

#include "platform/scene/DataError.h"

std::array<std::string, Layers::Count>& Layers::Names() {
    static std::array<std::string, Count> names = [] {
        std::array<std::string, Count> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

std::array<unsigned, Layers::Count>& Layers::Matrix() {
    static std::array<unsigned, Count> m = [] {
        std::array<unsigned, Count> a;
        a.fill(0xffffffffu);
        return a;
    }();
    return m;
}

int& Layers::Ignored() {
    static int mask = 0;
    return mask;
}

void Layers::Configure(const std::vector<std::string>& names) {
    auto& n = Names();
    // Slots past the end of the list are cleared, and names past the 32nd are not taken.
    for (int i = 0; i < Count; ++i) n[i] = i < static_cast<int>(names.size()) ? names[i] : std::string();
    Matrix().fill(0xffffffffu);
    // Needs the new names in place. The mask is 0 when no layer has this name; at index 2 it is 4.
    Ignored() = GetMask({"Ignore Raycast"});
}

int Layers::NameToLayer(std::string_view name) {
    const auto& n = Names();
    // Slots without a name are skipped, so an empty name gives -1 and not the first free slot. Of
    // two equal names the lower index wins.
    for (int i = 0; i < Count; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < Count ? Names()[layer] : none;
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names)
        if (int l = NameToLayer(name); l >= 0) mask |= 1 << l;
    return mask;
}

int Layers::DefaultRaycastLayers() { return AllLayers & ~Ignored(); }

// Writes both rows to keep the matrix symmetric, because Collides and CollisionMask read just one.
// With a equal to b it sets whether a layer collides with itself.
void Layers::SetCollides(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= Count || b >= Count) return;
    auto& m = Matrix();
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

unsigned Layers::CollisionMask(int layer) { return layer >= 0 && layer < Count ? Matrix()[layer] : 0u; }

bool Layers::Collides(int a, int b) {
    if (a < 0 || b < 0 || a >= Count || b >= Count) return false;
    return (Matrix()[a] >> b) & 1u;
}

void Layers::Configure(const nlohmann::json& settings) {
    std::vector<std::string> names;
    if (settings.contains("layers"))
        for (const auto& l : settings["layers"]) names.push_back(l.get<std::string>());
    if (names.empty()) names = {"Default"};
    Configure(names);
    if (settings.contains("raycastIgnore")) {
        int mask = 0;
        for (const auto& l : settings["raycastIgnore"]) {
            const int layer = NameToLayer(l.get<std::string>());
            if (layer < 0) throw DataError("raycastIgnore names a layer that is not in \"layers\": " + l.dump());
            mask |= 1 << layer;
        }
        // Replaces the mask made from "Ignore Raycast" rather than adding to it, so an empty list
        // makes default queries skip nothing.
        Ignored() = mask;
    }
    if (!settings.contains("collisionOff")) return;
    for (const auto& pair : settings["collisionOff"]) {
        const int a = NameToLayer(pair.at(0).get<std::string>());
        const int b = NameToLayer(pair.at(1).get<std::string>());
        if (a < 0 || b < 0) throw DataError("field \"collisionOff\": " + pair.dump() + " names a layer that is not in \"layers\"");
        SetCollides(a, b, false);
    }
}
