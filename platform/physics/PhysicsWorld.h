#pragma once
// The 2D physics world: one Box2D world plus what Box2D does not give us.
//
// - Colliders are ColliderProxy slots owned by the world, one per collider for its whole
//   lifetime; the Box2D fixtures behind a slot come and go (disable, enable, rebuild). Events and
//   queries name slots, never fixtures, so a rebuilt collider keeps its identity.
// - Layers 0..31 and a layer-collision matrix (all pairs collide by default). Changing the
//   matrix refilters every fixture of both layers, so existing contacts end on the next step.
// - Contacts are queued while Box2D steps and handed out later by DeliverContacts(), never from
//   inside a Box2D callback: a handler may destroy bodies, change types or add colliders.
//   Per collider pair: Enter when the first fixture pair starts touching, Exit when the last
//   stops, Stay on every later step in between (collisions and triggers alike). Box2D makes no
//   contact between two non-dynamic bodies; for triggers the world finds those overlaps itself
//   each step (at least one of the two bodies kinematic; static-static pairs never touch).
// - Stays are queued only for pairs where at least one slot `listens`.
// - Order of one step's events: enters and exits in the order Box2D reports them, then the
//   stays in ascending pair order (older slot first). Removing fixtures outside a step (disable,
//   destroy) queues the Exit at once; it is delivered with the next batch.
// - Joints registered with a break force or torque are checked after each step; a joint whose
//   reaction exceeds it is destroyed and a JointBreak event is queued.
// - Queries see triggers. Results with several colliders are ordered by ascending z of the
//   collider (ColliderProxy::z), then by slot id (creation order); raycast results by distance,
//   then slot id.
//
// Not thread-safe: main thread only. A world outlives every pointer it hands out except the
// slots and joints that their owners destroy.
#include <box2d/b2_body.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

class b2Contact;
class b2Fixture;
class b2Joint;
struct b2JointDef;
class b2World;

namespace Platform {

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// One collider's presence in the world. Fields other than the fixtures are set by the owner;
// change layer and trigger through the world so contacts follow.
struct ColliderProxy {
    std::uint32_t id = 0;
    void* owner = nullptr;  // the collider component (opaque to the world)
    int layer = 0;
    bool trigger = false;
    float z = 0;             // depth used to order query results
    bool listens = true;     // false: nobody hears this slot's stays, so none are queued
    b2Body* body = nullptr;  // body the fixtures are on, null while it has none
    std::vector<b2Fixture*> fixtures;
};

// A joint the world watches for breaking.
struct JointProxy {
    std::uint32_t id = 0;
    void* owner = nullptr;
    b2Joint* joint = nullptr;  // null once broken or destroyed with a body
    float breakForce = INFINITY;
    float breakTorque = INFINITY;
};

enum class ContactPhase { Enter, Stay, Exit };

struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    std::uint32_t a = 0, b = 0;  // slot ids, a < b
    int pointCount = 0;          // 0..2 world contact points (collisions only)
    Vector2 points[2];
    Vector2 normal;            // from a towards b
    Vector2 relativeVelocity;  // velocity of b minus velocity of a at the event
};

