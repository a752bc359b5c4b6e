/*
 * Binds four settings as scene fields; velocity and angular_velocity are not bound, so they are
 * set in code.
 */
#include "engine/ui/rigid_body.h"

#include "engine/reflect/class_binder.h"

namespace engine {

void RigidBody::bind(ClassBinder<RigidBody>& b) {
    b.field("useGravity", &RigidBody::use_gravity)
        .field("isKinematic", &RigidBody::is_kinematic)
        .field("angularDrag", &RigidBody::angular_drag)
        .field("constraints", &RigidBody::constraints);
}

}  // namespace engine
