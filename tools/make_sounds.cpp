// Synthesises the game's sound effects and music into WAV files:
//   make_sounds <output folder>
// The sounds are made from sine partials, noise and envelopes, the same every
// run; the music loops (sounds/Music.cpp) are kept as IMA ADPCM.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/WavFile.h"
#include "sounds/Music.h"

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

// A two-pole resonator: noise through it rings at `freq`, `q` sets how long.
struct Resonator {
    double a1 = 0, a2 = 0, y1 = 0, y2 = 0, gain = 1;
    Resonator(double freq, double q) {
        const double r = std::exp(-Tau * freq / (2.0 * q) / Rate);
        a1 = 2.0 * r * std::cos(Tau * freq / Rate);
        a2 = -r * r;
        gain = 1.0 - r;
    }
    double operator()(double x) {
        const double y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

WavFile Jump() {
    // A short rising whoosh: noise in a band that sweeps up, under a soft chirp.
    double phase = 0.0, fast = 0.0, slow = 0.0;
    return ToWav(Render(0.4, [&](double t) {
                     phase += Tau * (220.0 + 500.0 * t) / Rate;
                     const double n = Noise();
                     fast += (n - fast) * (0.08 + 0.5 * t);
                     slow += (n - slow) * (0.02 + 0.12 * t);
                     const double env = std::min(1.0, t / 0.05) * std::exp(-t * 6.0);
                     return env * (1.5 * (fast - slow) + 0.35 * std::sin(phase));
                 }),
                 0.7);
}

// The loop's end runs into its start: the last `blend` seconds of a longer
// rendering are mixed into its first ones, and no fades at the ends.
WavFile Loop(double seconds, double blend, const Signal& s, double peak) {
    std::vector<double> v = Render(seconds + blend, s);
    const size_t n = static_cast<size_t>(seconds * Rate), b = v.size() - n;
    for (size_t i = 0; i < b; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(b);
        v[i] = v[i] * u + v[n + i] * (1.0 - u);
    }
    v.resize(n);
    double top = 1e-9;
    for (double x : v) top = std::max(top, std::abs(x));
    WavFile w;
    w.sampleRate = Rate;
    w.channels = 1;
    for (double x : v) w.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(x * peak / top, -1.0, 1.0) * 32767.0)));
    return w;
}

WavFile Wind() {
    // Rushing air: low noise through two drifting resonances, slowly gusting.
    Resonator a(420.0, 1.5), b(900.0, 2.0);
    double low = 0.0;
    return Loop(3.0, 0.5, [&](double t) {
                    low += (Noise() - low) * 0.12;
                    const double gust = 0.75 + 0.25 * std::sin(Tau * 0.37 * t) * std::sin(Tau * 0.23 * t + 1.0);
                    return gust * (a(low) * 2.0 + b(Noise()) * 0.6 + low * 0.3);
                },
                0.6);
}

WavFile Crate() {
    // Splintering wood: a hollow knock, then a few cracks ringing in the planks.
    Resonator body(190.0, 6.0), plank(740.0, 9.0), splinter(2300.0, 5.0);
    const double cracks[] = {0.0, 0.035, 0.08, 0.14, 0.21};
    return ToWav(Render(0.55, [&](double t) {
                     double hit = 0.0;
                     for (int i = 0; i < 5; ++i) {
                         const double u = t - cracks[i];
                         if (u >= 0.0) hit += Noise() * std::exp(-u * (60.0 + 20.0 * i)) * (1.0 - 0.15 * i);
                     }
                     return body(hit) * 3.0 + plank(hit) * 2.0 + splinter(hit) * 1.2 + 0.2 * hit;
                 }),
                 0.85);
}

WavFile Parachute() {
    // The canopy catching air: a rising rustle that snaps into a soft low pop.
    Resonator cloth(600.0, 1.2), pop(110.0, 4.0);
    return ToWav(Render(0.7, [&](double t) {
                     const double rustle = t < 0.22 ? std::pow(t / 0.22, 2.0) : std::exp(-(t - 0.22) * 12.0);
                     const double snap = t >= 0.22 ? std::exp(-(t - 0.22) * 18.0) : 0.0;
                     const double n = Noise();
                     return cloth(n) * rustle * 1.5 + pop(n) * snap * 6.0 + std::sin(Tau * 95.0 * t) * snap * 0.4;
                 }),
                 0.75);
}

WavFile Landing() {
    // Feet on a box: a short soft double tap on hollow wood.
    Resonator box(240.0, 8.0), top(520.0, 6.0);
    return ToWav(Render(0.4, [&](double t) {
                     double hit = Noise() * std::exp(-t * 90.0);
                     if (t > 0.06) hit += 0.6 * Noise() * std::exp(-(t - 0.06) * 110.0);
                     return box(hit) * 3.0 + top(hit) * 1.5 + std::sin(Tau * 80.0 * t) * std::exp(-t * 20.0) * 0.3;
                 }),
                 0.8);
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

WavFile Click() {
    // A button: a short soft tock.
    Resonator body(1700.0, 7.0), low(620.0, 5.0);
    return ToWav(Render(0.08, [&](double t) {
                     const double hit = Noise() * std::exp(-t * 400.0);
                     return (body(hit) * 2.5 + low(hit) * 1.5) + std::sin(Tau * 1150.0 * t) * std::exp(-t * 70.0) * 0.4;
                 }),
                 0.8);
}

WavFile Tick() {
    // A second of the countdown: a dry wooden tick.
    Resonator wood(1050.0, 12.0), high(2600.0, 8.0);
    return ToWav(Render(0.12, [&](double t) {
                     const double hit = Noise() * std::exp(-t * 600.0);
                     return wood(hit) * 3.0 + high(hit) * 1.0 + std::sin(Tau * 880.0 * t) * std::exp(-t * 45.0) * 0.3;
                 }),
                 0.55);
}

WavFile RingStreak() {
    // Rings in a row: a whoosh rising through the air with a glint on top.
    double phase = 0.0, a = 0.0, b = 0.0;
    return ToWav(Render(0.6, [&](double t) {
                     const double sweep = std::min(1.0, t / 0.45);
                     const double n = Noise();
                     a += (n - a) * (0.05 + 0.45 * sweep);
                     b += (a - b) * (0.02 + 0.1 * sweep);
                     phase += Tau * (700.0 + 1500.0 * sweep * sweep) / Rate;
                     const double env = std::min(1.0, t / 0.08) * (t < 0.4 ? 1.0 : std::exp(-(t - 0.4) * 14.0));
                     return env * ((a - b) * 2.2 + 0.18 * std::sin(phase) * sweep);
                 }),
                 0.7);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::pair<const char*, WavFile> sounds[] = {
        {"ring", Ring()},         {"jewel", Jewel()},           {"4pok", Thud()},       {"game_completed", Fanfare()},
        {"jump", Jump()},         {"wind", Wind()},             {"crate", Crate()},     {"parachute", Parachute()},
        {"landing", Landing()},   {"click", Click()},           {"tick", Tick()},       {"ring_streak", RingStreak()}};
    for (const auto& [name, wav] : sounds) {
        const std::string file = dir + "/" + name + ".wav";
        if (!wav.Write(file)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", file.c_str(), wav.Duration());
    }
    for (const Music::Loop& loop : Music::Loops()) {
        const std::string file = dir + "/" + loop.name + ".wav";
        if (!loop.wav.WriteAdpcm(file)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s: %.2f s, a loop\n", file.c_str(), loop.wav.Duration());
    }
    return 0;
}
