#pragma once
#include <string>
#include <vector>

#include "platform/prefs/Prefs.h"

// The text of a store, read as far as it can be: each top-level key with its
// value, or why the value cannot be used. Nothing nested is built, however
// deep. Damaged bytes cost only the key they sit in: a text that is not UTF-8,
// holds a lone surrogate, a raw NUL or another control byte, and a number
// that fits no double or no 64-bit integer, are told apart before JSON sees
// them (which would refuse the whole file).
class PrefsReader {
public:
    struct Entry {
        std::string key;     // as written, with '?' for bytes that are not printable UTF-8
        Prefs::Value value;  // when `why` is empty
        std::string why;     // what the value holds, when it cannot be used
    };

    // The whole text as one JSON object; false, with Error(), when it is not one.
    bool Read(const std::string& text);
    // For a text that does not read whole: what the lines of the game's own
    // layout (one key a line, indented by one tab) still hold.
    void Salvage(const std::string& text);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const std::string& Error() const { return m_error; }

private:
    std::vector<Entry> m_entries;
    std::string m_error;
};
