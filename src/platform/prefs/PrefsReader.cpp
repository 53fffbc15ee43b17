/*
 * Turns the store's text into a list of entries, each with a value or the reason it has none, so
 * that one bad key does not cost the others. Read first runs Cleaner, which swaps damaged strings
 * and numbers for harmless ones and notes which top-level key they belong to. TopLevelReader then
 * collects the top-level values in file order, ToEntry fits each to int, float or text, and the
 * notes are matched by position. Salvage is for text that Read refused: it sends single lines
 * through Read.
 */
#include "platform/prefs/PrefsReader.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/scene/JsonText.h"

namespace {

// The length of the UTF-8 character at `i`, or 0 when the bytes there are not one.
size_t Utf8Length(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    size_t n = 0;
    uint32_t cp = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards would pass 10FFFF, so both are
    // left out. The mask keeps the lead byte's payload: for E2 82 AC, cp goes from 2 to 82 to 20AC
    // (hex).
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1Fu;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0Fu;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07u;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3Fu);
    }
    // Two-byte forms need no overlong test, since a lead of C2 or more already gives at least 80
    // hex. The surrogate range is refused because UTF-8 does not encode it.
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// A text for a message: what is not printable UTF-8 becomes '?'.
std::string Printable(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size();) {
        const size_t n = Utf8Length(raw, i);
        // A bad byte is passed alone, so reading picks up again at the very next one: a, FF, b
        // becomes "a?b".
        if (n == 0 || static_cast<unsigned char>(raw[i]) < 0x20) {
            out += '?';
            ++i;
        } else {
            out.append(raw, i, n);
            i += n;
        }
    }
    return CutText(out, 60);
}

