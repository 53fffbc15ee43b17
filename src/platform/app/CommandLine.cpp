/*
 * Turns the arguments after the program's name into fields, or into one message saying what is
 * wrong. Parse walks the list once; an option with a value moves the index past it, numbers go
 * through ParseFloat or ParseLong, and rules between options are checked after the loop, so they
 * hold whatever the order. Parsing stops at the first error with earlier fields already set, so a
 * caller must not go on after a non-empty result; App::Run then prints it and returns status 2.
 */
#include "platform/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

const char* CommandLine::Usage() {
    // The ranges and defaults in this text are written out by hand, so a limit changed in Parse or
    // a default changed in App::Run has to be changed here too.
    return "usage: updraft [--headless] [--dt S] [--seconds S | --frames N] [--input FILE|-]\n"
           "               [--data-dir DIR] [--scene FILE] [--assets DIR] [--seed N] [--report FILE|-]\n"
           "               [--level N --stage S] [--replay FILE] [--save-replay FILE|-]\n"
           "               [--screenshot FILE.png] [--width W --height H] [--safe-area L,T,R,B] [--fullscreen]\n"
           "               [--max-fps N] [--dev]\n"
           "               [--version] [--help]\n"
           "  --headless        no window, no OpenGL, no sound device; frames of --dt as fast as possible\n"
           "  --dt S            frame time in seconds, 0.0001 to 1 (default 1/60; in a window it replaces the measured time)\n"
           "  --seconds S       stop after S seconds of game time, at most 1000000 (headless default: 30)\n"
           "  --frames N        stop after N frames\n"
           "  --input FILE|-    script of player actions: '<time> press', '<time> release', '<time> back',\n"
           "                    '<time> click <widget path>' (a UI button by its scene path)\n"
           "  --data-dir DIR    where the save file and logs live (default: the per-user data folder)\n"
           "  --scene FILE      scene file to play (default: assets/scenes/main.json)\n"
           "  --assets DIR      the assets folder (default: the game's own)\n"
           "  --seed N          seed of every random draw\n"
           "  --report FILE|-   write a JSON report of the run at exit\n"
           "  --level N --stage S  start at stage S (from 0) of level N (from 1); the saved progress stays\n"
           "  --replay FILE     play a recorded run in place of --input; nothing is saved. Headless, frames of\n"
           "                    one physics step until the replay's end (unless --dt, --seconds or --frames)\n"
           "  --save-replay F|- at exit, write the last run flown as a replay (before the report on stdout)\n"
           "  --screenshot F    in a window, write a PNG of the last frame and exit\n"
           "  --safe-area L,T,R,B  pixels at the left, top, right and bottom that the UI keeps clear of,\n"
           "                    as a phone's notch and bars ask\n"
           "  --max-fps N       in a window, cap the frame rate at N (0: no cap, no vsync), for measuring;\n"
           "                    the game's own cap is 60\n"
           "  --dev             development build: developer menu, rewarded videos always available,\n"
           "                    the key A showers crystals at the finish box\n"
           "exit status: 0 normal end, 2 bad arguments, 3 a data file or replay that does not load,\n"
           "             4 the report or the replay could not be written\n";
}

static bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // make a good number fail.
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    // The end pointer must reach the terminator, so "1.5x" is refused. The finite check is needed
    // because strtof accepts "inf" and "nan" as numbers. On failure out keeps its value.
    if (s.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Follows the same rules as ParseFloat for whole numbers. The base is fixed at 10, so "010" is
// ten, and "0x10" fails because reading stops at the x.
static bool ParseLong(const std::string& s, long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno != 0) return false;
    out = v;
    return true;
}

