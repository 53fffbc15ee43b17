#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Object.h"
#include "platform/scene/CallArg.h"

class Component;
class FieldReader;

// Old object → its copy, when a subtree is copied.
using RemapTable = std::unordered_map<const Object*, Object*>;

// A scene-set field of a component type, under the name the code uses.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
    std::function<void(Component&, const RemapTable&)> remap;
    std::function<void(Component& to, const Component& from)> copy;
    // Set for a required reference: true while it is null. A scene that
    // leaves it null does not load.
    std::function<bool(const Component&)> isMissing;
};

// An operation of a component type that can be called by name.
struct MethodInfo {
    std::string name;
    std::function<void(Component&, const CallArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    const TypeInfo* base = nullptr;
    // Whether a component is one of this type (a C++ cast, asked once for
    // each type of component: IsA keeps the answers).
    bool (*holds)(const Component&) = nullptr;
    std::function<std::unique_ptr<Component>()> create;                    // empty: not placeable in data
    // A copy for a copy of its node. A type that has no copy constructor (the
    // scene's single instances, which become the instance as they are made)
    // is made anew and given the original's scene-set fields, its bases' too.
    std::function<std::unique_ptr<Component>(const Component&)> clone;     // empty: not copyable
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Set for a type that can be unusable as a whole (a ground without area):
    // why, or "" when it is fine. A scene holding one that is not does not load.
    std::function<std::string(const Component&)> check;

    // Whether a component of this type is also one of `other` (itself, a base).
    bool IsA(const TypeInfo& other, const Component& example) const;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    template <class F>
    void ForEachField(F&& f) const {
        if (base) base->ForEachField(f);
        for (const auto& field : fields) f(field);
    }

private:
    mutable std::vector<std::pair<const TypeInfo*, bool>> m_isA;
};

template <class T>
class TypeBuilder;

// Every component type, by name and by C++ type. Types register once at start-up.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T, class Base = void>
    TypeBuilder<T> Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The entry of a type, made on first use for types that did not register
    // (so components added in code can still be copied).
    template <class T>
    TypeInfo& Of();
    const TypeInfo& Of(const Component& c);
    // A new one of the component's type with its scene-set fields.
    static std::unique_ptr<Component> CopyFields(const Component& original);

private:
    TypeInfo& Entry(std::type_index type);
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> m_byType;
    std::unordered_map<std::string, TypeInfo*> m_byName;

    template <class T>
    friend class TypeBuilder;
};

template <class T>
TypeInfo& TypeRegistry::Of() {
    TypeInfo& info = Entry(typeid(T));
    if (!info.holds) info.holds = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if (!info.clone) {
        if constexpr (std::is_copy_constructible_v<T>)
            info.clone = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
    }
    if (info.name.empty()) info.name = typeid(T).name();
    return info;
}

