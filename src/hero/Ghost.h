#pragma once
#include <optional>

#include "game/GhostTrack.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class Hero;
class Node;

// A translucent copy of the hero that flies the stage's best run beside the
// player: from the run's first press on it stands where the hero stood that
// many steps into the best run (its GhostTrack), until that track ends. It
// is meshes only, no collider nor body, so it touches and takes nothing. It
// shows on a stage whose best run is kept, while ghosts are not switched off
// in the settings (kept in the save) and no replay plays.
class Ghost : public Component {
public:
    Ref<Hero> m_hero;
    Color m_color{0.8f, 0.95f, 1.0f, 0.5f};  // times the hero's own colours; its alpha is the ghost's

    static bool Shown();
    static void Show(bool shown);
    // The scene's ghost, if it has one; and whether it flies now, where.
    static Ghost* Instance() { return _instance; }
    bool Flying(glm::vec3& pos) const;

    void OnEnable() override { _instance = this; }
    void OnDisable() override;

    void OnUpdate() override;
    static void RegisterType();

private:
    void NewRun();
    void Build();
    void Place(bool visible, const glm::vec3& pos = glm::vec3(0.0f), float pitch = 0.0f);

    long m_run = -1;
    std::optional<GhostTrack> m_track;
    Ref<Node> m_body;  // the copy, under this component's node
    static inline Ghost* _instance = nullptr;
};