// Reads exactly four hex digits, or gives -1 when one is wrong or the text ends first, so callers
// may pass a place past the end. "00e9" gives 233.
int HexValue(const std::string& s, size_t at) {
    if (at + 4 > s.size()) return -1;
    int v = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char c = s[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Loose on purpose: it takes in a run such as 1-2 whole, and Number then sees that the conversion
// stopped early.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// One pass over the text before the parser sees it. A damaged string becomes
// "" and a number that fits nothing becomes 0, and the top-level key they sit
// in (counted in order, as the parser meets them) is told why.
class Cleaner {
public:
    struct Damage {
        std::string why;
        std::string key;  // set when the key itself is damaged
    };
    std::string clean;
    std::map<size_t, Damage> damage;  // by the key's place among the top-level keys

    // All the work is done here. Strings are consumed whole, so a brace or comma inside one never
    // reaches Structure. The object keeps a reference to `text`, which must outlive it.
    explicit Cleaner(const std::string& text) : m_text(text) {
        clean.reserve(text.size());
        for (size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (c == '"') {
                i = String(i);
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                i = Number(i);
            } else {
                Structure(c);
                clean += c;
                ++i;
            }
        }
    }

private:
    bool AtTopObject() const { return m_stack.size() == 1 && m_stack[0] == '{'; }
    // m_expectKey tells a name from a text value at the top level. In {"a":{"x":1},"b":2}, "a" is
    // entry 0, "x" sits at depth 2 and is not counted, and the comma after the inner brace makes
    // "b" entry 1. Brackets that do not match are left for the parser.
    void Structure(char c) {
        if (c == '{' || c == '[') {
            m_stack.push_back(c);
            if (AtTopObject()) m_expectKey = true;
        } else if ((c == '}' || c == ']') && !m_stack.empty()) {
            m_stack.pop_back();
        } else if (c == ',' && AtTopObject()) {
            m_expectKey = true;
        }
    }
    void Blame(const std::string& why, const std::string& key = {}) {
        if (m_entry < 0 || m_stack.empty()) return;  // not in a key: the parser refuses the file
        // The first reason stays: a key with a damaged name and a damaged value is reported for
        // its name.
        damage.try_emplace(static_cast<size_t>(m_entry), Damage{why, key});
    }

    // From the opening quote; returns where the text goes on.
    size_t String(size_t start) {
        const bool isKey = AtTopObject() && m_expectKey;
        if (isKey) {
            ++m_entry;
            m_expectKey = false;
        }
        const char* bad = nullptr;
        size_t j = start + 1;
        for (;;) {
            if (j >= m_text.size()) {  // never closed: the parser says so
                clean.append(m_text, start, std::string::npos);
                return j;
            }
            const auto c = static_cast<unsigned char>(m_text[j]);
            if (c == '"') break;
            if (c == '\\') {
                j = Escape(j, bad);
            } else if (c < 0x20) {
                if (!bad) bad = c == 0 ? "a NUL byte" : "a control character";
                ++j;
            } else if (const size_t n = Utf8Length(m_text, j); n == 0) {
                if (!bad) bad = "bytes that are not UTF-8";
                ++j;
            } else {
                j += n;
            }
        }
        const size_t end = j + 1;
        if (!bad) {
            clean.append(m_text, start, end - start);
        } else {
            // The empty string keeps the text parseable. Several damaged names may all become ""
            // without mixing, because they are told apart by position. A key passed to Blame is
            // what later marks the name, not the value, as damaged.
            clean += "\"\"";
            if (isKey) Blame(std::string("has ") + bad + " in its name", Printable(m_text.substr(start + 1, j - start - 1)));
            else Blame(std::string("holds a text with ") + bad);
        }
        return end;
    }
    // At a backslash inside a string; returns what follows the escape.
    size_t Escape(size_t j, const char*& bad) {
        if (j + 1 >= m_text.size()) return j + 1;
        const char e = m_text[j + 1];
        if (e != 'u') {
            if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos && !bad) bad = "an escape JSON has not";
            return j + 2;
        }
        const int cp = HexValue(m_text, j + 2);
        if (cp < 0) {
            if (!bad) bad = "an escape JSON has not";
            return j + 2;
        }
        // A high surrogate counts only with a low one right after it; D83D then DE00 makes one
        // character and takes 12 bytes of text. HexValue has succeeded, so j + 6 is at most the
        // text's size and compare cannot throw.
        if (cp >= 0xD800 && cp <= 0xDBFF && m_text.compare(j + 6, 2, "\\u") == 0) {
            const int low = HexValue(m_text, j + 8);
            if (low >= 0xDC00 && low <= 0xDFFF) return j + 12;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF && !bad) bad = "a lone surrogate";
        return j + 6;
    }
    size_t Number(size_t start) {
        size_t end = start;
        while (end < m_text.size() && IsNumberChar(m_text[end])) ++end;
        const std::string token = m_text.substr(start, end - start);
        const bool integer = token.find_first_of(".eE") == std::string::npos;
        char* stop = nullptr;
        // The conversions set errno on overflow but do not reset it, so a stale ERANGE would
        // condemn a good number. Integers are tested against 64 bits only: 3000000000 passes here
        // and ToEntry refuses it. For floats only infinity counts, so 1e999 becomes 0 with a
        // reason while the tiny 1e-999 is left as it is.
        errno = 0;
        bool fits = true;
        if (integer && token[0] == '-') {
            std::strtoll(token.c_str(), &stop, 10);
            fits = errno != ERANGE;
        } else if (integer) {
            std::strtoull(token.c_str(), &stop, 10);
            fits = errno != ERANGE;
        } else {
            fits = !std::isinf(std::strtod(token.c_str(), &stop));
        }
        // A malformed token is left for the parser to refuse.
        if (fits || stop != token.c_str() + token.size()) {
            clean += token;
        } else {
            clean += '0';
            Blame("holds " + CutText(token, 40) + (integer ? ", out of range for an int" : ", out of range for a float"));
        }
        return end;
    }

    const std::string& m_text;
    std::vector<char> m_stack;  // the open objects and lists
    bool m_expectKey = false;
    // Stays on the current top-level key while nested values are read, so damage deep inside is
    // blamed on the key that holds it.
    long m_entry = -1;
};

// Reads the top level of the store without building what is nested: a
// nested value only has to be told apart, however deep it goes.
class TopLevelReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    // A list rather than a map: repeated keys stay, and each index equals Cleaner's count for the
    // same key.
    std::vector<std::pair<std::string, nlohmann::json>> values;
    std::string error;

    bool null() override { return Scalar(nullptr); }
    bool boolean(bool v) override { return Scalar(v); }
    bool number_integer(number_integer_t v) override { return Scalar(v); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(v); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(v); }
    bool string(string_t& v) override { return Scalar(std::move(v)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(nlohmann::json::object()); }
    bool start_array(std::size_t) override { return Open(nlohmann::json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (m_depth == 1) m_key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
        error = e.id == 406 ? "number " + CutText(token, 40) + " out of range" : std::string("not valid JSON: ") + e.what();
        return false;
    }

private:
    bool Scalar(nlohmann::json v) {
        if (m_depth == 0) return NotAnObject();
        if (m_depth == 1) values.emplace_back(m_key, std::move(v));
        return true;
    }
    // The depth is tested before it grows, so it is the depth the new value sits at. In
    // {"a":[1,2]} the list opens at depth 1 and is stored empty; 1 and 2 arrive at depth 2 and are
    // dropped.
    bool Open(nlohmann::json empty) {
        if (m_depth == 0 && !empty.is_object()) return NotAnObject();
        if (m_depth == 1) values.emplace_back(m_key, std::move(empty));  // its type is all that is kept
        ++m_depth;
        return true;
    }
    bool Close() {
        --m_depth;
        return true;
    }
    bool NotAnObject() {
        error = "not a JSON object";
        return false;
    }
    int m_depth = 0;
    std::string m_key;
};

PrefsReader::Entry ToEntry(const std::string& key, const nlohmann::json& v) {
    // The 0 only fills the place: when `why` is set, the value means nothing.
    PrefsReader::Entry e{key, 0, {}};
    // The unsigned test comes first because the library's is_number_integer is true for unsigned
    // numbers as well. Ranges are compared in the wide type before the cast, so 2147483648 is
    // refused instead of wrapping to a negative int.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) e.value = static_cast<int>(v.get<uint64_t>());
        else e.why = "holds " + v.dump() + ", out of range for an int";
    } else if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) e.value = static_cast<int>(i);
        else e.why = "holds " + v.dump() + ", out of range for an int";
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::fabs(d) <= std::numeric_limits<float>::max()) e.value = static_cast<float>(d);
        else e.why = "holds " + v.dump() + ", out of range for a float";
    } else if (v.is_string()) {
        e.value = v.get<std::string>();
    } else if (v.is_null()) {
        e.why = "holds no value";
    } else {
        e.why = std::string("holds a ") + v.type_name() + ", not a number or a text";
    }
    return e;
}

}  // namespace

