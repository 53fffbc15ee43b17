/*
 * Builds a JSON document from text through nlohmann's SAX interface, and shortens texts and values
 * for messages. ParseJsonText feeds the parser's events to a BoundedBuilder, which puts each value
 * straight into its place under `root` and keeps a stack of the open containers. That stack gives
 * the depth to check, the slot for the next value and the path to name in an error. A callback
 * that returns false ends the parse, and ParseJsonText then joins name, place and problem into one
 * DataError.
 */
#include "platform/scene/JsonText.h"

#include <algorithm>
#include <vector>

#include "platform/scene/DataError.h"

using nlohmann::json;

namespace {


// Builds the document as nlohmann's own parser does, keeping the path to the
// value being read so that an error can say where it is.
class BoundedBuilder final : public nlohmann::json_sax<json> {
public:
    // The stack points into this tree, so it may be moved out only once parsing has ended.
    json root;
    std::string error;          // empty while all is well
    size_t errorOffset = 0;     // bytes into the text
    std::string errorWhere;     // node path and field

    bool null() override { return Put(json(nullptr)); }
    bool boolean(bool v) override { return Put(json(v)); }
    bool number_integer(number_integer_t v) override { return Put(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(json(v)); }
    bool string(string_t& v) override { return Put(json(std::move(v))); }
    bool binary(binary_t&) override { return false; }  // never in text
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool key(string_t& k) override {
        // Only remembered here; Slot makes the member when its value arrives.
        m_stack.back().key = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        errorOffset = position;
        errorWhere = Where();
        // 406 is nlohmann's id for a number that overflows. The message must go on starting with
        // "number ", as ParseJsonText looks for that prefix to add a line.
        if (e.id == 406)
            error = "number " + token + " is out of range";
        else
            error = std::string("not valid JSON: ") + e.what();
        return false;
    }

    // A depth error found by Open, reported like a parse error.
    bool Fail(const std::string& what) {
        error = what;
        errorWhere = Where();
        return false;
    }

private:
    struct Level {
        json* value;
        std::string via;  // how the parent reaches it: ".key" or "[i]"
        std::string key;  // the key being read, in an object
        size_t count = 0;  // values read so far, in an array
    };

    // Makes room for the next value. Growing an array may move its earlier elements, but those are
    // closed by then: the stack holds only ancestors of the new value, and they stay put.
    json* Slot() {
        if (m_stack.empty()) return &root;
        Level& top = m_stack.back();
        if (top.value->is_array()) {
            top.value->push_back(nullptr);
            ++top.count;
            return &top.value->back();
        }
        // A repeated key finds the member made before, so the last value wins.
        return &(*top.value)[top.key];
    }
    std::string NextVia() const {
        if (m_stack.empty()) return {};
        const Level& top = m_stack.back();
        return top.value->is_array() ? "[" + std::to_string(top.count) + "]" : "." + top.key;
    }
    bool Put(json v) {
        *Slot() = std::move(v);
        return true;
    }
    bool Open(json empty) {
        // 64 open containers are allowed and the 65th fails; a plain value inside the 64th still
        // passes.
        if (static_cast<int>(m_stack.size()) >= kMaxJsonDepth)
            return Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        // Must come before Slot, which raises `count`: the first element would otherwise be named
        // "[1]" instead of "[0]".
        std::string via = NextVia();
        json* slot = Slot();
        *slot = std::move(empty);
        m_stack.push_back({slot, std::move(via), {}, 0});
        return true;
    }
    bool Close() {
        m_stack.pop_back();
        return true;
    }

    // A node of a scene or prefab is an object in "nodes" or "children", or a prefab's "root".
    bool IsNode(size_t i) const {
        if (i == 0 || m_stack[i].via.empty()) return false;
        if (m_stack[i].via == ".root") return i == 1;
        if (m_stack[i].via[0] != '[' || !m_stack[i].value->is_object()) return false;
        // With {"nodes": [{"children": [{}]}]} the levels are "", ".nodes", "[0]", ".children",
        // "[0]". Level 4 is a node because level 3 is ".children" and level 2 is itself a node. A
        // "children" list inside a component's data fails that last test and stays part of the
        // field.
        const std::string& parent = m_stack[i - 1].via;
        return (parent == ".nodes" && i == 2) || (parent == ".children" && i >= 2 && IsNode(i - 2));
    }

    // "node "a/b", field "components[0].m_speed"", or "field "parts[2].radius"" outside nodes.
    std::string Where() const {
        std::string nodePath, field;
        for (size_t i = 0; i < m_stack.size(); ++i) {
            if (IsNode(i)) {
                const json& n = *m_stack[i].value;
                const auto name = n.find("name");
                // The name is known only if it was read before the error; otherwise the node shows
                // as its index, such as "#[2]".
                const std::string part = (name != n.end() && name->is_string()) ? name->get<std::string>() : "#" + m_stack[i].via;
                nodePath += (nodePath.empty() ? "" : "/") + CutText(part, 40);
                // The field path starts again at each node, so it is relative to the innermost
                // one.
                field.clear();
            } else {
                field += m_stack[i].via;
            }
        }
        // Adds the value being read, which has no level of its own yet.
        field += NextVia();
        if (!field.empty() && field[0] == '.') field.erase(0, 1);
        field = CutText(field, 80);
        std::string out;
        if (!nodePath.empty()) out += "node \"" + nodePath + "\"";
        if (!field.empty()) out += (out.empty() ? "field \"" : ", field \"") + field + "\"";
        return out;
    }

    std::vector<Level> m_stack;
};

void Brief(const json& j, std::string& out, size_t limit, int depth) {
    if (out.size() > limit) return;
    if (j.is_array() || j.is_object()) {
        const bool array = j.is_array();
        out += array ? '[' : '{';
        // Depths 0 to 8 are written out; a container at depth 9 that is not empty becomes "[...]"
        // or "{...}".
        if (depth > 8 && !j.empty()) {
            out += "...";
        } else {
            bool first = true;
            // Stops once the text is past the limit, so a huge list is not walked to its end. The
            // overshoot is cut by BriefJson.
            for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
                if (!first) out += ", ";
                first = false;
                if (!array) out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace) + ": ";
                Brief(*it, out, limit, depth + 1);
            }
        }
        out += array ? ']' : '}';
    } else if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Cut before dumping, so a long string is not escaped in full. The replace handler matters
        // because dump throws on invalid UTF-8 by default.
        out += json(CutText(s, limit)).dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        out += j.dump();
    }
}

}  // namespace

