#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The tags scene content may carry, declared once in the project settings
// ("tags": [names...]) as the layers are, so that a misspelt tag stops the
// load with a message instead of silently matching nothing. Settings that
// declare no tags leave every tag allowed.
class Tags {
public:
    static void Configure(const nlohmann::json& settings);
    static bool IsDeclared(std::string_view tag);
    static const std::vector<std::string>& Declared();  // empty: no list, every tag allowed

private:
    static std::vector<std::string>& List();
};
