#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

class Node;
class Skin;
class TrailRenderer;

// What a skin is told to put on.
using EnableSkinDel = std::function<void(Skin&)>;

// Callbacks that hear which skin to put on. Each belongs to an owner; a
// callback whose owner is gone is skipped and dropped.
class EnableSkinEventList {
public:
    void Add(const Object* owner, EnableSkinDel callback);
    void Remove(const Object* owner);
    bool HasSubscribers() const;
    void Invoke(Skin& skin);

private:
    struct Entry {
        std::weak_ptr<ObjectLife> owner;
        EnableSkinDel callback;
    };
    std::vector<Entry> m_entries;
};

// One skin of the hero. Its node is the skin's model: the direct children are
// the pieces, each named after the bone of the hero's rig it belongs on
// (Body, Head, ArmL, ArmR, LegL, ShinL, LegR, ShinR); at creation each piece
// moves onto its bone, so it follows the pose and the ragdoll, and takes the
// skin's name. Putting a skin on shows its pieces and its extra effect and
// gives every trail of the rig the skin's trail colour (each trail keeps its
// own opacity); taking it off hides them. Every live skin subscribes to
// EnableSkinEvent at creation, so one call puts on exactly one skin.
class Skin : public Component {
public:
    Ref<Node> m_mesh;               // the model shown or hidden (in data: ".", its own node)
    Ref<Node> m_AdditionalEffect;   // an extra effect shown with the skin
    std::string m_CustomShader;     // a shader for the pieces' materials
    Sprite m_UiSkin;                // the skin's picture in the UI
    Ref<Node> m_rig;                // where the bones are; none: the node above the skin
    Color m_trailColor{1.0f};       // trails at the hands, and the body's
    Color m_trailEndColor{1.0f};

    static inline EnableSkinEventList EnableSkinEvent;

    // Tells every subscribed skin to put on `skin`.
    static void EnableSkin(Skin& skin);
    void EnableSkinAction(Skin& skin);
    void ShowSkin(bool show);
    const Sprite& GetSprite() const { return m_UiSkin; }
    Node* GetMesh() const { return m_mesh.Get(); }
    // The custom shader on the material of each of the skin's pieces.
    void EnableShader();
    // The pieces on the rig's bones, in data order.
    const std::vector<Ref<Node>>& Pieces() const { return m_pieces; }

    void OnCreate() override;
    static void RegisterType();

private:
    void Mount();
    void ApplyTrailColours();

    std::vector<Ref<Node>> m_pieces;
    std::vector<Ref<TrailRenderer>> m_trails;
};
