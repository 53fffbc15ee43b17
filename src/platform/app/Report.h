#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Engine;

// The JSON report of a run, written at exit. The engine gives its own fields;
// the game adds the fields of what it has built.
class Report {
public:
    using Field = std::function<nlohmann::ordered_json()>;
    void Add(std::string name, Field field);
    nlohmann::ordered_json Build(Engine& engine, double wallSeconds) const;
    // "-" writes to standard output. False when the file cannot be written.
    bool Write(const std::string& target, Engine& engine, double wallSeconds) const;
    // Why a report could not be written to `target`, found before the run; empty when it can (or for "" and "-").
    static std::string CheckTarget(const std::string& target);

private:
    std::vector<std::pair<std::string, Field>> m_fields;
};
