#pragma once
#include "HeroView.h"

class Course;
class Hero;

// What a player sees of the running game: the hero in this step and the
// stage ahead. The bot's own engine and the tests' in-process player read
// the game the same way.
class GameView {
public:
    static HeroView See(const Hero& hero, double time);
    // Reads the active stage of the running game, and the hero's limits, into `course`.
    static void ReadCourse(const Hero& hero, Course& course);
};
