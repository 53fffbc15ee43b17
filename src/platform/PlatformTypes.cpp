#include "platform/PlatformTypes.h"

#include "platform/anim/Animator.h"
#include "platform/input/TouchSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGraphic.h"

void RegisterPlatformTypes() {
    TouchSurface::RegisterType();
    Animator::RegisterType();
    SkyRenderer::RegisterType();
    SpriteRenderer::RegisterType();
    UiGraphic::RegisterType();
    Image::RegisterType();
    TextLabel::RegisterType();
    RigidBody::RegisterType();
    Collider::RegisterType();
    BoxCollider::RegisterType();
    SphereCollider::RegisterType();
    CapsuleCollider::RegisterType();
    MeshCollider::RegisterType();
    Joint::RegisterType();
    HingeJoint::RegisterType();
    ConeTwistJoint::RegisterType();
}
