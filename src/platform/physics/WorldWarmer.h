#pragma once

class PhysicsWorld;

// Grows Bullet's pools and the world's lists to the scene's size before the
// first step after a scene loads, so that steady steps allocate nothing:
// the world's objects step aside while a throwaway pile of boxes runs
// through the same world, and come back.
class WorldWarmer {
public:
    static void Warm(PhysicsWorld& w);

private:
    static void RunPile(PhysicsWorld& w);
};
