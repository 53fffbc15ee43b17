#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

// A shader by name with named colour and float properties and a main texture.
// The main colour is the colour property "_Color".
class Material {
public:
    static constexpr const char* MainColor = "_Color";

    // The properties some shader reads (MeshPass, RenderSystem, UiRenderer):
    // a material in data sets no other. The lists, for messages.
    static bool IsShaderColor(std::string_view name);
    static bool IsShaderFloat(std::string_view name);
    static std::string ShaderColors();
    static std::string ShaderFloats();

    std::string shader = "lit";
    TextureHandle mainTexture;

    Color GetColor(std::string_view name) const;  // white when not set
    void SetColor(std::string_view name, const Color& c);
    bool HasColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;  // 0 when not set
    void SetFloat(std::string_view name, float v);
    bool HasFloat(std::string_view name) const;
    Color color() const { return GetColor(MainColor); }
    void color(const Color& c) { SetColor(MainColor, c); }

    const std::map<std::string, Color, std::less<>>& Colors() const { return m_colors; }
    const std::map<std::string, float, std::less<>>& Floats() const { return m_floats; }

private:
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
};

using MaterialHandle = std::shared_ptr<Material>;
