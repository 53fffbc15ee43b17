#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/CallArg.h"
#include "platform/scene/FieldCodec.h"

struct MethodInfo;

// An operation of a component bound in scene data (a button's click, the
// touch surface): {"target": "path", "component": "Type", "method": "name", "arg": value}.
struct MethodCall {
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    CallArg arg;

    bool IsBound() const { return target && method; }
    // Runs with the bound argument; false when the target is gone.
    bool Run() const;
    bool Run(const CallArg& argument) const;
};

template <>
struct FieldCodec<MethodCall> {
    static void Read(MethodCall& v, const nlohmann::json& j, FieldReader& r);
    static void Remap(MethodCall& v, const RemapTable& t) { FieldCodec<Ref<Component>>::Remap(v.target, t); }
};
