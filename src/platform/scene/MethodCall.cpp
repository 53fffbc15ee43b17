/*
 * Reads an operation binding from scene data and runs it. Read looks up the type and method at
 * once, but finds the target component in a deferred step, when the nodes exist. Until that step
 * has run, or once the target is gone, Run does nothing and returns false.
 */
#include "platform/scene/MethodCall.h"

#include "platform/scene/TypeRegistry.h"

bool MethodCall::Run() const { return Run(arg); }

bool MethodCall::Run(const CallArg& argument) const {
    Component* c = target.Get();
    if (!c || !method) return false;
    method->call(*c, argument);
    return true;
}

static CallArg ReadArg(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    // Must come before the is_number test, which is also true for integers: 3 becomes an int and
    // 3.0 a float.
    if (j.is_number_integer()) return detail::ToInt(j, "an integer");
    if (j.is_number()) return detail::ToFloat(j, "a number");
    if (j.is_string()) return j.get<std::string>();
    if (j.is_null()) return std::monostate{};
    FieldReader::Fail(std::string("an operation's argument must be a bool, number or string, found ") + j.type_name());
}

void FieldCodec<MethodCall>::Read(MethodCall& v, const nlohmann::json& j, FieldReader& r) {
    // Clears an earlier binding, so null leaves the call unbound and a missing "arg" leaves no old
    // argument.
    v = MethodCall{};
    if (j.is_null()) return;
    detail::Expect(j.is_object() && j.contains("target") && j.contains("component") && j.contains("method"),
                   "{\"target\": path, \"component\": type, \"method\": name}", j);
    detail::ExpectKeys(j, {"target", "component", "method", "arg"}, "an operation binding");
    detail::Expect(j["target"].is_string() && j["component"].is_string() && j["method"].is_string(), "strings", j);
    const std::string typeName = j["component"].get<std::string>();
    const std::string methodName = j["method"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info) FieldReader::Fail("unknown component type \"" + typeName + "\"");
    v.method = info->FindMethod(methodName);
    if (!v.method) FieldReader::Fail(typeName + " has no operation \"" + methodName + "\"");
    if (j.contains("arg")) v.arg = ReadArg(j["arg"]);
    MethodCall* out = &v;
    const TypeInfo* wanted = info;
    // Writes through `out` later, so the MethodCall must keep its address until then. typeName is
    // copied because the local is gone by that time.
    r.DeferNode(j["target"].get<std::string>(), [out, wanted, typeName](Node* n) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            // Climbs from the component's own type through its bases, so a binding that names a
            // base type also finds a derived component. The first match in component order is
            // taken.
            for (const TypeInfo* t = &TypeRegistry::Instance().Of(*c); t; t = t->base)
                if (t == wanted) {
                    out->target = Ref<Component>(c);
                    return;
                }
        }
        FieldReader::Fail("node \"" + n->Path() + "\" has no component " + typeName);
    });
}
