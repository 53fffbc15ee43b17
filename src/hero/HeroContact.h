#pragma once

class Hero;

// What a stage's object does when it enters the hero's trigger volume: the
// object answers the touch itself (a ring counts, a crystal is taken, the
// ground crashes the hero), so a new kind of obstacle is a component of its
// own and the hero needs no word of it. The hero calls every component of
// the touching object that is one, in their order on the object.
class HeroContact {
public:
    virtual void OnHeroHit(Hero& hero) = 0;

protected:
    ~HeroContact() = default;
};
