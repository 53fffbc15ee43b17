/*
 * Turns a recorded run into sealed text and back, and tells whether a recording suits the running
 * game and its set of stages. Body lays the run out in a fixed order of lines, on which both Write
 * and Checksum rest. Parse reads that same order through Lines, so a change to either side needs
 * its match in the other. It fills a scratch Replay and takes it over only when no check refused
 * the text. CheckFor stands apart from Parse: a replay of another game version still parses.
 */
#include "game/Replay.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/core/Digest.h"

namespace {

// Without the format number, which Parse reads separately, so that another format gets a message
// of its own.
constexpr std::string_view FirstLine = "updraft replay ";
constexpr size_t MaxWord = 200;
constexpr size_t MaxCarried = 400;

// No space or line break is allowed, so a name can stand as one word in a line without quotes. The
// slash lets node paths through.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
           c == '/';
}

bool IsName(std::string_view s) {
    if (s.empty() || s.size() > MaxWord) return false;
    for (char c : s)
        if (!IsNameChar(c)) return false;
    return true;
}

// Plain decimal digits only, within [lo, hi].
bool ReadWhole(std::string_view s, uint64_t hi, uint64_t& out) {
    // Twenty digits is the length of the largest uint64_t. Leading zeros count towards it, so
    // "007" is read as 7 but a long run of zeros is refused.
    if (s.empty() || s.size() > 20) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        if (v > (hi - d) / 10) return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

bool ReadFloat(std::string_view s, float& out) {
    // Keeps out what strtof would take besides plain decimals: leading blanks, hexadecimal, "inf"
    // and "nan".
    if (s.empty() || s.size() > 32 || s.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
    const std::string text(s);
    char* end = nullptr;
    // strtof does not clear errno on success, so an ERANGE left by an earlier call would refuse a
    // good number.
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    // The whole text has to be used up: of "1e" strtof reads the 1 and stops at the e, which is
    // refused here.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string FloatText(float v) {
    char buf[32];
    // Nine significant digits give back the same float when read, so the hero's place survives
    // Write and Parse exactly: 0.1f becomes "0.100000001".
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// The lines of a document, read one after the other, each split at its first space.
class Lines {
public:
    // Keeps views into the text, not copies, so the text must outlive this object. A last line
    // without a newline still counts, and a final newline adds no empty line after it.
    explicit Lines(std::string_view text) {
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            m_lines.push_back(line);
            at = end + 1;
        }
    }
    bool AtEnd() const { return m_next >= m_lines.size(); }
    // Past the end this is an empty view, so a caller's prefix test simply fails there.
    std::string_view Peek() const { return AtEnd() ? std::string_view() : m_lines[m_next]; }
    std::string_view Take() { return AtEnd() ? std::string_view() : m_lines[m_next++]; }
    // "line N: " for the line last taken.
    std::string Where() const { return "line " + std::to_string(m_next) + ": "; }

    // The value of "key value" as the next line, or an error in `why`.
    bool Value(std::string_view key, std::string_view& value, std::string& why) {
        // The line is used up even when its key does not match, so an optional line has to be
        // looked at with Peek first. At the end nothing is taken, and the error names the last
        // line.
        const std::string_view line = Take();
        // The size test comes first because line[key.size()] must exist. The space keeps a longer
        // word that starts with the key from matching. An empty value passes here and is left to
        // the caller to refuse.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ') {
            why = Where() + "expected \"" + std::string(key) + " ...\"";
            return false;
        }
        value = line.substr(key.size() + 1);
        return true;
    }
    bool Whole(std::string_view key, uint64_t hi, uint64_t& out, std::string& why) {
        std::string_view v;
        if (!Value(key, v, why)) return false;
        if (ReadWhole(v, hi, out)) return true;
        why = Where() + std::string(key) + " needs a whole number from 0 to " + std::to_string(hi);
        return false;
    }
    bool Name(std::string_view key, std::string& out, std::string& why) {
        std::string_view v;
        if (!Value(key, v, why)) return false;
        if (IsName(v)) {
            out = std::string(v);
            return true;
        }
        why = Where() + std::string(key) + " needs a name of letters, digits and _-./";
        return false;
    }

private:
    std::vector<std::string_view> m_lines;
    size_t m_next = 0;
};

// Only the first space divides: "12 press" gives "12" and "press", and further spaces stay in
// rest. After a trailing space rest is empty.
bool SplitFirst(std::string_view s, std::string_view& head, std::string_view& rest) {
    const size_t space = s.find(' ');
    if (space == std::string_view::npos) return false;
    head = s.substr(0, space);
    rest = s.substr(space + 1);
    return true;
}

}  // namespace

