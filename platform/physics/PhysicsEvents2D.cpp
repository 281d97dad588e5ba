/*
 * Completes the contact streams of one object when its component goes, from OnDestroy and from the
 * destructor; Of finds or adds that component.
 */
#include "platform/physics/PhysicsEvents2D.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace Platform {

PhysicsEvents2D::~PhysicsEvents2D() {
    // Covers a component that goes without OnDestroy; otherwise this repeats the completion.
    CompleteAll();
}

PhysicsEvents2D& PhysicsEvents2D::Of(GameObject& gameObject) {
    return *gameObject.GetOrAddComponent<PhysicsEvents2D>();
}

void PhysicsEvents2D::OnDestroy() {
    CompleteAll();
}

void PhysicsEvents2D::CompleteAll() {
    collisionEnter_.OnCompleted();
    collisionStay_.OnCompleted();
    collisionExit_.OnCompleted();
    triggerEnter_.OnCompleted();
    triggerStay_.OnCompleted();
    triggerExit_.OnCompleted();
}

}  // namespace Platform
