#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Named layers (up to 32) and which layers collide with which. Set once from
// the project settings.
class Layers {
public:
    static constexpr int Count = 32;

    static void Configure(const std::vector<std::string>& names);
    // "layers": [names...], "collisionOff": [[a, b], ...] and
    // "raycastIgnore": [names...] of the project settings.
    static void Configure(const nlohmann::json& settings);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Mask with a bit for each named layer that exists.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int AllLayers = -1;
    // The default set of layers for queries: everything but "Ignore Raycast",
    // or but the layers the settings' "raycastIgnore" names.
    static int DefaultRaycastLayers();

    static void SetCollides(int a, int b, bool collide);
    static bool Collides(int a, int b);
    // A bit for each layer that `layer` collides with.
    static unsigned CollisionMask(int layer);

private:
    static std::array<std::string, Count>& Names();
    static std::array<unsigned, Count>& Matrix();
    static int& Ignored();  // mask of the layers default queries skip
};
