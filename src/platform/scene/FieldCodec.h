#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeRegistry.h"

// Given by the loader while it reads one field: resolves references once
// every node of the file exists, and reports bad values.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // `assign` runs after the whole file is built; it may throw DataError.
    virtual void DeferNode(std::string path, std::function<void(Node*)> assign) = 0;
    [[noreturn]] static void Fail(const std::string& what) { throw DataError(what); }
};

// How a field type reads from scene data and follows a copy.
template <class V, class Enable = void>
struct FieldCodec;

namespace detail {
inline const char* JsonTypeName(const nlohmann::json& j) { return j.type_name(); }
inline void Expect(bool ok, const char* expected, const nlohmann::json& j) {
    if (!ok) FieldReader::Fail(std::string("expected ") + expected + ", found " + JsonTypeName(j) + " " + BriefJson(j));
}
// A number that fits a float (JSON has no infinity, but 1e300 does not fit).
float ToFloat(const nlohmann::json& j, const char* expected);
// An integer that fits an int.
int ToInt(const nlohmann::json& j, const char* expected);
template <int N>
inline void ReadFloats(float* out, const nlohmann::json& j, const char* what) {
    Expect(j.is_array() && j.size() == N, what, j);
    for (int i = 0; i < N; ++i) out[i] = ToFloat(j[i], what);
}
Color ParseColor(const nlohmann::json& j);
// An object that holds no key but `known` (and "//" comments): a misspelt
// key would otherwise leave its value at the default unseen.
void ExpectKeys(const nlohmann::json& j, std::initializer_list<const char*> known, const char* what);
}  // namespace detail

int ReadEnum(const nlohmann::json& j, const std::vector<std::pair<std::string, int>>& names, FieldReader& r);

template <>
struct FieldCodec<bool> {
    static void Read(bool& v, const nlohmann::json& j, FieldReader&) {
        detail::Expect(j.is_boolean(), "true or false", j);
        v = j.get<bool>();
    }
    static void Remap(bool&, const RemapTable&) {}
};
template <>
struct FieldCodec<int> {
    static void Read(int& v, const nlohmann::json& j, FieldReader&) {
        v = detail::ToInt(j, "an integer");
    }
    static void Remap(int&, const RemapTable&) {}
};
template <>
struct FieldCodec<float> {
    static void Read(float& v, const nlohmann::json& j, FieldReader&) {
        v = detail::ToFloat(j, "a number");
    }
    static void Remap(float&, const RemapTable&) {}
};
template <>
struct FieldCodec<std::string> {
    static void Read(std::string& v, const nlohmann::json& j, FieldReader&) {
        detail::Expect(j.is_string(), "a string", j);
        v = j.get<std::string>();
    }
    static void Remap(std::string&, const RemapTable&) {}
};
template <>
struct FieldCodec<glm::vec2> {
    static void Read(glm::vec2& v, const nlohmann::json& j, FieldReader&) { detail::ReadFloats<2>(&v.x, j, "[x, y]"); }
    static void Remap(glm::vec2&, const RemapTable&) {}
};
template <>
struct FieldCodec<glm::vec3> {
    static void Read(glm::vec3& v, const nlohmann::json& j, FieldReader&) { detail::ReadFloats<3>(&v.x, j, "[x, y, z]"); }
    static void Remap(glm::vec3&, const RemapTable&) {}
};
// Colours: [r, g, b], [r, g, b, a] or "#RRGGBB[AA]".
template <>
struct FieldCodec<glm::vec4> {
    static void Read(glm::vec4& v, const nlohmann::json& j, FieldReader&) { v = detail::ParseColor(j); }
    static void Remap(glm::vec4&, const RemapTable&) {}
};
// Rotations: Euler angles [x, y, z] in degrees, or a quaternion [x, y, z, w].
template <>
struct FieldCodec<glm::quat> {
    static void Read(glm::quat& v, const nlohmann::json& j, FieldReader& r);
    static void Remap(glm::quat&, const RemapTable&) {}
};
// Gradients: [{"t": 0, "color": "#..."}, ...] or a list of evenly spaced colours.
template <>
struct FieldCodec<Gradient> {
    static void Read(Gradient& v, const nlohmann::json& j, FieldReader& r);
    static void Remap(Gradient&, const RemapTable&) {}
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(std::vector<V>& v, const nlohmann::json& j, FieldReader& r) {
        detail::Expect(j.is_array(), "a list", j);
        v.clear();
        v.resize(j.size());  // elements keep their address until deferred references resolve
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<V>::Read(v[i], j[i], r);
            } catch (const DataError& e) {
                FieldReader::Fail("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static void Remap(std::vector<V>& v, const RemapTable& t) {
        for (auto& e : v) FieldCodec<V>::Remap(e, t);
    }
};

// A reference by path: "a/b" from the root of the file (or prefab) it is in,
// "/a/b" from the top of the scene, "@prefabs/x.json" for a template file; null for none.
// For a component or interface type, the first matching component on that node.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& v, const nlohmann::json& j, FieldReader& r) {
        v.Reset();
        if (j.is_null()) return;
        detail::Expect(j.is_string(), "a path string or null", j);
        Ref<T>* out = &v;
        r.DeferNode(j.get<std::string>(), [out](Node* n) { *out = Resolve(n); });
    }
    static Ref<T> Resolve(Node* n);
    static void Remap(Ref<T>& v, const RemapTable& t) {
        Object* owner = v.Owner();
        if (!owner) return;
        auto it = t.find(owner);
        if (it == t.end()) return;
        if constexpr (std::is_same_v<T, Node>) {
            v = Ref<T>(static_cast<Node*>(it->second));
        } else {
            v = Ref<T>::FromParts(dynamic_cast<T*>(it->second), it->second);
        }
    }
};

template <class T>
Ref<T> FieldCodec<Ref<T>>::Resolve(Node* n) {
    if constexpr (std::is_same_v<T, Node>) {
        return Ref<Node>(n);
    } else {
        T* t = n->GetComponent<T>();
        if (!t) FieldReader::Fail("node \"" + n->Path() + "\" has no component of the referenced type");
        return Ref<T>::FromParts(t, dynamic_cast<Object*>(t));
    }
}