bool Replay::IsTimedCall(std::string_view method) {
    for (std::string_view m : TimedCalls)
        if (m == method) return true;
    return false;
}

// The same words as Game::Outcome gives. A new run state needs its word here too, or Parse refuses
// the replays that end in it.
bool Replay::IsOutcome(std::string_view outcome) {
    for (const char* o : {"waiting", "flying", "crashed", "stage_finished", "landing", "won"})
        if (outcome == o) return true;
    return false;
}

std::string Replay::Write() const { return Digest::Sealed(Body()); }

// Taken over the body without its seal and worked out from the fields, so a change to a written
// field gives another value, and a ghost bound to the old one no longer matches.
std::string Replay::Checksum() const { return Digest::Hex(Digest::Fnv64(Body())); }

// Values are written as they stand, without escaping: a space or newline inside a name would yield
// text that Parse refuses.
std::string Replay::Body() const {
    std::ostringstream out;
    out << FirstLine << Format << "\n";
    out << "game " << game << "\nstages " << stages << "\nlevel " << level << "\nstage " << stage << "\nobject " << object
        << "\nseed " << seed << "\ndraws " << draws << "\n";
    // The pending, carry and event lines may be missing altogether. Parse tells the first two by
    // their opening word and takes what follows, up to "steps", as events.
    for (const std::string& p : pending) out << "pending " << p << "\n";
    for (const Carried& c : carried) out << "carry " << c.path << " " << c.words << "\n";
    for (const Event& e : events) {
        out << e.step;
        switch (e.kind) {
            case Event::Kind::Press: out << " press\n"; break;
            case Event::Kind::Release: out << " release\n"; break;
            case Event::Kind::Call: out << " call " << e.method << "\n"; break;
        }
    }
    // The "steps" line also closes the list of events, so it has to come straight after them.
    out << "steps " << steps << "\noutcome " << outcome << " " << outcomeStep << "\nrings " << rings << "\ngems " << gems
        << "\nmultiplier " << multiplier << "\nhero " << FloatText(hero.x) << " " << FloatText(hero.y) << " "
        << FloatText(hero.z) << "\n";
    return out.str();
}

