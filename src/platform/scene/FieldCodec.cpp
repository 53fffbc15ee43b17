/*
 * Turns JSON values into numbers, colours, enumeration values, rotations and gradients, and
 * reports what does not fit through FieldReader::Fail. The gradient and rotation readers build on
 * the number and colour parsers, so range checks sit in one place. The code after a failed check
 * goes on as if the check had held, so Fail must not return.
 */
#include "platform/scene/FieldCodec.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math/MathUtil.h"

namespace detail {

float ToFloat(const nlohmann::json& j, const char* expected) {
    Expect(j.is_number(), expected, j);
    const double d = j.get<double>();
    // Checked as a double, before narrowing: 1e39 is a valid double but too large for a float. The
    // negated comparison also turns away NaN.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        FieldReader::Fail("number " + j.dump() + " is out of range");
    return static_cast<float>(d);
}

int ToInt(const nlohmann::json& j, const char* expected) {
    // A number written with a fraction, even 3.0, is not an integer here and is refused.
    Expect(j.is_number_integer(), expected, j);
    // Unsigned values are compared as unsigned, because one above the signed 64-bit range would
    // turn negative and could pass the check.
    const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                             : j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                   j.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) FieldReader::Fail("number " + j.dump() + " is out of range for an integer");
    return static_cast<int>(j.get<int64_t>());
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes hexadecimal text, with or without the leading #, or an array of three or four numbers.
// Alpha is 1 when left out.
Color ParseColor(const nlohmann::json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        const size_t start = (!s.empty() && s[0] == '#') ? 1 : 0;
        const size_t n = s.size() - start;
        if (n != 6 && n != 8) FieldReader::Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < n / 2; ++i) {
            const int hi = HexDigit(s[start + 2 * i]);
            const int lo = HexDigit(s[start + 2 * i + 1]);
            if (hi < 0 || lo < 0) FieldReader::Fail("expected hexadecimal digits in colour \"" + s + "\"");
            // Two digits make one channel: "#FF8000" gives 255, 128 and 0, so about (1, 0.502, 0,
            // 1).
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return {c[0], c[1], c[2], c[3]};
    }
    Expect(j.is_array() && (j.size() == 3 || j.size() == 4), "a colour [r, g, b(, a)] or \"#RRGGBB\"", j);
    Color c(0, 0, 0, 1);
    for (size_t i = 0; i < j.size(); ++i) {
        // Array channels are taken as they are, so values above 1 or below 0 get through.
        c[static_cast<int>(i)] = ToFloat(j[i], "a colour [r, g, b(, a)]");
    }
    return c;
}

void ExpectKeys(const nlohmann::json& j, std::initializer_list<const char*> known, const char* what) {
    for (const auto& [key, value] : j.items()) {
        // Keys beginning with // serve as remarks in the data and are skipped.
        if (key.rfind("//", 0) == 0) continue;
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) FieldReader::Fail("unknown key \"" + CutText(key, 40) + "\" of " + what);
    }
}

}  // namespace detail

// Accepts a listed value or its exact name, case included. If a name is listed twice, the first
// entry wins.
int ReadEnum(const nlohmann::json& j, const std::vector<std::pair<std::string, int>>& names, FieldReader&) {
    if (j.is_number_integer()) {
        const int v = detail::ToInt(j, "an enumeration value");
        for (const auto& [name, value] : names)
            if (value == v) return v;
        FieldReader::Fail("value " + std::to_string(v) + " is not one of the enumeration's values");
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& [name, value] : names)
            if (name == s) return value;
        // Lists the accepted names in the message, so the data can be corrected from it.
        std::string known;
        for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + name;
        FieldReader::Fail("\"" + s + "\" is not one of " + known);
    }
    FieldReader::Fail(std::string("expected an enumeration name or number, found ") + j.type_name());
}

void FieldCodec<glm::quat>::Read(glm::quat& v, const nlohmann::json& j, FieldReader&) {
    detail::Expect(j.is_array() && (j.size() == 3 || j.size() == 4), "Euler angles [x, y, z] or a quaternion [x, y, z, w]", j);
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) f[i] = detail::ToFloat(j[i], "numbers");
    if (j.size() == 3) {
        v = Math::Euler(f[0], f[1], f[2]);
        return;
    }
    // The data has w last, while the constructor takes it first.
    const glm::quat q(f[3], f[0], f[1], f[2]);
    const float length = glm::length(q);
    // Too short a quaternion has no usable direction to normalise; the negated test also catches
    // NaN.
    if (!(length > 1e-6f) || !std::isfinite(length)) FieldReader::Fail("a rotation quaternion needs a length above 0");
    v = q / length;
}

void FieldCodec<Gradient>::Read(Gradient& v, const nlohmann::json& j, FieldReader&) {
    detail::Expect(j.is_array() && !j.empty(), "a list of gradient keys", j);
    // Replaces the old keys rather than adding to them.
    v.keys.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        Gradient::Key k;
        if (j[i].is_object()) {
            detail::Expect(j[i].contains("t") && j[i]["t"].is_number() && j[i].contains("color"),
                           "a key {\"t\": number, \"color\": colour}", j[i]);
            detail::ExpectKeys(j[i], {"t", "color"}, "a gradient key");
            k.t = detail::ToFloat(j[i]["t"], "a number");
            k.color = detail::ParseColor(j[i]["color"]);
        } else {
            // Bare colours are spread evenly by their place in the list: five give t = 0, 0.25,
            // 0.5, 0.75 and 1. A single one gets 0, which avoids dividing 0 by 0.
            k.t = j.size() == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(j.size() - 1);
            k.color = detail::ParseColor(j[i]);
        }
        // Equal t values are allowed; only a step backwards fails. This also covers lists that mix
        // bare colours with keyed ones.
        if (!v.keys.empty() && k.t < v.keys.back().t) FieldReader::Fail("gradient keys must be in order of t");
        v.keys.push_back(k);
    }
}
