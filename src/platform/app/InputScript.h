#pragma once
#include <cstddef>
#include <string>
#include <vector>

class Input;

// A script of player actions, one per line ('#' starts a comment):
//   <game time> press | release | back | click <widget path>
// An action applies at the first frame at or after its time.
class InputScript {
public:
    // A script is read no further than this (a device such as /dev/zero never ends).
    static constexpr size_t kMaxBytes = 8u << 20;

    struct Action {
        double time = 0.0;
        enum Kind { Press, Release, Back, Click } kind = Press;
        std::string path;
    };

    // Returns an empty string on success, else the line that is wrong and why.
    std::string Parse(const std::string& text, const std::string& name);
    // Feeds every action due at `now` into the input.
    void Apply(double now, Input& input);
    bool Finished() const { return m_next >= m_actions.size(); }
    const std::vector<Action>& Actions() const { return m_actions; }

private:
    std::vector<Action> m_actions;
    size_t m_next = 0;
};
