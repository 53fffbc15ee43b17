/*
 * Reads sprites, materials and meshes from scene JSON. In each codec null resets the value, and a
 * plain string names a file for sprites and meshes. Sprite and material objects are walked key by
 * key: unknown keys are reported as failures, while keys starting with "//" are skipped as notes.
 * Mesh objects are passed whole to MeshLibrary.
 */
#include "platform/render/RenderCodecs.h"

#include "platform/render/MeshLibrary.h"

void FieldCodec<Sprite>::Read(Sprite& v, const nlohmann::json& j, FieldReader& r) {
    if (j.is_null()) {
        v = Sprite{};
        return;
    }
    if (j.is_string()) {
        v = Sprite::Whole(Texture::Load(j.get<std::string>()));
        return;
    }
    detail::Expect(j.is_object() && j.contains("texture") && j["texture"].is_string(),
                   "a picture file name or {\"texture\": file, \"rect\": [x, y, w, h], \"pivot\": [x, y]}", j);
    // The whole picture comes first, so a missing "rect" or "pivot" keeps its value from
    // Sprite::Whole, and the loop below can override either in any order.
    v = Sprite::Whole(Texture::Load(j["texture"].get<std::string>()));
    for (const auto& [key, value] : j.items()) {
        if (key == "texture" || key.rfind("//", 0) == 0) continue;
        if (key == "rect") {
            // Fills four floats starting at rect.x, which relies on the rect's members lying next
            // to each other in the order x, y, width, height.
            detail::ReadFloats<4>(&v.rect.x, value, "[x, y, width, height]");
        } else if (key == "pivot") {
            FieldCodec<glm::vec2>::Read(v.pivot, value, r);
        } else {
            FieldReader::Fail("unknown key \"" + key + "\" of a sprite");
        }
    }
}

void FieldCodec<MaterialHandle>::Read(MaterialHandle& v, const nlohmann::json& j, FieldReader& r) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    detail::Expect(j.is_object(), "a material {\"shader\", \"colors\", \"floats\", \"texture\"}", j);
    // Each read builds a new material, so two fields with equal data do not share one. v is
    // replaced only at the end, once all keys are read.
    auto m = std::make_shared<Material>();
    for (const auto& [key, value] : j.items()) {
        // rfind from position 0 matches only at the start, so "//floats" is skipped but "a//b" is
        // not.
        if (key.rfind("//", 0) == 0) continue;
        if (key == "shader") {
            FieldCodec<std::string>::Read(m->shader, value, r);
        } else if (key == "texture") {
            std::string file;
            FieldCodec<std::string>::Read(file, value, r);
            m->mainTexture = Texture::Load(file);
        } else if (key == "colors") {
            detail::Expect(value.is_object(), "{\"name\": colour}", value);
            for (const auto& [name, c] : value.items()) {
                if (name.rfind("//", 0) == 0) continue;
                // Checking the name against what the shaders read turns a misspelt colour into a
                // message instead of a setting without effect.
                if (!Material::IsShaderColor(name))
                    FieldReader::Fail("colors: no shader reads a colour \"" + CutText(name, 40) + "\" (" +
                                      Material::ShaderColors() + ")");
                m->SetColor(name, detail::ParseColor(c));
            }
        } else if (key == "floats") {
            detail::Expect(value.is_object(), "{\"name\": number}", value);
            for (const auto& [name, f] : value.items()) {
                if (name.rfind("//", 0) == 0) continue;
                if (!Material::IsShaderFloat(name))
                    FieldReader::Fail("floats: no shader reads a float \"" + CutText(name, 40) + "\" (" +
                                      Material::ShaderFloats() + ")");
                m->SetFloat(name, detail::ToFloat(f, "a number"));
            }
        } else {
            FieldReader::Fail("unknown key \"" + key + "\" of a material");
        }
    }
    v = std::move(m);
}

// Only the outer kind of value is checked here; the contents of an inline object are left to
// FromField.
void FieldCodec<MeshHandle>::Read(MeshHandle& v, const nlohmann::json& j, FieldReader&) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (j.is_string()) {
        v = MeshLibrary::Load(j.get<std::string>());
        return;
    }
    detail::Expect(j.is_object(), "a mesh file name or {\"parts\": [...]}", j);
    v = MeshLibrary::FromField(j);
}
