#include "platform/PlatformTypes.h"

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

void RegisterPlatformTypes() {
    TouchSurface::RegisterType();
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
