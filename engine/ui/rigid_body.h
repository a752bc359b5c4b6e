#pragma once
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"

namespace engine {

// The freeze bits of a rigid body's constraints.
enum RigidBodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// A body's physical settings and motion as the game sets them. The engine
// simulates no physics: the values are held for whoever reads them.
class RigidBody : public Component {
public:
    bool use_gravity = true;
    bool is_kinematic = false;
    float angular_drag = 0.05f;
    int constraints = FreezeNone;
    Vec3 velocity;
    Vec3 angular_velocity;

    // Scene fields: "useGravity", "isKinematic", "angularDrag", "constraints".
    static void bind(ClassBinder<RigidBody>& b);
};

}  // namespace engine
