#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

class Node;

// One stage object: its finish object, its sky colours and music, and the
// box around its ground and landing platforms, outside which no run goes on.
//
// A stage whose objects live in a prefab file of their own (`m_content`)
// holds them only while it is in play: enabling it builds them from the file
// (with the finish, the sky and the music that file's Level names), and
// letting go of them leaves the file's name and what its objects' KeptState
// hands over (where a moving platform was on its way). Built afresh and
// given that back, a stage is as it was, since the rest is what enabling a
// stage restores anyway. A stage without `m_content` keeps its objects under
// it as any node does.
class Level : public Component {
public:
    Ref<Node> m_finishPoint;
    Gradient m_gradient;
    std::string m_music;    // the loop played while it is the stage (a clip name); "": what was playing goes on
    std::string m_content;  // prefab file of the stage's objects, or empty

    void EnableLevel(bool isEnable);
    Node* GetFinishPoint() const { return m_finishPoint.Get(); }
    // The world box around the colliders of the stage's "Ground" and
    // "PlatformCollider" layers; false while none is in the world.
    bool GroundBounds(glm::vec3& min, glm::vec3& max);

    // Whether its objects are there now (always, without `m_content`).
    bool HasContent() const { return m_content.empty() || m_built; }
    // Builds the objects from `m_content` if they are not there; a file that
    // does not load throws DataError.
    void BuildContent();
    // Lets go of the objects built from `m_content` (at the end of the frame);
    // nothing without it, or while the stage is active.
    void ReleaseContent();

    void OnEnable() override;
    static void RegisterType();

private:
    void KeepStates();
    void RestoreStates();
    bool m_built = false;
    std::map<std::string, nlohmann::json> m_kept;  // by node path under the stage and component index
    bool m_haveBounds = false;  // measured since the stage was last enabled
    glm::vec3 m_boundsMin{0.0f};
    std::vector<Collider*> m_boundsColliders;  // kept: the next measure of the stage allocates nothing
    glm::vec3 m_boundsMax{0.0f};
};
