#pragma once
#include <cstdint>
#include <random>

#include "HeroView.h"

class Course;

// A player of one try: each physics step it sees the hero and says whether
// its finger is on the screen then (a player with a reaction time keeps its
// own plan of when its finger goes down and comes up).
class Pilot {
public:
    virtual ~Pilot() = default;
    virtual const char* Name() const = 0;
    // A new try on this course; the random source is the try's own.
    virtual void Begin(const Course& course, std::mt19937& random) {
        m_course = &course;
        m_random = &random;
    }
    virtual bool Hold(const HeroView& hero) = 0;

protected:
    const Course& GetCourse() const { return *m_course; }
    std::mt19937& GetRandom() { return *m_random; }

private:
    const Course* m_course = nullptr;
    std::mt19937* m_random = nullptr;
};
