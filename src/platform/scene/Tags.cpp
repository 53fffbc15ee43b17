/*
 * Keeps one list of declared tags for the whole program, replaced by Configure and searched by
 * IsDeclared, which accepts every tag while the list is empty.
 */
#include "platform/scene/Tags.h"

#include <algorithm>

#include <nlohmann/json.hpp>

std::vector<std::string>& Tags::List() {
    static std::vector<std::string> tags;
    return tags;
}

void Tags::Configure(const nlohmann::json& settings) {
    std::vector<std::string>& tags = List();
    // Cleared before the check, so settings without "tags" drop the earlier ones.
    tags.clear();
    if (!settings.is_object() || !settings.contains("tags")) return;
    for (const auto& t : settings["tags"])
        if (t.is_string()) tags.push_back(t.get<std::string>());
}

bool Tags::IsDeclared(std::string_view tag) {
    const std::vector<std::string>& tags = List();
    return tags.empty() || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

const std::vector<std::string>& Tags::Declared() { return List(); }
