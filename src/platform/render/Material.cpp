/*
 * Stores a material's colours and floats by property name and knows which names count as shader
 * properties. Setting a value does not check the name; IsShaderColor and IsShaderFloat answer that
 * for callers, and ShaderColors and ShaderFloats spell out the same lists. Reading a missing
 * property gives a default and adds nothing to the map.
 */
#include "platform/render/Material.h"

#include <initializer_list>

namespace {
// "lit" tints by _Color and glows by _Glow; "background" runs from _Color0 at the bottom to _Color1 at the top.
constexpr std::initializer_list<const char*> kColors = {Material::MainColor, "_Color0", "_Color1"};
constexpr std::initializer_list<const char*> kFloats = {"_Glow"};

// Comparing a string_view with a C string compares the text, not the pointers.
bool Among(std::string_view name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}
std::string Listed(std::initializer_list<const char*> names) {
    std::string out;
    // The separator goes before every name but the first: "_Color, _Color0, _Color1".
    for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}
}  // namespace

bool Material::IsShaderColor(std::string_view name) { return Among(name, kColors); }
bool Material::IsShaderFloat(std::string_view name) { return Among(name, kFloats); }
std::string Material::ShaderColors() { return Listed(kColors); }
std::string Material::ShaderFloats() { return Listed(kFloats); }

Color Material::GetColor(std::string_view name) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Color(1.0f) : it->second;
}

void Material::SetColor(std::string_view name, const Color& c) {
    // The map's std::less<> lets find take the string_view as it is; a std::string is made only
    // for a new name.
    auto it = m_colors.find(name);
    if (it != m_colors.end())
        it->second = c;
    else
        m_colors.emplace(std::string(name), c);
}

bool Material::HasColor(std::string_view name) const { return m_colors.find(name) != m_colors.end(); }

float Material::GetFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float v) {
    auto it = m_floats.find(name);
    if (it != m_floats.end())
        it->second = v;
    else
        m_floats.emplace(std::string(name), v);
}

bool Material::HasFloat(std::string_view name) const { return m_floats.find(name) != m_floats.end(); }