std::string CommandLine::Parse(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, which lets "-" and negative numbers
        // through to the checks of each option. It fails only at the end of the list.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--fullscreen") {
            fullscreen = true;
        } else if (a == "--dev") {
            dev = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--dt") {
            float f;
            // Shorter frames than this would take days to end a run.
            if (!value(v) || !ParseFloat(v, f) || f < 0.0001f || f > 1.0f) return "--dt needs a frame time in seconds, from 0.0001 to 1";
            // Left unset, App::Run picks the headless frame time itself: the fixed physics step
            // for a replay, 1/60 otherwise.
            dt = f;
        } else if (a == "--seconds") {
            float f;
            // Beyond this a frame's time no longer adds up in the clock.
            if (!value(v) || !ParseFloat(v, f) || f < 0.0f || f > 1e6f) return "--seconds needs a number of seconds, from 0 to 1000000";
            seconds = f;
        } else if (a == "--frames") {
            long n;
            if (!value(v) || !ParseLong(v, n) || n < 0) return "--frames needs a number of frames, 0 or more";
            frames = n;
        } else if (a == "--seed") {
            long n;
            if (!value(v) || !ParseLong(v, n) || n < 0 || n > 0xffffffffL) return "--seed needs a whole number from 0 to 4294967295";
            // The range was checked first, so the cast to 32 bits does not wrap.
            seed = static_cast<uint32_t>(n);
        } else if (a == "--width" || a == "--height") {
            long n;
            // Here a still names the option although value() has moved i, since it refers to the
            // list's element and not to the index.
            if (!value(v) || !ParseLong(v, n) || n < 64 || n > 16384) return a + " needs a size in pixels, 64 to 16384";
            (a == "--width" ? width : height) = static_cast<int>(n);
            // Either option sets this, and the dimension not given keeps the value it had.
            sizeGiven = true;
        } else if (a == "--safe-area") {
            // The sizes are gathered in a local array, so a bad list leaves safeArea as it was.
            std::array<float, 4> in{};
            size_t at = 0;
            bool ok = value(v);
            for (int k = 0; ok && k < 4; ++k) {
                // The first three sizes end at a comma and the fourth at the end of the text:
                // "0,44,0,34" splits at 1, 4, 6 and 9. With three sizes the third finds no comma
                // and fails; with five the fourth piece still holds a comma, which ParseFloat
                // refuses.
                const size_t comma = k < 3 ? v.find(',', at) : v.size();
                ok = comma != std::string::npos && ParseFloat(v.substr(at, comma - at), in[static_cast<size_t>(k)]) &&
                     in[static_cast<size_t>(k)] >= 0.0f && in[static_cast<size_t>(k)] <= 16384.0f;
                at = comma + 1;
            }
            if (!ok || at < v.size()) return "--safe-area needs four sizes in pixels, L,T,R,B, each 0 to 16384";
            safeArea = in;
        } else if (a == "--level" || a == "--stage") {
            long n;
            const bool isLevel = a == "--level";
            // Levels count from 1 and stages from 0, so the lower bound depends on the option; the
            // upper one keeps the cast to int in range.
            if (!value(v) || !ParseLong(v, n) || n < (isLevel ? 1 : 0) || n > 1000000)
                return isLevel ? "--level needs a level number from 1" : "--stage needs a stage number from 0";
            (isLevel ? startLevel : startStage) = static_cast<int>(n);
        } else if (a == "--max-fps") {
            long n;
            if (!value(v) || !ParseLong(v, n) || n < 0 || n > 100000) return "--max-fps needs a frame rate, 0 (no cap) to 100000";
            maxFps = static_cast<int>(n);
        } else if (a == "--input") {
            if (!value(inputFile)) return "--input needs a file name or -";
        } else if (a == "--data-dir") {
            if (!value(dataDir) || dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--scene") {
            if (!value(sceneFile) || sceneFile.empty()) return "--scene needs a file";
        } else if (a == "--assets") {
            if (!value(assetsDir) || assetsDir.empty()) return "--assets needs a folder";
        } else if (a == "--report") {
            if (!value(reportFile) || reportFile.empty()) return "--report needs a file name or -";
        } else if (a == "--replay") {
            if (!value(replayFile) || replayFile.empty()) return "--replay needs a replay file";
        } else if (a == "--save-replay") {
            if (!value(saveReplayFile) || saveReplayFile.empty()) return "--save-replay needs a file name or -";
        } else if (a == "--screenshot") {
            if (!value(screenshotFile) || screenshotFile.empty()) return "--screenshot needs a PNG file name";
        } else {
            // There are no positional arguments, so a stray word ends up here as well as a
            // mistyped option.
            return "unknown argument \"" + a + "\"";
        }
    }
    // These test whether a value was given, not whether it is zero, so "--seconds 0 --frames 0" is
    // refused too.
    if (seconds && frames) return "give --seconds or --frames, not both";
    // A negative number means not given, which works because the loop accepts none. The two tests
    // differ exactly when one option came without the other.
    if ((startLevel < 0) != (startStage < 0)) return "give --level and --stage together";
    if (reportFile == "-" && inputFile == "-") return "standard input and output cannot both be used for the script and the report";
    if (!replayFile.empty() && !inputFile.empty()) return "give --replay or --input, not both: a replay brings its own touches";
    // Testing the level alone is enough, as the check above has made sure that the stage comes
    // with it.
    if (!replayFile.empty() && startLevel >= 0) return "a replay brings its own level and stage: give --replay without --level and --stage";
    return {};
}
