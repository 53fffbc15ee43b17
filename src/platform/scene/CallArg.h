#pragma once
#include <string>
#include <variant>

// The argument of an operation called by name (from scene data, buttons, timed calls).
using CallArg = std::variant<std::monostate, bool, int, float, std::string>;