// False means the text as a whole is no JSON object, and m_entries is then empty. True may still
// come with entries that carry a reason, so callers must look at each `why`.
bool PrefsReader::Read(const std::string& text) {
    m_entries.clear();
    m_error.clear();
    const Cleaner cleaner(text);
    TopLevelReader reader;
    nlohmann::json::sax_parse(cleaner.clean, &reader);
    if (!reader.error.empty()) {
        m_error = reader.error;
        return false;
    }
    for (size_t i = 0; i < reader.values.size(); ++i) {
        Entry e = ToEntry(reader.values[i].first, reader.values[i].second);
        if (auto d = cleaner.damage.find(i); d != cleaner.damage.end()) {
            if (!d->second.key.empty()) {
                e.key = d->second.key;
                e.why = d->second.why;
            } else if (!reader.values[i].second.is_structured()) {
                e.why = d->second.why;  // a nested value is refused for what it is, whatever it holds
            }
        }
        m_entries.push_back(std::move(e));
    }
    return true;
}

// Relies on the layout Prefs writes, one key per line after one tab. A line holding "level": 3,
// loses its comma, gains braces and is read as a small store of its own. One that opens a nested
// value or was cut inside a text does not parse and is skipped. Entries with a reason are kept, so
// the caller can name them. m_error is not touched.
void PrefsReader::Salvage(const std::string& text) {
    m_entries.clear();
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Deeper lines belong to a nested value, which is no key's.
        if (line.size() < 2 || line[0] != '\t' || line[1] != '"') continue;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
        if (!line.empty() && line.back() == ',') line.pop_back();
        PrefsReader one;
        if (one.Read("{" + line + "}") && one.Entries().size() == 1) m_entries.push_back(one.Entries()[0]);
    }
}
