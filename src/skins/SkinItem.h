#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Node.h"

// One skin of the catalogue: its model (a node carrying a Skin) and the
// crystals that unlock it.
struct SkinItem {
    Ref<Node> _model;
    int _price = 0;
};
