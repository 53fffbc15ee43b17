/*
 * Turns member pointers of a component class into the type-erased read, remap, copy and call
 * functions that TypeInfo stores. TypeRegistry::Register fills the type's entry and returns a
 * TypeBuilder bound to it; the chained calls then append fields and methods to that entry. The
 * stored functions cast Component& to T without a check, so they must be given a component that
 * really is a T.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"

// Registration of a component type's scene-set fields and named operations:
//   TypeRegistry::Instance().Register<Hero>("Hero").Field("m_speedUp", &Hero::m_speedUp);
// A reference that the code uses without a check registers with RequiredField.
namespace detail {
// Converts a by-name argument to the parameter type of the operation. A kind with no conversion
// gives false, 0 or empty text rather than an error: a text passed to an int operation arrives as
// 0.
template <class Arg>
Arg FromCallArg(const CallArg& a) {
    using A = std::decay_t<Arg>;
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        if (auto* i = std::get_if<int>(&a)) return *i != 0;
        return false;
    } else if constexpr (std::is_same_v<A, int>) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        // Truncates toward zero: 2.7 becomes 2 and -2.7 becomes -2.
        if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
        if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
        return 0;
    } else if constexpr (std::is_same_v<A, float>) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        return 0.0f;
    } else {
        static_assert(std::is_same_v<A, std::string>, "operations called by name take bool, int, float or string");
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return std::string();
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    // The chained calls return a reference to this builder, which Register hands out as a
    // temporary: finish the chain in one expression, or keep the builder itself by value first.
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        // Captures the member pointer and not the builder, which is gone by the time a scene is
        // read.
        f.read = [member](Component& c, const nlohmann::json& j, FieldReader& r) {
            FieldCodec<V>::Read(static_cast<T&>(c).*member, j, r);
        };
        f.remap = [member](Component& c, const RemapTable& t) { FieldCodec<V>::Remap(static_cast<T&>(c).*member, t); };
        // Plain assignment; translating references from old objects to their copies is left to
        // remap.
        f.copy = [member](Component& to, const Component& from) { static_cast<T&>(to).*member = static_cast<const T&>(from).*member; };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    // A field kept in a struct of the component (its tuning, say): the scene
    // still names it on its own.
    template <class S, class V>
    TypeBuilder& Field(std::string name, S T::*part, V S::*member) {
        // Same as the field above, but reached in two steps: first the struct inside the
        // component, then the member inside the struct.
        FieldInfo f;
        f.name = std::move(name);
        f.read = [part, member](Component& c, const nlohmann::json& j, FieldReader& r) {
            FieldCodec<V>::Read((static_cast<T&>(c).*part).*member, j, r);
        };
        f.remap = [part, member](Component& c, const RemapTable& t) { FieldCodec<V>::Remap((static_cast<T&>(c).*part).*member, t); };
        f.copy = [part, member](Component& to, const Component& from) {
            (static_cast<T&>(to).*part).*member = (static_cast<const T&>(from).*part).*member;
        };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    // A reference the component cannot work without: a scene file that leaves
    // it null (or unset) stops with a message naming it.
    template <class R>
    TypeBuilder& RequiredField(std::string name, Ref<R> T::*member) {
        Field(std::move(name), member);
        // Relies on Field having just appended its entry, so back() is this field; the order of
        // the two lines matters.
        m_info.fields.back().isMissing = [member](const Component& c) { return !(static_cast<const T&>(c).*member); };
        return *this;
    }

    // What makes a component of this type unusable once its node is built; see TypeInfo::check.
    TypeBuilder& Check(std::string (*why)(const T&)) {
        // A type has one check, so a second call replaces the first.
        m_info.check = [why](const Component& c) { return why(static_cast<const T&>(c)); };
        return *this;
    }

    // An enumeration field, written in data by name or number.
    template <class E>
    TypeBuilder& Enum(std::string name, E T::*member, std::vector<std::pair<std::string, int>> names) {
        FieldInfo f;
        f.name = std::move(name);
        // The names are captured by value because reading happens long after the registration's
        // list is gone.
        f.read = [member, names](Component& c, const nlohmann::json& j, FieldReader& r) {
            static_cast<T&>(c).*member = static_cast<E>(ReadEnum(j, names, r));
        };
        // An enumeration holds no reference, but the function is still set: calling an empty
        // std::function throws.
        f.remap = [](Component&, const RemapTable&) {};
        f.copy = [member](Component& to, const Component& from) { static_cast<T&>(to).*member = static_cast<const T&>(from).*member; };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*fn)()) {
        // The argument is accepted and ignored, so that both kinds of operation share one
        // signature.
        m_info.methods.push_back({std::move(name), [fn](Component& c, const CallArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class Arg>
    TypeBuilder& Method(std::string name, void (T::*fn)(Arg)) {
        m_info.methods.push_back({std::move(name), [fn](Component& c, const CallArg& a) {
                                      (static_cast<T&>(c).*fn)(detail::FromCallArg<Arg>(a));
                                  }});
        return *this;
    }

private:
    TypeInfo& m_info;
};

template <class T, class Base>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
    // Of has already set holds and, for a copyable T, a clone by copy constructor; the code below
    // adds to that.
    TypeInfo& info = Of<T>();
    if (!info.name.empty()) m_byName.erase(info.name);
    info.name = name;
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        // The base may register later than T: this makes its entry now, and its own registration
        // fills that same entry, so the pointer stays good.
        info.base = &Of<Base>();
    }
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        // CopyFields starts from create, hence its place inside the default-constructible branch.
        if constexpr (!std::is_copy_constructible_v<T>) info.clone = &TypeRegistry::CopyFields;
    }
    // Registering a type again replaces its fields and methods instead of doubling them.
    info.fields.clear();
    info.methods.clear();
    m_byName[name] = &info;
    return TypeBuilder<T>(info);
}