struct RaycastHitInfo {
    ColliderProxy* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Vector2 gravity = {0.0f, -9.81f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World& World() { return *world_; }
    Vector2 Gravity() const;
    void SetGravity(Vector2 g);
    int velocityIterations = 8;
    int positionIterations = 3;

    // A static body at the origin, for joints that connect to the world.
    b2Body* GroundBody();

    // Bodies. DestroyBody removes the fixtures of every slot on it first (queuing their exits)
    // and drops joints attached to it.
    b2Body* CreateBody(const b2BodyDef& def);
    void DestroyBody(b2Body* body);
    // Box2D keeps contacts between non-dynamic bodies out; call after SetType so trigger
    // overlaps are found for the new type.
    void SetBodyType(b2Body* body, b2BodyType type);

    // Collider slots.
    ColliderProxy* CreateCollider(void* owner, int layer = 0, bool trigger = false);
    // Ends the slot's contacts (exits queued), destroys its fixtures and frees it.
    void DestroyCollider(ColliderProxy* proxy);
    // Replaces the slot's fixtures with new ones on body built from the shapes (Box2D copies
    // them); the defs' userData, isSensor and filter are set by the world.
    void SetFixtures(ColliderProxy* proxy, b2Body* body, const std::vector<const b2Shape*>& shapes,
                     float friction, float restitution, float density = 1.0f);
    void ClearFixtures(ColliderProxy* proxy);
    void SetColliderLayer(ColliderProxy* proxy, int layer);
    void SetFriction(ColliderProxy* proxy, float friction, float restitution);
    ColliderProxy* FindCollider(std::uint32_t id) const;
    static ColliderProxy* ProxyOf(b2Fixture* f);

    // Joints. The world owns the Box2D joint made from def.
    JointProxy* CreateJoint(void* owner, const b2JointDef& def);
    void DestroyJoint(JointProxy* proxy);
    // Rebuilds the Box2D joint of an existing slot (after anchors or bodies changed).
    void ReplaceJoint(JointProxy* proxy, const b2JointDef& def);
    void RemoveJointFromWorld(JointProxy* proxy);

    // Layer-collision matrix. Out-of-range layers throw OutOfRangeError.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    std::uint32_t GetLayerCollisionMask(int layer) const;
    bool LayersCollide(int a, int b) const { return (masks_[a] >> b) & 1u; }

    // Runs before and after each Box2D step (transform sync, moves, write-back).
    std::function<void(float)> preStep;
    std::function<void(float)> postStep;

    // One fixed step: preStep, Box2D step, trigger overlaps, stays, joint breaks, postStep.
    // A step of 0 or less does nothing.
    void Step(float dt);
    int StepCount() const { return stepCount_; }

    // Hands out the queued events in order. A slot destroyed before its event comes up is given
    // as null (enter and stay events with a missing side are dropped, exits still come). Events
    // queued by the handlers are handed out in the same call, up to a few rounds.
    using ContactSink = std::function<void(const ContactEvent&, ColliderProxy*, ColliderProxy*)>;
    using JointBreakSink = std::function<void(JointProxy*, float force)>;
    void DeliverContacts(const ContactSink& contacts, const JointBreakSink& breaks = {});
    std::size_t PendingEvents() const { return queue_.size() + breaks_.size(); }

    // Queries (triggers included). Masks are layer bit sets.
    ColliderProxy* OverlapPoint(Vector2 p, std::uint32_t mask = kAllLayers);
    std::vector<ColliderProxy*> OverlapPointAll(Vector2 p, std::uint32_t mask = kAllLayers);
    ColliderProxy* OverlapCircle(Vector2 c, float radius, std::uint32_t mask = kAllLayers);
    std::vector<ColliderProxy*> OverlapCircleAll(Vector2 c, float radius,
                                                 std::uint32_t mask = kAllLayers);
    // A ray from origin along direction for distance (infinite when not finite). A collider
    // the origin lies in is hit at distance 0 with the normal against the ray. A zero direction
    // or distance is a point query at the origin.
    std::vector<RaycastHitInfo> RaycastAll(Vector2 origin, Vector2 direction,
                                           float distance = INFINITY,
                                           std::uint32_t mask = kAllLayers);
    bool Raycast(Vector2 origin, Vector2 direction, RaycastHitInfo& hit, float distance = INFINITY,
                 std::uint32_t mask = kAllLayers);

    // Pairs of slots touching now (after the last step), ascending.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> TouchingPairs() const;

private:
    class Listener;
    // A pair lives only while both slots have fixtures, so the pointers stay valid.
    struct PairState {
        std::uint64_t key = 0;
        ColliderProxy* a = nullptr;
        ColliderProxy* b = nullptr;
        int touching = 0;
        bool trigger = false;
        int enteredStep = -1;
    };
    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
        return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
    }
    // The pair of key in the table ordered by key, or where it would go.
    std::vector<PairState>::iterator PairAt(std::uint64_t key);
    std::vector<std::unique_ptr<JointProxy>>::iterator JointAt(std::uint32_t id);
    void Begin(ColliderProxy* a, ColliderProxy* b, b2Contact* contact);
    void End(ColliderProxy* a, ColliderProxy* b);
    void EndManualPairs(ColliderProxy* proxy);
    void FindTriggerOverlaps();
    void QueueStays();
    void CheckJointBreaks(float invDt);
    void FillContact(ContactEvent& e, ColliderProxy* a, ColliderProxy* b, b2Contact* c) const;
    b2Contact* FindTouchingContact(ColliderProxy* a, ColliderProxy* b) const;
    void SortByDepth(std::vector<ColliderProxy*>& v) const;
    static void CheckLayer(int layer);

    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::uint32_t masks_[kPhysicsLayerCount];
    std::uint32_t nextId_ = 1;
    std::unordered_map<std::uint32_t, std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<JointProxy>> joints_;  // ascending id (creation order)
    std::set<std::uint32_t> triggerSlots_;             // slots with trigger fixtures
    std::vector<PairState> pairs_;                     // touching collider pairs, ascending key
    std::set<std::uint64_t> manualPairs_;              // non-dynamic trigger overlaps we found
    std::vector<ContactEvent> queue_;
    std::vector<std::pair<std::uint32_t, float>> breaks_;
    int stepCount_ = 0;
    bool stepping_ = false;
};

}  // namespace Platform
