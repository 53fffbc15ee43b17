#pragma once
#include <glm/glm.hpp>

class Node;
class RunHud;

// Where what flies into the HUD goes: the HUD of the running game (none
// while the scene has no UI) and the world point of one of its widgets.
class HudTarget {
public:
    static RunHud* Hud();
    // A widget's centre in front of the camera; a plain node's own position.
    static glm::vec3 WorldPoint(Node& widget);
};
