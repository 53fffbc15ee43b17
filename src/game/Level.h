#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/math/Color.h"
#include "platform/physics/MeshShapeCache.h"
#include "platform/scene/Component.h"

class Node;
class PrefabPrep;

// One stage object: its finish object, its sky colours and music, its
// crystals, and the box around its ground and landing platforms, outside
// which no run goes on. A level pays the crystals of its last stage only, so
// a stage shows its crystals only while it is one (as its finish shows the
// landing platform): past the end of the row play wraps around and the same
// stage object may stand at another place in its level.
//
// A stage whose objects live in a prefab file of their own (`m_content`)
// holds them only while it is in play: enabling it builds them from the file
// (with the finish, the crystals, the sky and the music that file's Level
// names), and letting go of them leaves the file's name and what its objects'
// KeptState hands over (where a moving platform was on its way). Built afresh
// and given that back, a stage is as it was, since the rest is what enabling
// a stage restores anyway. A stage without `m_content` keeps its objects
// under it as any node does.
class Level : public Component {
public:
    Ref<Node> m_finishPoint;
    Ref<Node> m_crystals;  // the group of the stage's crystals
    Gradient m_gradient;
    std::string m_music;    // the loop played while it is the stage (a clip name); "": what was playing goes on
    std::string m_content;  // prefab file of the stage's objects, or empty

    void EnableLevel(bool isEnable);
    void ShowCrystals(bool show);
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
    // Starts preparing the objects' build ahead; nothing while they are
    // there or being prepared, or without `m_content`.
    void Prepare();
    // Lets go of what was prepared and not built.
    void DropPrepared();
    bool Preparing() const { return m_prep != nullptr; }
    bool PreparedReady() const;

    Level();
    ~Level() override;

    void OnEnable() override;
    static void RegisterType();

private:
    void KeepStates();
    void RestoreStates();
    bool m_built = false;
    std::unique_ptr<PrefabPrep> m_prep;
    std::vector<std::shared_ptr<MeshShapeCache::Triangles>> m_trees;  // what the built objects stand on, kept while they live
    std::map<std::string, nlohmann::json> m_kept;  // by node path under the stage and component index
    bool m_haveBounds = false;  // measured since the stage was last enabled
    glm::vec3 m_boundsMin{0.0f};
    std::vector<Collider*> m_boundsColliders;  // kept: the next measure of the stage allocates nothing
    glm::vec3 m_boundsMax{0.0f};
};
