#pragma once
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/render/Sprite.h"
#include "platform/scene/FieldCodec.h"

// Scene data for pictures and materials:
//   sprite:   "ui/coin.png" or {"texture": "ui/coin.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5]}
//   mesh:     "meshes/ring.json" or an inline {"parts": [...]} (see MeshLibrary.h)
//   material: {"shader": "lit", "texture": "x.png", "colors": {"_Color": "#ffffff"}, "floats": {"_Glow": 1}}
template <>
struct FieldCodec<Sprite> {
    static void Read(Sprite& v, const nlohmann::json& j, FieldReader& r);
    static void Remap(Sprite&, const RemapTable&) {}
};
template <>
struct FieldCodec<MaterialHandle> {
    static void Read(MaterialHandle& v, const nlohmann::json& j, FieldReader& r);
    static void Remap(MaterialHandle&, const RemapTable&) {}
};
template <>
struct FieldCodec<MeshHandle> {
    static void Read(MeshHandle& v, const nlohmann::json& j, FieldReader& r);
    static void Remap(MeshHandle&, const RemapTable&) {}
};
