#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class MeshData;

// Copies of one model that fly into the HUD, kept hidden under the HUD's
// object and used again, so that taking a crystal makes no new object. The
// copies are made when a stage with the model starts; a model with another
// mesh replaces them.
class FlyingCopies : public Component {
public:
    static constexpr size_t Prepared = 8;  // more than ever fly at once

    // The pool on the HUD's object (added when it has none), holding copies
    // of the model.
    static FlyingCopies& Prepare(Node& hud, const Node& model);

    // A copy shown at a world position, upright, under the HUD's object;
    // made anew only when every prepared one is flying.
    Node* Take(const Node& model, const glm::vec3& position);
    // Hidden until it is taken again.
    void Give(Node& copy);

    static void RegisterType();

private:
    static const MeshData* MeshOf(const Node& model);
    void Fill(const Node& model);
    Node* Make(const Node& model);

    const MeshData* m_mesh = nullptr;
    std::vector<Ref<Node>> m_free;
    std::vector<Ref<Node>> m_all;
};
