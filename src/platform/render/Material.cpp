#include "platform/render/Material.h"

Color Material::GetColor(std::string_view name) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Color(1.0f) : it->second;
}

void Material::SetColor(std::string_view name, const Color& c) {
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