std::string Replay::Parse(std::string_view text) {
    *this = Replay();
    Replay r;
    std::string why = [&]() -> std::string {
        if (text.size() > MaxBytes) return "longer than " + std::to_string(MaxBytes) + " bytes";
        if (text.find('\0') != std::string_view::npos) return "a NUL byte: a replay is plain text";
        if (text.substr(0, FirstLine.size()) != FirstLine) return "not an Updraft replay (its first line is not \"updraft replay 1\")";
        std::string_view body;
        std::string err;
        // The seal is checked before the lines, so a damaged file is reported as such and not as a
        // puzzling fault in some line.
        if (!Digest::Unseal(text, body, err)) return err;
        Lines lines(body);
        const std::string_view first = lines.Take();
        uint64_t n = 0;
        if (!ReadWhole(first.substr(FirstLine.size()), 1000000, n)) return "line 1: the format needs a whole number";
        // Refused before reading on, since another format may have other lines.
        if (n != Format) return "format " + std::to_string(n) + "; this game reads format " + std::to_string(Format);
        std::string_view v;
        if (!lines.Value("game", v, err)) return err;
        if (!IsName(v)) return lines.Where() + "game needs a version";
        r.game = std::string(v);
        if (!lines.Name("stages", r.stages, err)) return err;
        if (!lines.Whole("level", 1000000, n, err)) return err;
        if (n < 1) return lines.Where() + "levels count from 1";
        r.level = static_cast<int>(n);
        if (!lines.Whole("stage", 1000000, n, err)) return err;
        r.stage = static_cast<int>(n);
        if (!lines.Name("object", r.object, err)) return err;
        // The largest uint32_t, so the cast below loses nothing.
        if (!lines.Whole("seed", 0xffffffffull, n, err)) return err;
        r.seed = static_cast<uint32_t>(n);
        if (!lines.Whole("draws", 1000000000000ull, r.draws, err)) return err;

        while (lines.Peek().substr(0, 8) == "pending ") {
            std::string name;
            if (!lines.Name("pending", name, err)) return err;
            if (!IsTimedCall(name)) return lines.Where() + "\"" + name + "\" is no timed call of the hero";
            // Tested before adding: the sixteenth call still goes in, the seventeenth is refused.
            if (r.pending.size() >= 16) return lines.Where() + "more than 16 pending calls";
            r.pending.push_back(std::move(name));
        }
        while (lines.Peek().substr(0, 6) == "carry ") {
            std::string_view rest, path, words;
            // The result needs no check, as Peek has just seen "carry " at the start of this line.
            lines.Value("carry", rest, err);
            // The path ends at the first space and the state may hold more of them: "a/b 1 2"
            // gives the path "a/b" and the state "1 2".
            if (!SplitFirst(rest, path, words) || !IsName(path) || words.empty() || words.size() > MaxCarried ||
                words.find_first_of("\t\r") != std::string_view::npos)
                return lines.Where() + "carry needs a node path and its state";
            if (r.carried.size() >= 1000) return lines.Where() + "more than 1000 carried states";
            r.carried.push_back({std::string(path), std::string(words)});
        }
        // A line that is neither pending, carry nor steps ends up here, so an unknown or misplaced
        // one is refused as a bad event. If "steps" is missing the loop stops at the end and the
        // read after it reports that.
        while (!lines.AtEnd() && lines.Peek().substr(0, 6) != "steps ") {
            std::string_view stepText, what;
            const std::string_view line = lines.Take();
            if (!SplitFirst(line, stepText, what) || !ReadWhole(stepText, MaxSteps, n))
                return lines.Where() + "expected \"<step> press|release|call <operation>\" or \"steps N\"";
            Event e;
            e.step = static_cast<long>(n);
            // Equal steps are allowed: a press and a release within one step keep the order they
            // have in the file.
            if (!r.events.empty() && e.step < r.events.back().step)
                return lines.Where() + "step " + std::to_string(e.step) + " after step " + std::to_string(r.events.back().step) +
                       ": the touches are out of order";
            if (what == "press") {
                e.kind = Event::Kind::Press;
            } else if (what == "release") {
                e.kind = Event::Kind::Release;
            } else if (what.substr(0, 5) == "call " && IsTimedCall(what.substr(5))) {
                e.kind = Event::Kind::Call;
                e.method = std::string(what.substr(5));
            } else {
                return lines.Where() + "\"" + std::string(what.substr(0, 40)) + "\" is neither press, release nor a timed call";
            }
            if (r.events.size() >= MaxEvents) return lines.Where() + "more than " + std::to_string(MaxEvents) + " touches";
            r.events.push_back(std::move(e));
        }
        if (!lines.Whole("steps", MaxSteps, n, err)) return err;
        r.steps = static_cast<long>(n);
        // Looking at the last event is enough, because the loop above let no step go backwards.
        if (!r.events.empty() && r.events.back().step > r.steps)
            return lines.Where() + "a touch at step " + std::to_string(r.events.back().step) + " after the last step";
        std::string_view name, at;
        if (!lines.Value("outcome", v, err)) return err;
        if (!SplitFirst(v, name, at) || !IsOutcome(name)) return lines.Where() + "outcome needs one of waiting, flying, crashed, stage_finished, landing, won and a step";
        r.outcome = std::string(name);
        // Handled apart because ReadWhole takes digits only and would refuse the sign.
        if (at == "-1") {
            r.outcomeStep = -1;
        } else if (ReadWhole(at, static_cast<uint64_t>(r.steps), n)) {
            r.outcomeStep = static_cast<long>(n);
        } else {
            return lines.Where() + "the outcome's step is not one of the run's";
        }
        if (!lines.Whole("rings", 1000000, n, err)) return err;
        r.rings = static_cast<int>(n);
        if (!lines.Whole("gems", 1000000, n, err)) return err;
        r.gems = static_cast<int>(n);
        if (!lines.Whole("multiplier", 1000, n, err)) return err;
        r.multiplier = static_cast<int>(n);
        if (!lines.Value("hero", v, err)) return err;
        std::string_view x, yz, y, z;
        // z gets all that follows the second space, so a fourth number leaves a space in it and
        // ReadFloat refuses: "1 2 3 4" makes z "3 4".
        if (!SplitFirst(v, x, yz) || !SplitFirst(yz, y, z) || !ReadFloat(x, r.hero.x) || !ReadFloat(y, r.hero.y) ||
            !ReadFloat(z, r.hero.z))
            return lines.Where() + "hero needs three numbers";
        if (!lines.AtEnd()) return lines.Where() + "more after the hero's place, before the checksum";
        return {};
    }();
    // On a refusal *this stays as cleared at the start, so the caller does not see half a replay.
    if (why.empty()) *this = std::move(r);
    return why;
}

std::string Replay::CheckFor(const std::string& gameVersion, const std::string& stageSet) const {
    // Both comparisons are for exactly the same text, with no notion of a newer or compatible
    // version. The version comes first, so when both differ it is the reason given.
    if (game != gameVersion) return "it was recorded by version " + game + " of the game; this is version " + gameVersion;
    if (stages != stageSet) return "it was recorded on another set of stages (" + stages + "; these are " + stageSet + ")";
    return {};
}
