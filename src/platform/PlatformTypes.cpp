/*
 * Enters the platform's component classes in the type registry through one explicit call each,
 * covering input, animation, sound, rendering, physics, UI and services. It keeps no state of its
 * own and does nothing until it is called. A new class needs both its include and its call here.
 */
#include "platform/PlatformTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/PoseRig.h"
#include "platform/audio/AudioSource.h"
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
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/AdClipMotion.h"
#include "platform/services/RewardedVideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"

void RegisterPlatformTypes() {
    TouchSurface::RegisterType();
    Animator::RegisterType();
    PoseRig::RegisterType();
    AudioSource::RegisterType();
    Camera::RegisterType();
    Light::RegisterType();
    MeshFilter::RegisterType();
    MeshRenderer::RegisterType();
    ParticleEmitter::RegisterType();
    TrailRenderer::RegisterType();
    SpeedLines::RegisterType();
    SkyRenderer::RegisterType();
    SpriteRenderer::RegisterType();
    Canvas::RegisterType();
    UiRect::RegisterType();
    UiGraphic::RegisterType();
    Image::RegisterType();
    TextLabel::RegisterType();
    RigidBody::RegisterType();
    // The general Collider goes in before the box, sphere, capsule and mesh shapes. Keep a new
    // shape below it, in line with this order.
    Collider::RegisterType();
    BoxCollider::RegisterType();
    SphereCollider::RegisterType();
    CapsuleCollider::RegisterType();
    MeshCollider::RegisterType();
    // The same order holds for joints: Joint first, then the hinge and the cone twist.
    Joint::RegisterType();
    HingeJoint::RegisterType();
    ConeTwistJoint::RegisterType();
    // UiControl likewise precedes Button, Toggle and Slider, as UiGraphic precedes Image and
    // TextLabel further up.
    UiControl::RegisterType();
    Button::RegisterType();
    Toggle::RegisterType();
    Slider::RegisterType();
    RewardedVideoPlayer::RegisterType();
    AdClipMotion::RegisterType();
}
