// The replay document: what it writes reads back whole, and what was damaged
// or made for another game is refused with the reason.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/Replay.h"
#include "platform/core/Digest.h"

namespace {

// Fills a replay whose values the damage table further down depends on: its rows search the
// written text for pieces such as "17 release", "34 call EnableUpMove" and "steps 1193", so a
// value changed here must be changed there too. The steps have to agree with each other: events
// run 0, 17, 17, 34 without going back, and all lie before the last step, 1193.
Replay Sample() {
    Replay r;
    r.game = "0.1.0";
    r.stages = "0123456789abcdef";
    r.level = 4;
    r.stage = 2;
    r.object = "Stage12";
    // The largest 32-bit unsigned value, so the round trip covers the top of the range and the
    // table can go one past it with 4294967296.
    r.seed = 4294967295u;
    r.draws = 1042;
    r.pending = {"EnableDiveDetect"};
    r.carried = {{"Levels/Stage12/Slab", "0.25 2.20000005 0 1 2 0 1 5 0 1.25 3.5 1 1 1"}};
    using K = Replay::Event::Kind;
    r.events = {{K::Press, 0, {}}, {K::Call, 17, "StartForce"}, {K::Release, 17, {}}, {K::Call, 34, "EnableUpMove"}};
    r.steps = 1193;
    r.outcome = "stage_finished";
    r.outcomeStep = 1043;
    r.rings = 13;
    r.gems = 46;
    r.multiplier = 1;
    r.hero = {0.0f, 11.9090919f, -343.331940f};
    return r;
}

// The document with one line changed and its checksum made right again, as
// an editor that knows the format would leave it.
std::string Resealed(const std::string& text, const std::string& from, const std::string& to) {
    // Everything before the last "checksum " is the body, its final newline included, and the new
    // sum is taken over exactly that.
    std::string body = text.substr(0, text.rfind("checksum "));
    // Only the first match is replaced. If the text is not there, find gives npos and replace
    // throws, so a row that no longer fits the document fails instead of testing an undamaged one.
    body.replace(body.find(from), from.size(), to);
    return body + "checksum " + Digest::Hex(Digest::Fnv64(body)) + "\n";
}

}  // namespace

TEST(ReplayDocument, ReadsBackWhatItWrites) {
    const Replay r = Sample();
    const std::string text = r.Write();
    Replay back;
    // Parse answers with the reason for a refusal, and an empty string means the text was
    // accepted.
    ASSERT_EQ(back.Parse(text), "");
    EXPECT_EQ(back, r);
    // Writing the parsed replay again must give the same bytes, which also pins how numbers are
    // spelled.
    EXPECT_EQ(back.Write(), text);
    EXPECT_EQ(back.CheckFor("0.1.0", "0123456789abcdef"), "");
}

struct Damage {
    const char* name;
    // Takes the intact document and returns the damaged one; a row may ignore its input and make
    // up a text.
    std::function<std::string(const std::string&)> make;
    const char* says;
};

// Must stay in the namespace of Damage, where GoogleTest finds it by argument lookup to print a
// failing row by name.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedReplay : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedReplay, IsRefusedWithItsReason) {
    const std::string text = GetParam().make(Sample().Write());
    Replay r;
    const std::string why = r.Parse(text);
    EXPECT_NE(why.find(GetParam().says), std::string::npos) << "said: " << why;
    EXPECT_EQ(r, Replay()) << "a refused replay leaves nothing half read";
}

// Resealed rows carry a valid checksum, so the refusal has to come from the check they name. The
// others keep the old sum or lose it: half the text has no checksum line left, while three
// characters off the end take just the newline and the last two digits.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedReplay,
    ::testing::Values(
        Damage{"another format", [](const std::string& doc) { return Resealed(doc, "updraft replay 1", "updraft replay 2"); },
               "format 2; this game reads format 1"},
        Damage{"not a replay", [](const std::string&) { return std::string("level 1\nstage 0\n"); }, "not an Updraft replay"},
        Damage{"a changed touch", [](const std::string& doc) {
                   std::string s = doc;
                   // The sum is left as it was, so moving one touch from step 17 to 18 has to be
                   // caught by the checksum alone.
                   s.replace(s.find("17 release"), 10, "18 release");
                   return s;
               },
               "checksum does not match"},
        Damage{"cut in half", [](const std::string& doc) { return doc.substr(0, doc.size() / 2); }, "cut short"},
        Damage{"cut before its end", [](const std::string& doc) { return doc.substr(0, doc.size() - 3); }, "checksum does not match"},
        Damage{"touches out of order", [](const std::string& doc) { return Resealed(doc, "34 call", "3 call"); }, "out of order"},
        Damage{"a call the hero has not",
               [](const std::string& doc) { return Resealed(doc, "34 call EnableUpMove", "34 call GameOver"); },
               "neither press, release nor a timed call"},
        Damage{"a touch past the end", [](const std::string& doc) { return Resealed(doc, "steps 1193", "steps 30"); },
               "after the last step"},
        Damage{"a step beyond two hours", [](const std::string& doc) { return Resealed(doc, "0 press", "99999999 press"); },
               "expected \"<step> press"},
        Damage{"a missing line", [](const std::string& doc) { return Resealed(doc, "seed 4294967295\n", ""); }, "expected \"seed"},
        Damage{"a seed too large", [](const std::string& doc) { return Resealed(doc, "seed 4294967295", "seed 4294967296"); },
               "seed needs a whole number"},
        Damage{"a hero not on the map", [](const std::string& doc) { return Resealed(doc, "hero 0 ", "hero nan "); },
               "hero needs three numbers"},
        Damage{"a NUL byte", [](const std::string& doc) { return Resealed(doc, "object Stage12", std::string("object Sta\0e12", 14)); },
               "NUL byte"},
        Damage{"10 MB of noise",
               [](const std::string&) {
                   std::string noise(10 << 20, '\0');
                   uint32_t x = 7;
                   // A generator with a fixed start, taking the top byte of each 32-bit state,
                   // gives the same noise on every run.
                   for (char& c : noise) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
                   // The proper first line rules out a refusal for not being a replay, leaving the
                   // length as the reason.
                   return "updraft replay 1\n" + noise;
               },
               "longer than 65536 bytes"}));

TEST(ReplayDocument, FromAnotherGameIsRefusedByName) {
    const Replay r = Sample();
    // Each check changes one of the two arguments and keeps the other matching, so the reason can
    // come only from the one that differs.
    EXPECT_NE(r.CheckFor("0.2.0", "0123456789abcdef").find("recorded by version 0.1.0 of the game; this is version 0.2.0"),
              std::string::npos);
    EXPECT_NE(r.CheckFor("0.1.0", "fedcba9876543210").find("another set of stages"), std::string::npos);
}
