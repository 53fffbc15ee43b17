#include "Music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace Music {
namespace {

constexpr double Tau = 6.283185307179586;

double Freq(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A small deterministic noise source, one per instrument so parts do not
// change each other.
struct Noise {
    uint32_t state;
    double operator()() {
        state = state * 1664525U + 1013904223U;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

// The loop being written: notes are added at a time and wrap round its end.
class Track {
public:
    Track(double bpm, int bars) : m_beat(60.0 / bpm), m_out(static_cast<size_t>(std::lround(bars * 4 * m_beat * Rate)), 0.0) {}

    double Beat() const { return m_beat; }
    // Adds a sound that starts at `beat`, each sample from `voice(t)` for `seconds`.
    template <class Voice>
    void Add(double beat, double seconds, double gain, Voice&& voice) {
        const size_t start = static_cast<size_t>(std::lround(beat * m_beat * Rate));
        const size_t n = static_cast<size_t>(seconds * Rate);
        for (size_t i = 0; i < n; ++i) m_out[(start + i) % m_out.size()] += gain * voice(static_cast<double>(i) / Rate);
    }
    // At `peak` of full scale, as 16-bit samples.
    WavFile Finish(double peak) const {
        double top = 1e-9;
        for (double x : m_out) top = std::max(top, std::abs(x));
        WavFile w;
        w.sampleRate = Rate;
        w.channels = 1;
        w.samples.reserve(m_out.size());
        for (double x : m_out) w.samples.push_back(static_cast<int16_t>(std::lround(x * peak / top * 32767.0)));
        return w;
    }

private:
    double m_beat;  // seconds
    std::vector<double> m_out;
};

double Attack(double t, double a) { return t < a ? t / a : 1.0; }

// Instruments: each a sound of one note from its start.

// A plucked string: bright at the pick, the high harmonics dying first.
double Pluck(double t, double f) {
    double s = 0.0;
    for (int k = 1; k <= 6; ++k) s += std::sin(Tau * f * k * t) / std::pow(k, 1.3) * std::exp(-t * (2.5 + 1.8 * k));
    return s * Attack(t, 0.004);
}

// An electric piano: a few harmonics, the high ones dying first.
double Keys(double t, double f) {
    return (std::sin(Tau * f * t) + 0.35 * std::sin(Tau * 2 * f * t) * std::exp(-t * 3.0) +
            0.12 * std::sin(Tau * 3 * f * t) * std::exp(-t * 6.0)) *
           std::exp(-t * 1.6) * Attack(t, 0.006);
}

// A small bell: inharmonic partials.
double Bell(double t, double f) {
    const double ratios[] = {1.0, 2.0, 3.01, 4.2};
    const double gains[] = {1.0, 0.45, 0.22, 0.1};
    double s = 0.0;
    for (int k = 0; k < 4; ++k) s += gains[k] * std::sin(Tau * f * ratios[k] * t) * std::exp(-t * (1.2 + k * 1.1));
    return s * Attack(t, 0.003);
}

// A pad: detuned soft sawtooths (a few harmonics each), slow in and out.
double Pad(double t, double f, double length) {
    double s = 0.0;
    for (double detune : {-0.004, 0.0, 0.005})
        for (int k = 1; k <= 5; ++k) s += std::sin(Tau * f * (1.0 + detune) * k * t + k * 0.7) / (k * 1.4);
    const double release = t > length ? std::exp(-(t - length) * 3.0) : 1.0;
    return s * Attack(t, 0.6) * release / 3.0;
}

double Bass(double t, double f, double length) {
    const double env = Attack(t, 0.008) * (0.55 + 0.45 * std::exp(-t * 5.0)) * (t > length ? std::exp(-(t - length) * 30.0) : 1.0);
    return (std::sin(Tau * f * t) + 0.3 * std::sin(Tau * 2 * f * t) + 0.08 * std::sin(Tau * 3 * f * t)) * env;
}

double Kick(double t) {
    const double phase = Tau * (45.0 * t + 65.0 / 18.0 * (1.0 - std::exp(-t * 18.0)));
    return std::sin(phase) * std::exp(-t * 9.0) * Attack(t, 0.002);
}

// Noise with its low part taken out: hats and shakers.
struct Hiss {
    Noise n;
    double low = 0.0, decay, cut;
    Hiss(uint32_t seed, double decaySpeed, double cutoff) : n{seed}, decay(decaySpeed), cut(cutoff) {}
    double operator()(double t) {
        const double x = n();
        low += (x - low) * cut;
        return (x - low) * std::exp(-t * decay) * Attack(t, 0.002);
    }
};

// A soft clap: noise in a band with a short body.
struct Clap {
    Noise n;
    double a = 0.0, b = 0.0;
    explicit Clap(uint32_t seed) : n{seed} {}
    double operator()(double t) {
        const double x = n();
        a += (x - a) * 0.35;
        b += (a - b) * 0.08;
        return ((a - b) * 2.0 + 0.3 * std::sin(Tau * 190.0 * t)) * std::exp(-t * 16.0) * Attack(t, 0.002);
    }
};

// A family's piece: its key, chords (as semitones over the key, one chord a
// bar), tempo and instruments.
struct Piece {
    const char* name;
    double bpm;
    int key;                               // MIDI note of the key's root
    std::vector<std::vector<int>> chords;  // each bar's chord, root first
    std::vector<int> scale;                // the tune's notes, semitones over the key
    enum Lead { PluckLead, KeysLead, BellLead } lead;
    bool clap, shaker, fourOnFloor;
    double padGain;
    uint32_t seed;
};

void Play(Track& track, const Piece& p) {
    const int bars = static_cast<int>(p.chords.size());
    const double beat = track.Beat();
    Noise pick{p.seed};
    // Pad and bass follow the chords.
    for (int bar = 0; bar < bars; ++bar) {
        const std::vector<int>& chord = p.chords[static_cast<size_t>(bar)];
        for (int note : chord) {
            const double f = Freq(p.key + note);
            track.Add(bar * 4.0, 4 * beat + 1.2, p.padGain, [f, beat](double t) { return Pad(t, f, 4 * beat); });
        }
        const double root = Freq(p.key - 24 + chord[0]);
        const double fifth = Freq(p.key - 24 + chord[0] + 7);
        const double steps[4][2] = {{0.0, root}, {1.5, root}, {2.0, fifth}, {3.0, root}};
        for (const auto& s : steps) {
            const double f = s[1], length = beat * (s[0] == 1.5 ? 0.4 : 0.8);
            track.Add(bar * 4.0 + s[0], length + 0.1, 0.34, [f, length](double t) { return Bass(t, f, length); });
        }
    }
    // The tune: two bars of motif, answered, then varied; chord notes on the beat.
    std::vector<int> motif;
    for (int i = 0; i < 16; ++i) motif.push_back(pick() > -0.35 ? static_cast<int>((pick() + 1.0) * 0.5 * 5) : -1);
    for (int bar = 0; bar < bars; ++bar) {
        const std::vector<int>& chord = p.chords[static_cast<size_t>(bar)];
        const bool answer = (bar / 2) % 2 == 1;
        for (int slot = 0; slot < 8; ++slot) {
            int step = motif[static_cast<size_t>((bar % 2) * 8 + slot)];
            if (step < 0) continue;
            int note;
            if (slot % 2 == 0) {
                note = chord[static_cast<size_t>(step) % chord.size()] + 12;
            } else {
                note = p.scale[static_cast<size_t>(step + (answer ? 2 : 0)) % p.scale.size()] + 12;
            }
            if (bar == bars - 1 && slot >= 6) note = chord[0] + 12;  // home before the loop starts again
            const double f = Freq(p.key + note);
            const double at = bar * 4.0 + slot * 0.5;
            switch (p.lead) {
                case Piece::PluckLead:
                    track.Add(at, 1.4, 0.3, [f](double t) { return Pluck(t, f); });
                    break;
                case Piece::KeysLead:
                    track.Add(at, 1.6, 0.22, [f](double t) { return Keys(t, f); });
                    break;
                case Piece::BellLead:
                    track.Add(at, 2.4, 0.2, [f](double t) { return Bell(t, f); });
                    break;
            }
        }
    }
    // Drums, soft.
    for (int bar = 0; bar < bars; ++bar) {
        const double b = bar * 4.0;
        for (int k = 0; k < 4; ++k)
            if (p.fourOnFloor || k % 2 == 0) track.Add(b + k, 0.4, 0.42, Kick);
        for (int k = 0; k < 8; ++k) {
            auto hat = std::make_shared<Hiss>(p.seed * 7 + static_cast<uint32_t>(bar * 8 + k), k % 2 ? 45.0 : 30.0, 0.7);
            track.Add(b + k * 0.5, 0.12, k % 2 ? 0.05 : 0.08, [hat](double t) { return (*hat)(t); });
        }
        if (p.shaker)
            for (int k = 0; k < 16; ++k) {
                auto shake = std::make_shared<Hiss>(p.seed * 13 + static_cast<uint32_t>(bar * 16 + k), 22.0, 0.45);
                track.Add(b + k * 0.25, 0.15, k % 4 == 2 ? 0.07 : 0.035, [shake](double t) { return (*shake)(t); });
            }
        if (p.clap)
            for (int k : {1, 3}) {
                auto clap = std::make_shared<Clap>(p.seed * 17 + static_cast<uint32_t>(bar * 4 + k));
                track.Add(b + k, 0.3, 0.16, [clap](double t) { return (*clap)(t); });
            }
    }
}

}  // namespace

std::vector<Loop> Loops() {
    // Chords as semitones over the key: major (0 4 7), minor (0 3 7), with sevenths where they float.
    const std::vector<int> major = {0, 2, 4, 7, 9}, minor = {0, 3, 5, 7, 10};
    const Piece pieces[] = {
        // Bright days (meadow, dawn, lagoon): C major, I vi IV V, plucked.
        {"music_day", 120, 60, {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}, {5, 9, 12}, {7, 11, 14}},
         major, Piece::PluckLead, true, false, false, 0.05, 11},
        // Warm afternoons (autumn, canyon, sunset): D, I bVII IV I, keys and a shaker.
        {"music_warm", 96, 62, {{0, 4, 7}, {-2, 2, 5}, {5, 9, 12}, {0, 4, 7}, {0, 4, 7}, {-2, 2, 5}, {5, 9, 12}, {7, 11, 14}},
         major, Piece::KeysLead, true, true, false, 0.055, 23},
        // Cold and dreamy (snow, lavender): F, sevenths, bells, no clap.
        {"music_cool", 84, 65, {{0, 4, 7, 11}, {-1, 2, 7, 11}, {-3, 0, 4, 7}, {-5, -1, 2, 7}, {0, 4, 7, 11}, {-1, 2, 7, 11}, {-3, 0, 4, 7}, {2, 5, 9, 12}},
         major, Piece::BellLead, false, false, false, 0.06, 37},
        // Night (ember, night): A minor, i VI III VII, a steady beat.
        {"music_night", 90, 57, {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}},
         minor, Piece::PluckLead, true, true, true, 0.06, 53},
    };
    std::vector<Loop> out;
    for (const Piece& p : pieces) {
        Track track(p.bpm, static_cast<int>(p.chords.size()));
        Play(track, p);
        out.push_back({p.name, track.Finish(0.5)});
    }
    return out;
}

}  // namespace Music
