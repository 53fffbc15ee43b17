// Synthesises the game's sound effects into WAV files:
//   make_sounds <output folder>
// The sounds are made from sine partials, noise and envelopes, the same every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/WavFile.h"

namespace {

constexpr int Rate = 44100;
constexpr double Tau = 6.283185307179586;

using Signal = std::function<double(double t)>;

std::vector<double> Render(double seconds, const Signal& s) {
    std::vector<double> out(static_cast<size_t>(seconds * Rate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = s(static_cast<double>(i) / Rate);
    return out;
}

// Peak-normalised to `peak`, with a few milliseconds of fade at both ends against clicks.
WavFile ToWav(std::vector<double> v, double peak) {
    double top = 1e-9;
    for (double x : v) top = std::max(top, std::abs(x));
    const size_t fade = Rate / 400;
    WavFile w;
    w.sampleRate = Rate;
    w.channels = 1;
    for (size_t i = 0; i < v.size(); ++i) {
        double g = peak / top;
        if (i < fade) g *= static_cast<double>(i) / fade;
        if (v.size() - i < fade) g *= static_cast<double>(v.size() - i) / fade;
        w.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v[i] * g, -1.0, 1.0) * 32767.0)));
    }
    return w;
}

double Bell(double t, double freq, double decay) {
    // Inharmonic partials of a small bell.
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    const double gains[] = {1.0, 0.5, 0.25, 0.12};
    double s = 0.0;
    for (int k = 0; k < 4; ++k) s += gains[k] * std::sin(Tau * freq * ratios[k] * t) * std::exp(-t * decay * (1.0 + k * 0.8));
    return s;
}

uint32_t g_noise = 12345;
double Noise() {
    g_noise = g_noise * 1664525U + 1013904223U;
    return static_cast<double>(g_noise >> 8) / 8388608.0 - 1.0;
}

WavFile Ring() {
    // A bright two-note chime.
    return ToWav(Render(0.9, [](double t) {
                     double s = Bell(t, 1318.5, 4.0);
                     if (t > 0.07) s += 0.8 * Bell(t - 0.07, 1975.5, 4.5);
                     return s;
                 }),
                 0.8);
}

WavFile Jewel() {
    // A quick rising sparkle of short high blips.
    const double notes[] = {2093.0, 2637.0, 3136.0, 4186.0};
    return ToWav(Render(0.45, [&](double t) {
                     double s = 0.0;
                     for (int i = 0; i < 4; ++i) {
                         const double start = i * 0.05;
                         if (t < start) continue;
                         const double u = t - start;
                         s += std::sin(Tau * notes[i] * u) * std::exp(-u * 14.0) * (1.0 - 0.15 * i);
                     }
                     return s + 0.05 * Noise() * std::exp(-t * 30.0);
                 }),
                 0.7);
}

WavFile Thud() {
    // A low knock: a falling sine with a burst of filtered noise.
    double low = 0.0;
    return ToWav(Render(0.3, [&](double t) {
                     const double f = 55.0 + 90.0 * std::exp(-t * 25.0);
                     const double body = std::sin(Tau * f * t) * std::exp(-t * 14.0);
                     low += (Noise() - low) * 0.08;
                     return body + 1.5 * low * std::exp(-t * 40.0);
                 }),
                 0.9);
}

WavFile Fanfare() {
    // C E G, then a held high C, on a soft brass-like tone.
    struct Note {
        double start, length, freq;
    };
    const Note notes[] = {{0.0, 0.16, 523.25}, {0.16, 0.16, 659.25}, {0.32, 0.16, 783.99}, {0.5, 0.9, 1046.5}, {0.5, 0.9, 783.99}};
    return ToWav(Render(1.5, [&](double t) {
                     double s = 0.0;
                     for (const Note& n : notes) {
                         if (t < n.start || t > n.start + n.length + 0.25) continue;
                         const double u = t - n.start;
                         const double attack = std::min(1.0, u / 0.02);
                         const double release = u > n.length ? std::exp(-(u - n.length) * 18.0) : 1.0;
                         const double vib = 1.0 + 0.004 * std::sin(Tau * 5.5 * u);
                         double tone = 0.0;
                         for (int k = 1; k <= 5; ++k) tone += std::sin(Tau * n.freq * k * vib * u) / (k * k * 0.7 + 0.3);
                         s += tone * attack * release;
                     }
                     return s;
                 }),
                 0.75);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::pair<const char*, WavFile> sounds[] = {
        {"ring", Ring()}, {"jewel", Jewel()}, {"4pok", Thud()}, {"game_completed", Fanfare()}};
    for (const auto& [name, wav] : sounds) {
        const std::string file = dir + "/" + name + ".wav";
        if (!wav.Write(file)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", file.c_str(), wav.Duration());
    }
    return 0;
}