json ParseJsonText(const std::string& text, const std::string& name) {
    BoundedBuilder b;
    // The last two arguments make anything after the document an error and keep comments from
    // being accepted.
    const bool ok = json::sax_parse(text, &b, json::input_format_t::json, true, false);
    if (ok && b.error.empty()) return std::move(b.root);
    std::string msg = name + ": ";
    if (!b.errorWhere.empty()) msg += b.errorWhere + ": ";
    msg += b.error.empty() ? "not valid JSON" : b.error;
    if (b.error.rfind("number ", 0) == 0) {
        // nlohmann gives no line for this one; count it.
        const size_t end = std::min(b.errorOffset, text.size());
        msg += " (line " + std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(end), '\n')) + ")";
    }
    throw DataError(msg);
}

std::string CutText(const std::string& s, size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    // s[n] is the first byte to be dropped. If it continues a character, n moves back to that
    // character's start: with a two-byte character at bytes 3 and 4 and a limit of 4, n becomes 3
    // and the whole character goes. The "..." comes on top of maxBytes.
    size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;  // a continuation byte
    return s.substr(0, n) + "...";
}

std::string BriefJson(const json& j, size_t maxChars) {
    std::string out;
    Brief(j, out, maxChars, 0);
    return CutText(out, maxChars);
}
