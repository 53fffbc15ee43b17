/*
 * Checks the known fields of the parsed project settings one by one and throws at the first bad
 * value. Check holds the rule for each field as a small function, and CheckField finds the field,
 * runs the rule and adds the file and field name to its error. Nothing is changed or stored.
 */
#include "platform/app/ProjectSettings.h"

#include <nlohmann/json.hpp>

#include "platform/scene/DataError.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Layers.h"

using nlohmann::json;

namespace {

// Runs one field's check, naming the field in what it throws.
template <class F>
void CheckField(const json& settings, const std::string& file, const char* key, F&& check) {
    const auto it = settings.find(key);
    // A missing field passes, which leaves its default to whoever reads it.
    if (it == settings.end()) return;
    try {
        check(*it);
    } catch (const DataError& e) {
        throw DataError(file + ": field \"" + key + "\": " + e.what());
    }
}

void InRange(double v, double lo, double hi, const std::string& what) {
    // Both ends are allowed. The negated form also refuses NaN, for which each comparison is
    // false.
    if (!(v >= lo && v <= hi)) FieldReader::Fail(what + ", found " + BriefJson(v));
}

}  // namespace

void ProjectSettings::Check(const json& settings, const std::string& file) {
    // Needed because find on a JSON value that is not an object finds nothing, so a list would
    // otherwise pass every check below.
    if (!settings.is_object()) throw DataError(file + ": the project settings are one object {\"key\": value, ...}");
    CheckField(settings, file, "fixedStep", [](const json& v) {
        // A step of 0 never ends a frame; a step past a second skips the game.
        const float step = detail::ToFloat(v, "a number of seconds");
        // The default of 0.02 passes and so does exactly 1, while 0 is refused.
        if (!(step > 0.0f && step <= 1.0f)) FieldReader::Fail("the physics step must be above 0 and at most 1 second, found " + BriefJson(v));
    });
    CheckField(settings, file, "maxStepsPerFrame", [](const json& v) {
        InRange(detail::ToInt(v, "an integer"), 1, 1000, "must be from 1 to 1000");
    });
    CheckField(settings, file, "gravity", [](const json& v) {
        float g[3];
        detail::ReadFloats<3>(g, v, "[x, y, z]");
    });
    CheckField(settings, file, "layers", [](const json& v) {
        // The length is checked before the names; the position given for a bad name counts from 0.
        detail::Expect(v.is_array() && v.size() <= static_cast<size_t>(Layers::Count), "a list of at most 32 layer names", v);
        for (size_t i = 0; i < v.size(); ++i)
            if (!v[i].is_string()) FieldReader::Fail("[" + std::to_string(i) + "]: expected a layer name, found " + BriefJson(v[i]));
    });
    CheckField(settings, file, "tags", [](const json& v) {
        detail::Expect(v.is_array(), "a list of tag names", v);
        for (size_t i = 0; i < v.size(); ++i)
            if (!v[i].is_string()) FieldReader::Fail("[" + std::to_string(i) + "]: expected a tag name, found " + BriefJson(v[i]));
    });
    CheckField(settings, file, "collisionOff", [&](const json& v) {
        detail::Expect(v.is_array(), "a list of [layer, layer] pairs", v);
        for (size_t i = 0; i < v.size(); ++i) {
            const json& pair = v[i];
            // The size is tested before the elements are read, since indexing a constant JSON
            // array past its end is undefined. Only the shape is checked here: the names are not
            // compared with "layers".
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                FieldReader::Fail("[" + std::to_string(i) + "]: expected [layer, layer], found " + BriefJson(pair));
        }
    });
    // Only the type is checked; the file is not opened here.
    CheckField(settings, file, "font", [](const json& v) { detail::Expect(v.is_string(), "a font file", v); });
}
