#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class Node;

// One checkpoint icon of the HUD with three looks: empty (the base picture
// alone), in progress and complete.
class UiCheckPoint : public Component {
public:
    Ref<Node> imgEmpty;  // the base picture, never switched
    Ref<Node> imgInProgress;
    Ref<Node> imgComlete;

    void SetCompete();
    void SetInProgress();
    void SetEmpty();

    static void RegisterType();

private:
    void Look(bool inProgress, bool complete);
};
