#pragma once
// Physics2DSystem: ties the PhysicsWorld to the application's frame loop and the components.
//
// Install(app) makes the world and the system, registers both in app.Services()
// (Get<PhysicsWorld>(), Get<Physics2DSystem>()) and adds two stage handlers:
// - FixedPhysics: one world step of the fixed delta (none while the time scale is 0). Before
//   the Box2D step, pending colliders and joints are built, field changes applied and
//   transforms moved by code pushed into their bodies; after it, body poses are written back.
// - FixedCallbacks: the queued contacts and joint breaks go to the components
//   (IContactListener2D) of both objects, in queue order (see PhysicsWorld.h).
// Components find the system of Application::Current() (installing it on first use), so a
// test or the program may also install it explicitly first. The system must outlive no
// Application: the application's services own it; components that outlive it let go of it.
// Main thread only.
#include <memory>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace Platform {

class Application;
class Rigidbody2D;
class Collider2D;
class Joint2D;

class Physics2DSystem {
public:
    explicit Physics2DSystem(Application* app);
    ~Physics2DSystem();
    Physics2DSystem(const Physics2DSystem&) = delete;
    Physics2DSystem& operator=(const Physics2DSystem&) = delete;

    // The system of app, made and registered on the first call.
    static Physics2DSystem& Install(Application& app);
    // The current application's system (installed on demand); null without an application.
    static Physics2DSystem* Current();

    PhysicsWorld& World() { return *world_; }
    std::shared_ptr<PhysicsWorld> WorldPtr() const { return world_; }

    // Builds pending colliders and joints and applies the layer of every collider; runs before
    // each step and each query.
    void Flush();
    // One step by hand (the FixedPhysics handler calls this).
    void Step(float dt);
    // Hands the queued events to the components (the FixedCallbacks handler calls this).
    void DeliverContacts();

    Collider2D* ColliderOf(const ColliderProxy* p) const;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Joint2D;

    void Add(Rigidbody2D* rb);
    void Remove(Rigidbody2D* rb);
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    void Add(Joint2D* j);
    void Remove(Joint2D* j);
    void MarkPending(Collider2D* c);
    template <class T>
    static void AddIndexed(std::vector<T*>& v, T* item);
    template <class T>
    static void RemoveIndexed(std::vector<T*>& v, T* item);
    void FlushCollidersAndJoints(bool pullOwnBodies);
    static void PrefetchBody(Rigidbody2D* rb);
    static void PrefetchTransform(Rigidbody2D* rb);
    void PreStep(float dt);
    void PostStep();
    void Dispatch(const ContactEvent& e, ColliderProxy* a, ColliderProxy* b);
    void DispatchSide(const ContactEvent& e, Collider2D* self, Collider2D* other, bool selfIsA);

    Application* app_;
    std::shared_ptr<PhysicsWorld> world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::vector<Collider2D*> pending_;
    float lastInvDt_ = 50.0f;
    int fixedHandler_ = 0;
    int callbackHandler_ = 0;
};

}  // namespace Platform
