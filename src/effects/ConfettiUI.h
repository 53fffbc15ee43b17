#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

class Node;

// A burst of paper confetti over a widget, made of effects: each time its
// object is shown, copies of the piece template (a UI image) pop out of its
// centre, fly out and up and fall, fading as they go, each of one of the
// shapes given, spinning and tumbling over (so it narrows edge-on). Hidden,
// the pieces go.
class ConfettiUI : public Component {
public:
    Ref<Node> m_pieceTemplate;
    int m_count = 40;
    std::vector<Color> m_colors;         // each piece takes one at random; none: the template's
    std::vector<Sprite> m_sprites;       // the shapes; each piece takes one at random; none: the template's
    glm::vec2 m_pieceSize{18.0f, 30.0f}; // canvas units
    glm::vec2 m_spread{460.0f, 420.0f};  // how far out and up the pieces fly
    float m_fall = 650.0f;               // how far they fall after
    float m_burstTime = 0.35f;
    float m_fallTime = 1.4f;

    void Burst();

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    // How a piece turns: about the view (spin) and over about an axis in the picture (tumble).
    struct Turn {
        float spin;      // degrees a second
        float tumble;    // degrees a second
        glm::vec3 axis;  // in the picture's plane
    };
    std::vector<Ref<Node>> m_pieces;
    std::vector<Turn> m_turns;
    double m_burstAt = 0.0;
};
