/*
 * Reads a text script of timed actions into a list and plays it into the input as game time
 * passes. Parse stops at the first bad line and sorts only at the end, so Apply should follow a
 * successful Parse. Apply moves m_next forward through the list, and a new Parse starts it over.
 */
#include "platform/app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/input/Input.h"

std::string InputScript::Parse(const std::string& text, const std::string& name) {
    m_actions.clear();
    m_next = 0;
    // Past a NUL byte the C parsers stop reading: what follows would be ignored unseen.
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        return name + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n')) +
               ": a NUL byte; a script is plain text";
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The cut is made wherever the '#' stands, so a widget path cannot contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string timeText, verb;
        if (!(words >> timeText)) continue;  // blank line
        auto where = [&] { return name + ":" + std::to_string(lineNo) + ": "; };
        // Plain decimal only: strtod would also take hexadecimal, "inf" and "nan".
        const bool decimal = timeText.find_first_not_of("0123456789.eE+-") == std::string::npos;
        char* end = nullptr;
        const double t = std::strtod(timeText.c_str(), &end);
        // The character check alone is not enough: "1.5.2" passes it, but strtod stops at the
        // second point, so *end is not the terminator. "1e999" is read in full but overflows to
        // infinity.
        if (!decimal || *end != '\0' || !std::isfinite(t) || t < 0.0)
            return where() + "expected a game time in seconds, found \"" + timeText + "\"";
        if (!(words >> verb)) return where() + "expected press, release, back or click after the time";
        Action a;
        a.time = t;
        if (verb == "press") {
            a.kind = Action::Press;
        } else if (verb == "release") {
            a.kind = Action::Release;
        } else if (verb == "back") {
            a.kind = Action::Back;
        } else if (verb == "click") {
            a.kind = Action::Click;
            // The path is the rest of the line, so it may contain spaces; trailing white space,
            // including a carriage return, is trimmed below.
            std::getline(words >> std::ws, a.path);
            while (!a.path.empty() && std::isspace(static_cast<unsigned char>(a.path.back()))) a.path.pop_back();
            if (a.path.empty()) return where() + "click needs a widget path";
        } else {
            return where() + "unknown action \"" + verb + "\" (press, release, back or click)";
        }
        std::string extra;
        if (a.kind != Action::Click && (words >> extra)) return where() + "unexpected \"" + extra + "\"";
        m_actions.push_back(std::move(a));
    }
    // Actions at the same time keep their order in the script: a press and then a release, both at
    // 2.0, stay that way round.
    std::stable_sort(m_actions.begin(), m_actions.end(), [](const Action& x, const Action& y) { return x.time < y.time; });
    return {};
}

void InputScript::Apply(double now, Input& input) {
    const Input::Source script{Input::Source::Script, 0};
    // The small margin absorbs rounding in the game time: at 0.9999999999 an action set for 1.0 is
    // already due. A long frame applies all the actions it has passed, in order.
    while (m_next < m_actions.size() && m_actions[m_next].time <= now + 1e-9) {
        const Action& a = m_actions[m_next++];
        switch (a.kind) {
            case Action::Press: input.Press(script); break;
            case Action::Release: input.Release(script); break;
            case Action::Back: input.Back(); break;
            case Action::Click: input.ClickWidget(a.path); break;
        }
    }
}
