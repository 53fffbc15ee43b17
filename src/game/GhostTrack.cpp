/*
 * Turns the samples of a flight into sealed text and back, and blends two samples for a moment
 * between them. Write and Parse must agree on the order of lines and on Every. Parse fills a
 * scratch track and takes it over only when nothing was refused.
 */
#include "game/GhostTrack.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/core/Digest.h"

namespace {
constexpr std::string_view FirstLine = "updraft ghost 1\n";

bool Hex16(std::string_view s) { return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == std::string_view::npos; }
}  // namespace

std::string GhostTrack::Write() const {
    std::string out(FirstLine);
    out += "replay " + replay + "\nevery " + std::to_string(Every) + "\n";
    char line[96];
    for (const Sample& s : samples) {
        // Seven digits do not pin down every float, so a track read back may differ from the
        // written one in its last bits.
        std::snprintf(line, sizeof line, "%.7g %.7g %.7g %.5g\n", static_cast<double>(s.pos.x), static_cast<double>(s.pos.y),
                      static_cast<double>(s.pos.z), static_cast<double>(s.pitch));
        out += line;
    }
    return Digest::Sealed(out);
}

std::string GhostTrack::Parse(std::string_view text) {
    *this = GhostTrack();
    GhostTrack t;
    const std::string why = [&]() -> std::string {
        if (text.size() > MaxBytes) return "longer than " + std::to_string(MaxBytes) + " bytes";
        if (text.find('\0') != std::string_view::npos) return "a NUL byte: a ghost is plain text";
        if (text.substr(0, FirstLine.size()) != FirstLine) return "not an Updraft ghost";
        std::string_view body;
        std::string err;
        if (!Digest::Unseal(text, body, err)) return err;
        std::istringstream in{std::string(body.substr(FirstLine.size()))};
        std::string key, value, line;
        if (!(in >> key >> value) || key != "replay" || !Hex16(value)) return "no replay it goes with";
        t.replay = value;
        if (!(in >> key >> value) || key != "every" || value != std::to_string(Every))
            return "samples every " + value + " steps; this game reads every " + std::to_string(Every);
        // Eats the rest of the "every" line; without this the first sample would be read from an
        // empty line and refused.
        std::getline(in, line);
        while (std::getline(in, line)) {
            if (t.samples.size() >= MaxSamples) return "more than " + std::to_string(MaxSamples) + " samples";
            Sample s;
            char* end = nullptr;
            const char* at = line.c_str();
            float v[4];
            for (float& f : v) {
                f = std::strtof(at, &end);
                // strtof also reads "nan" and "inf", which would spoil the blending in At.
                if (end == at || !std::isfinite(f)) return "sample " + std::to_string(t.samples.size() + 1) + " is not four numbers";
                at = end;
            }
            if (*at != '\0') return "sample " + std::to_string(t.samples.size() + 1) + " has more than four numbers";
            s.pos = {v[0], v[1], v[2]};
            s.pitch = v[3];
            t.samples.push_back(s);
        }
        return {};
    }();
    if (why.empty()) *this = std::move(t);
    return why;
}

// With samples 4 steps apart, step 10 gives f = 2.5: halfway from samples[2] to samples[3].
// Exactly on the last sample there is no later one, so it is blended with itself.
bool GhostTrack::At(double steps, glm::vec3& pos, float& pitch) const {
    const double f = steps / Every;
    if (samples.empty() || f < 0.0 || f > static_cast<double>(samples.size() - 1)) return false;
    const size_t i = static_cast<size_t>(f);
    const Sample& a = samples[i];
    const Sample& b = samples[i + 1 < samples.size() ? i + 1 : i];
    const float u = static_cast<float>(f - static_cast<double>(i));
    pos = a.pos + (b.pos - a.pos) * u;
    pitch = a.pitch + (b.pitch - a.pitch) * u;
    return true;
}
