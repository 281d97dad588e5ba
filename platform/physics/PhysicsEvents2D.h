#pragma once
// PhysicsEvents2D: the contact callbacks of one object as observable streams, so a component
// can watch the contacts of another object:
//     PhysicsEvents2D::Of(*other).OnCollisionEnter().Subscribe([](const Collision2D& c) {...});
// Of() adds the component when the object has none. The streams carry what the
// IContactListener2D callbacks carry, at the same time (FixedCallbacks stage); pointers in a
// value are valid during the callback only. The streams complete when the component (or its
// object) is destroyed; dispose the subscription to stop earlier.
#include "platform/engine/Component.h"
#include "platform/physics/Physics2DTypes.h"
#include "platform/reactive/Subject.h"

namespace Platform {

class PhysicsEvents2D : public Component, public IContactListener2D {
public:
    PhysicsEvents2D() = default;
    PhysicsEvents2D(const PhysicsEvents2D& other) : Component(other) {}
    ~PhysicsEvents2D() override;

    static PhysicsEvents2D& Of(GameObject& gameObject);

    const Subject<Collision2D>& OnCollisionEnter() const { return collisionEnter_; }
    const Subject<Collision2D>& OnCollisionStay() const { return collisionStay_; }
    const Subject<Collision2D>& OnCollisionExit() const { return collisionExit_; }
    const Subject<Collider2D*>& OnTriggerEnter() const { return triggerEnter_; }
    const Subject<Collider2D*>& OnTriggerStay() const { return triggerStay_; }
    const Subject<Collider2D*>& OnTriggerExit() const { return triggerExit_; }

    void OnCollisionEnter2D(const Collision2D& c) override { collisionEnter_.OnNext(c); }
    void OnCollisionStay2D(const Collision2D& c) override { collisionStay_.OnNext(c); }
    void OnCollisionExit2D(const Collision2D& c) override { collisionExit_.OnNext(c); }
    void OnTriggerEnter2D(Collider2D* other) override { triggerEnter_.OnNext(other); }
    void OnTriggerStay2D(Collider2D* other) override { triggerStay_.OnNext(other); }
    void OnTriggerExit2D(Collider2D* other) override { triggerExit_.OnNext(other); }

protected:
    void OnDestroy() override;

private:
    void CompleteAll();

    Subject<Collision2D> collisionEnter_, collisionStay_, collisionExit_;
    Subject<Collider2D*> triggerEnter_, triggerStay_, triggerExit_;
};

}  // namespace Platform
