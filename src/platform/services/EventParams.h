#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

// An event's parameters: keys in the order they were given, each once.
using EventValue = std::variant<int, bool, std::string>;
using EventParams = std::vector<std::pair<std::string, EventValue>>;

// Sets `key` in place, or appends it.
inline void SetEventParam(EventParams& params, const std::string& key, EventValue value) {
    for (auto& [k, v] : params)
        if (k == key) {
            v = std::move(value);
            return;
        }
    params.emplace_back(key, std::move(value));
}

// A parameter list from name, value pairs in order: ("level", 3, "stage", 0).
inline void AddEventParams(EventParams&) {}
template <class... Rest>
void AddEventParams(EventParams& params, const std::string& key, EventValue value, Rest&&... rest) {
    SetEventParam(params, key, std::move(value));
    AddEventParams(params, std::forward<Rest>(rest)...);
}
