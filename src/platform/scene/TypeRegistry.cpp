/*
 * Keeps one TypeInfo for each C++ type seen and looks it up by type or by registered name. Entries
 * sit behind unique_ptr, so the pointers held by the name map, by base links and by the IsA cache
 * stay valid as the tables grow. Field and method lookups climb the base chain.
 */
#include "platform/scene/TypeRegistry.h"

#include "platform/scene/Component.h"

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// Makes a missing entry with its type alone; the two Find methods never add one.
TypeInfo& TypeRegistry::Entry(std::type_index type) {
    auto& slot = m_byType[type];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->type = type;
    }
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second.get();
}

const TypeInfo& TypeRegistry::Of(const Component& c) {
    // Component is polymorphic, so typeid gives the actual class of the object, not Component.
    return Entry(typeid(c));
}

// Own fields are searched before the base's, so a derived field hides a base field of the same
// name; null when the whole chain lacks it.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return base ? base->FindField(field) : nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return base ? base->FindMethod(method) : nullptr;
}

// Needs a type whose create is set. Members that are not registered as fields keep what the
// constructor gave them.
std::unique_ptr<Component> TypeRegistry::CopyFields(const Component& original) {
    const TypeInfo& info = Instance().Of(original);
    std::unique_ptr<Component> copy = info.create();
    copy->SetEnabled(original.IsEnabled());
    info.ForEachField([&](const FieldInfo& f) { f.copy(*copy, original); });
    return copy;
}

// The example must be of this very type, since the answer is kept for all later components of it.
bool TypeInfo::IsA(const TypeInfo& other, const Component& example) const {
    if (&other == this) return true;
    for (const auto& [known, answer] : m_isA)
        if (known == &other) return answer;
    // The C++ type decides, the same for every component of this type.
    const bool answer = other.holds && other.holds(example);
    m_isA.emplace_back(&other, answer);
    return answer;
}
