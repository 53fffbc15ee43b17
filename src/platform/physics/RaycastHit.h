#pragma once
#include <glm/glm.hpp>

class Collider;
class Node;
class RigidBody;

// What a ray struck first.
struct RaycastHit {
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the body the collider belongs to, if any
    Node* node = nullptr;            // the collider's node
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};
