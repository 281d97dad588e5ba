/*
 * Wraps a Box2D world behind slots: collider and joint proxies with ids, which Box2D fixtures and
 * joints point back to through their user data. During a step Box2D's contact callbacks are
 * counted per collider pair, and enter, stay and exit events are queued by id, together with joint
 * breaks. DeliverContacts later empties the queues outside the step, looking up each id again, so
 * handlers may destroy what an event names. Point, circle and ray queries run on the same world
 * and answer with proxies instead of fixtures.
 */
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>

#include "platform/core/Errors.h"

namespace Platform {

// The pointer is the one SetFixtures stored. It is null for a fixture made directly on a body, so
// callers check it. It stays valid because a proxy's fixtures are destroyed before the proxy is.
ColliderProxy* PhysicsWorld::ProxyOf(b2Fixture* f) {
    return reinterpret_cast<ColliderProxy*>(f->GetUserData().pointer);
}

namespace {

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Lets a lambda serve as Box2D's query callback; returning true goes on to the next fixture, false
// ends the query.
template <class F>
struct QueryFn : b2QueryCallback {
    explicit QueryFn(F f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return fn(fixture); }
    F fn;
};

template <class F>
struct RayFn : b2RayCastCallback {
    explicit RayFn(F f) : fn(std::move(f)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        return fn(fixture, point, normal, fraction);
    }
    F fn;
};

// Bit n of the mask admits layer n: with mask 8 (binary 1000), layer 3 gives 1 and layer 2 gives
// 0. The shift relies on CheckLayer having kept the layer within 0 to 31.
bool InMask(const ColliderProxy* p, std::uint32_t mask) {
    return (mask >> p->layer) & 1u;
}

}  // namespace

// The one object Box2D calls back: it filters pairs by layer, passes contact starts and ends on to
// the pair counting, and clears slots whose Box2D object is about to be freed.
class PhysicsWorld::Listener : public b2ContactListener,
                               public b2ContactFilter,
                               public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        ColliderProxy* pa = ProxyOf(a);
        ColliderProxy* pb = ProxyOf(b);
        // A fixture without a slot collides with everything. This override replaces Box2D's
        // default filter, so category and mask bits set on a fixture have no effect.
        if (!pa || !pb) return true;
        return w_.LayersCollide(pa->layer, pb->layer);
    }
    void BeginContact(b2Contact* c) override {
        ColliderProxy* pa = ProxyOf(c->GetFixtureA());
        ColliderProxy* pb = ProxyOf(c->GetFixtureB());
        // Contacts without two different slots are dropped here, so they cause no events although
        // Box2D still resolves them.
        if (pa && pb && pa != pb) w_.Begin(pa, pb, c);
    }
    void EndContact(b2Contact* c) override {
        ColliderProxy* pa = ProxyOf(c->GetFixtureA());
        ColliderProxy* pb = ProxyOf(c->GetFixtureB());
        if (pa && pb && pa != pb) w_.End(pa, pb);
    }
    // Box2D calls this when destroying a body takes its joints along. Without the reset,
    // RemoveJointFromWorld would later destroy a joint that is already freed.
    void SayGoodbye(b2Joint* joint) override {
        if (auto* p = reinterpret_cast<JointProxy*>(joint->GetUserData().pointer)) {
            p->joint = nullptr;
        }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        // Only reached when a body is destroyed behind the world's back.
        if (ColliderProxy* p = ProxyOf(fixture)) {
            std::erase(p->fixtures, fixture);
            if (p->fixtures.empty()) p->body = nullptr;
        }
    }

private:
    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Vector2 gravity)
    : listener_(std::make_unique<Listener>(*this)),
      world_(std::make_unique<b2World>(ToB2(gravity))) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetDestructionListener(listener_.get());
    // All layers collide with each other until IgnoreLayerCollision clears bits.
    std::fill(std::begin(masks_), std::end(masks_), kAllLayers);
}

PhysicsWorld::~PhysicsWorld() {
    // Box2D frees its objects without calling the listener; slots just go.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    // Box2D still holds the listener as its contact filter, so the world goes here, while
    // listener_ is alive.
    world_.reset();
}

Vector2 PhysicsWorld::Gravity() const {
    return FromB2(world_->GetGravity());
}
void PhysicsWorld::SetGravity(Vector2 g) {
    world_->SetGravity(ToB2(g));
}

// Made on first use: a default b2BodyDef gives a static body at the origin. Later calls return the
// same one until DestroyBody is given it.
b2Body* PhysicsWorld::GroundBody() {
    if (!ground_) {
        b2BodyDef def;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

b2Body* PhysicsWorld::CreateBody(const b2BodyDef& def) {
    // Box2D refuses changes while it solves a step; throwing turns that into an error the caller
    // can see.
    if (world_->IsLocked()) throw InvalidOperationError("The physics world is stepping.");
    return world_->CreateBody(&def);
}

void PhysicsWorld::DestroyBody(b2Body* body) {
    if (!body) return;
    if (world_->IsLocked()) throw InvalidOperationError("The physics world is stepping.");
    // The slots are collected first, because ClearFixtures removes entries from the fixture list
    // walked here. A slot with several fixtures on the body is listed once.
    std::vector<ColliderProxy*> owners;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        ColliderProxy* p = ProxyOf(f);
        if (p && std::find(owners.begin(), owners.end(), p) == owners.end()) owners.push_back(p);
    }
    // Clearing through the slots ends their pairs and queues the exits while the body still
    // exists, and leaves the slots empty but usable for another body.
    for (ColliderProxy* p : owners) ClearFixtures(p);
    if (body == ground_) ground_ = nullptr;
    world_->DestroyBody(body);
}

void PhysicsWorld::SetBodyType(b2Body* body, b2BodyType type) {
    // A real change makes Box2D drop the body's contacts, so touching pairs queue an exit and
    // enter again if a later step finds them touching.
    if (body && body->GetType() != type) body->SetType(type);
}

// Makes a slot without fixtures; it takes no part in the simulation until SetFixtures. The layer
// is checked before anything is made, and the returned pointer stays good until DestroyCollider
// because the map owns the slot through a unique_ptr.
ColliderProxy* PhysicsWorld::CreateCollider(void* owner, int layer, bool trigger) {
    CheckLayer(layer);
    auto p = std::make_unique<ColliderProxy>();
    p->id = nextId_++;
    p->owner = owner;
    p->layer = layer;
    p->trigger = trigger;
    ColliderProxy* raw = p.get();
    colliders_.emplace(raw->id, std::move(p));
    return raw;
}

void PhysicsWorld::DestroyCollider(ColliderProxy* proxy) {
    if (!proxy) return;
    // Must come before the erase: ending contacts reads the slot. The queued exits hold ids, so
    // they outlive it and reach the other side with a null for this one.
    ClearFixtures(proxy);
    triggerSlots_.erase(proxy->id);
    colliders_.erase(proxy->id);
}

// Rebuilds the slot from scratch. The old fixtures go even when body is null or shapes is empty,
// which leaves the slot out of the world. The trigger flag is read here, so changing it on a slot
// needs another call. Box2D clones each shape, so the shapes need to live just for the call.
void PhysicsWorld::SetFixtures(ColliderProxy* proxy, b2Body* body,
                               const std::vector<const b2Shape*>& shapes, float friction,
                               float restitution, float density) {
    ClearFixtures(proxy);
    if (!body || shapes.empty()) return;
    b2FixtureDef def;
    def.friction = friction;
    def.restitution = restitution;
    def.density = density;
    def.isSensor = proxy->trigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(proxy);
    for (const b2Shape* s : shapes) {
        def.shape = s;
        proxy->fixtures.push_back(body->CreateFixture(&def));
    }
    proxy->body = body;
    if (proxy->trigger) {
        // FindTriggerOverlaps starts from this set, which spares it a walk over all colliders.
        triggerSlots_.insert(proxy->id);
    } else {
        triggerSlots_.erase(proxy->id);
    }
}

void PhysicsWorld::ClearFixtures(ColliderProxy* proxy) {
    if (!proxy || proxy->fixtures.empty()) return;
    if (world_->IsLocked()) throw InvalidOperationError("The physics world is stepping.");
    // Pairs found by FindTriggerOverlaps have no Box2D contact, so destroying fixtures would not
    // end them.
    EndManualPairs(proxy);
    // DestroyFixture reports EndContact for touching contacts, which queues the exits.
    std::vector<b2Fixture*> fixtures;
    // The list is emptied before the first fixture goes, while body is reset after the last one:
    // DestroyFixture needs it, and so does the velocity in the queued exits.
    fixtures.swap(proxy->fixtures);
    for (b2Fixture* f : fixtures) proxy->body->DestroyFixture(f);
    proxy->body = nullptr;
}

void PhysicsWorld::SetColliderLayer(ColliderProxy* proxy, int layer) {
    CheckLayer(layer);
    if (proxy->layer == layer) return;
    proxy->layer = layer;
    // Refilter makes Box2D ask ShouldCollide again at the next step, so the fixtures can stay as
    // they are.
    for (b2Fixture* f : proxy->fixtures) f->Refilter();
}

void PhysicsWorld::SetFriction(ColliderProxy* proxy, float friction, float restitution) {
    for (b2Fixture* f : proxy->fixtures) {
        f->SetFriction(friction);
        f->SetRestitution(restitution);
    }
    // Existing contacts mix the values once; reset them so the change shows now.
    if (!proxy->body) return;
    // A body may carry several colliders, so contacts belonging to its other slots are skipped.
    for (b2ContactEdge* ce = proxy->body->GetContactList(); ce; ce = ce->next) {
        b2Contact* c = ce->contact;
        if (ProxyOf(c->GetFixtureA()) == proxy || ProxyOf(c->GetFixtureB()) == proxy) {
            c->ResetFriction();
            c->ResetRestitution();
        }
    }
}

// Returns null for an id that is gone. Ids are handed out by counting up, so holders of an id use
// this to learn whether its collider still exists.
ColliderProxy* PhysicsWorld::FindCollider(std::uint32_t id) const {
    auto it = colliders_.find(id);
    return it == colliders_.end() ? nullptr : it->second.get();
}

JointProxy* PhysicsWorld::CreateJoint(void* owner, const b2JointDef& def) {
    auto p = std::make_unique<JointProxy>();
    p->id = nextId_++;
    p->owner = owner;
    JointProxy* raw = p.get();
    joints_.push_back(std::move(p));  // ids only grow, so the list stays ordered
    ReplaceJoint(raw, def);
    return raw;
}

// The slot and its id survive the exchange, so the owner's pointer stays valid. Any user data in
// def is overwritten, since the break and destruction paths find the slot through it.
void PhysicsWorld::ReplaceJoint(JointProxy* proxy, const b2JointDef& def) {
    RemoveJointFromWorld(proxy);
    proxy->joint = world_->CreateJoint(&def);
    proxy->joint->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(proxy);
}

void PhysicsWorld::RemoveJointFromWorld(JointProxy* proxy) {
    if (!proxy || !proxy->joint) return;
    if (world_->IsLocked()) throw InvalidOperationError("The physics world is stepping.");
    world_->DestroyJoint(proxy->joint);
    // DestroyJoint does not call SayGoodbye, so the slot is reset by hand.
    proxy->joint = nullptr;
}

void PhysicsWorld::DestroyJoint(JointProxy* proxy) {
    if (!proxy) return;
    RemoveJointFromWorld(proxy);
    auto it = JointAt(proxy->id);
    // JointAt gives the first id not below the one asked for, which may belong to a later joint;
    // hence the comparison.
    if (it != joints_.end() && (*it)->id == proxy->id) joints_.erase(it);
}

// Layers index masks_ and serve as shift counts in 32-bit masks, so a value outside the range must
// not get past here.
void PhysicsWorld::CheckLayer(int layer) {
    if (layer < 0 || layer >= kPhysicsLayerCount) {
        throw OutOfRangeError("Layer number " + std::to_string(layer) +
                              " is out of range (0 to 31).");
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a);
    CheckLayer(b);
    // Besides saving work, this keeps an unchanged setting from refiltering contacts.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    // Both directions are changed together to keep the table symmetric. Ignoring layers 2 and 5
    // clears bit 5 (value 32) in masks_[2] and bit 2 (value 4) in masks_[5]. With a equal to b,
    // both lines touch the same bit.
    if (ignore) {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    } else {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    }
    // Existing contacts of both layers are filtered again on the next step.
    for (auto& [id, p] : colliders_) {
        if (p->layer != a && p->layer != b) continue;
        for (b2Fixture* f : p->fixtures) f->Refilter();
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return !LayersCollide(a, b);
}

std::uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    CheckLayer(layer);
    return masks_[layer];
}

// Fills the parts of an event that do not depend on its phase. The collider with the lower id
// becomes e.a, whatever order Box2D or the caller used. The caller sets e.trigger beforehand,
// since it decides whether points are read; triggers and exits carry none.
void PhysicsWorld::FillContact(ContactEvent& e, ColliderProxy* a, ColliderProxy* b,
                               b2Contact* c) const {
    ColliderProxy* first = a->id < b->id ? a : b;
    ColliderProxy* second = first == a ? b : a;
    e.a = first->id;
    e.b = second->id;
    if (first->body && second->body) {
        // Velocity of b minus that of a: with a moving at (1, 0) and b at (-2, 0) it is (-3, 0).
        // Spin is not included.
        e.relativeVelocity =
            FromB2(second->body->GetLinearVelocity()) - FromB2(first->body->GetLinearVelocity());
    }
    if (!c || e.trigger) return;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    e.pointCount = c->GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount; ++i) e.points[i] = FromB2(wm.points[i]);
    e.normal = FromB2(wm.normal);
    // Box2D's normal points from fixture A to fixture B. Turning it when the lower id is not
    // fixture A makes it run from e.a to e.b.
    if (ProxyOf(c->GetFixtureA()) != first) e.normal = -e.normal;
}

// Binary search in pairs_, which is sorted by key. For a missing key the result is the place to
// insert it, so callers compare the key before using the entry.
std::vector<PhysicsWorld::PairState>::iterator PhysicsWorld::PairAt(std::uint64_t key) {
    return std::lower_bound(pairs_.begin(), pairs_.end(), key,
                            [](const PairState& p, std::uint64_t k) { return p.key < k; });
}

std::vector<std::unique_ptr<JointProxy>>::iterator PhysicsWorld::JointAt(std::uint32_t id) {
    return std::lower_bound(
        joints_.begin(), joints_.end(), id,
        [](const std::unique_ptr<JointProxy>& j, std::uint32_t k) { return j->id < k; });
}

// Counts one more contact between two colliders and queues an enter for the first. A collider with
// two fixtures resting on a floor causes two calls: touching goes from 0 to 1 with an event, then
// from 1 to 2 without.
void PhysicsWorld::Begin(ColliderProxy* a, ColliderProxy* b, b2Contact* contact) {
    std::uint64_t key = Key(a->id, b->id);
    auto it = PairAt(key);
    if (it == pairs_.end() || it->key != key) {
        // Inserting at the position found keeps pairs_ sorted for PairAt and gives stays a steady
        // order.
        it = pairs_.insert(it, PairState{});
        it->key = key;
    }
    PairState& st = *it;
    if (st.touching++ > 0) return;
    st.a = a->id < b->id ? a : b;
    st.b = st.a == a ? b : a;
    st.trigger = a->trigger || b->trigger;
    // QueueStays compares this with the current step, so a pair does not get an enter and a stay
    // in one step.
    st.enteredStep = stepCount_;
    ContactEvent e;
    e.phase = ContactPhase::Enter;
    e.trigger = st.trigger;
    FillContact(e, a, b, contact);
    queue_.push_back(e);
}

void PhysicsWorld::End(ColliderProxy* a, ColliderProxy* b) {
    std::uint64_t key = Key(a->id, b->id);
    auto it = PairAt(key);
    if (it == pairs_.end() || it->key != key) return;
    // The mirror of Begin: with two contacts, the first end leaves 1 and returns, and the second
    // reaches 0 and queues the exit.
    if (--it->touching > 0) return;
    ContactEvent e;
    e.phase = ContactPhase::Exit;
    // Read before the erase, which invalidates the iterator.
    e.trigger = it->trigger;
    pairs_.erase(it);
    FillContact(e, a, b, nullptr);
    queue_.push_back(e);
}

void PhysicsWorld::EndManualPairs(ColliderProxy* proxy) {
    for (auto it = manualPairs_.begin(); it != manualPairs_.end();) {
        // A key holds one id in its upper 32 bits and the other in its lower 32.
        std::uint32_t lo = std::uint32_t(*it >> 32), hi = std::uint32_t(*it);
        if (lo != proxy->id && hi != proxy->id) {
            ++it;
            continue;
        }
        ColliderProxy* other = FindCollider(lo == proxy->id ? hi : lo);
        // Erased before End is called, so the next FindTriggerOverlaps neither reports a second
        // exit nor mistakes the pair for one still known.
        it = manualPairs_.erase(it);
        if (other) End(proxy, other);
    }
}

// Box2D makes no contact between two bodies when neither is dynamic, so a kinematic trigger would
// miss kinematic or static colliders. This tests such pairs itself after each step and feeds the
// differences from the last step into Begin and End.
void PhysicsWorld::FindTriggerOverlaps() {
    std::vector<std::uint64_t> found;
    for (std::uint32_t id : triggerSlots_) {
        ColliderProxy* p = FindCollider(id);
        // Dynamic bodies are left to Box2D's own contacts; handling them here too would count a
        // pair twice. A slot whose fixtures were cleared may still be in the set and has no body.
        if (!p || !p->body || p->body->GetType() == b2_dynamicBody || !p->body->IsEnabled()) {
            continue;
        }
        b2Body* pb = p->body;
        for (b2Fixture* f : p->fixtures) {
            const b2Shape* fs = f->GetShape();
            for (int child = 0; child < fs->GetChildCount(); ++child) {
                QueryFn q([&](b2Fixture* g) {
                    ColliderProxy* o = ProxyOf(g);
                    b2Body* gb = g->GetBody();
                    if (!o || o == p || gb == pb || gb->GetType() == b2_dynamicBody) return true;
                    // Two static bodies are skipped, but a static trigger against a kinematic body
                    // counts.
                    if (gb->GetType() == b2_staticBody && pb->GetType() == b2_staticBody) {
                        return true;
                    }
                    if (!LayersCollide(p->layer, o->layer)) return true;
                    const b2Shape* gs = g->GetShape();
                    for (int gc = 0; gc < gs->GetChildCount(); ++gc) {
                        // QueryAABB just compares bounding boxes; this tests the actual shapes at
                        // their current poses.
                        if (b2TestOverlap(fs, child, gs, gc, pb->GetTransform(),
                                          gb->GetTransform())) {
                            found.push_back(Key(p->id, o->id));
                            break;
                        }
                    }
                    return true;
                });
                world_->QueryAABB(&q, f->GetAABB(child));
            }
        }
    }
    // Two triggers find each other from both sides, and several fixtures can repeat a pair, so
    // duplicates are removed. The sorted order is also what set_difference requires of both
    // ranges.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // Ended pairs first, so an exit and a new enter of one step keep that order.
    std::vector<std::uint64_t> ended;
    // Keeps what was known before but not found now: known {1, 2, 3} and found {2, 3, 4} give
    // ended {1}, and the insert below accepts 4 alone as new.
    std::set_difference(manualPairs_.begin(), manualPairs_.end(), found.begin(), found.end(),
                        std::back_inserter(ended));
    for (std::uint64_t k : ended) {
        manualPairs_.erase(k);
        ColliderProxy* a = FindCollider(std::uint32_t(k >> 32));
        ColliderProxy* b = FindCollider(std::uint32_t(k));
        if (a && b) End(a, b);
    }
    for (std::uint64_t k : found) {
        if (!manualPairs_.insert(k).second) continue;
        ColliderProxy* a = FindCollider(std::uint32_t(k >> 32));
        ColliderProxy* b = FindCollider(std::uint32_t(k));
        if (a && b) Begin(a, b, nullptr);
    }
}

// Gives the first touching contact of the two colliders. When several fixtures touch, a stay event
// thus carries the points of one contact.
b2Contact* PhysicsWorld::FindTouchingContact(ColliderProxy* a, ColliderProxy* b) const {
    if (!a->body) return nullptr;
    for (b2ContactEdge* ce = a->body->GetContactList(); ce; ce = ce->next) {
        b2Contact* c = ce->contact;
        if (!c->IsTouching()) continue;
        ColliderProxy* x = ProxyOf(c->GetFixtureA());
        ColliderProxy* y = ProxyOf(c->GetFixtureB());
        if ((x == a && y == b) || (x == b && y == a)) return c;
    }
    return nullptr;
}

// Queues a stay for each pair that was touching before this step. Enters and exits are queued
// regardless of listeners, but stays would recur every step, so pairs in which neither side
// listens are left out.
void PhysicsWorld::QueueStays() {
    for (const PairState& st : pairs_) {
        if (st.touching <= 0 || st.enteredStep == stepCount_) continue;
        ColliderProxy* a = st.a;
        ColliderProxy* b = st.b;
        if (!a->listens && !b->listens) continue;
        ContactEvent e;
        e.phase = ContactPhase::Stay;
        e.trigger = st.trigger;
        FillContact(e, a, b, st.trigger ? nullptr : FindTouchingContact(a, b));
        queue_.push_back(e);
    }
}

void PhysicsWorld::CheckJointBreaks(float invDt) {
    for (const auto& j : joints_) {
        // With both limits infinite the joint cannot break, so its forces are not computed. With
        // one finite limit, the comparison against the infinite one is simply false.
        if (!j->joint || (std::isinf(j->breakForce) && std::isinf(j->breakTorque))) continue;
        // Box2D keeps impulses; multiplying by 1/dt gives a force. An impulse of 2 over a step of
        // 0.02 is a force of 100.
        float force = j->joint->GetReactionForce(invDt).Length();
        float torque = std::fabs(j->joint->GetReactionTorque(invDt));
        if (force > j->breakForce || torque > j->breakTorque) {
            world_->DestroyJoint(j->joint);
            // The slot stays in joints_ without a joint, so DeliverContacts can still find it by
            // id and tell its owner.
            j->joint = nullptr;
            breaks_.emplace_back(j->id, force);
        }
    }
}

void PhysicsWorld::Step(float dt) {
    // Written this way round so that NaN is rejected along with zero and negative values.
    if (!(dt > 0.0f)) return;
    if (stepping_) throw InvalidOperationError("The physics world is already stepping.");
    // Covers the hooks as well as Box2D's own lock. In preStep and postStep bodies and fixtures
    // may be changed, but a nested Step throws.
    stepping_ = true;
    // Raised before any contact can begin, so pairs entered during this step carry its number.
    ++stepCount_;
    try {
        if (preStep) preStep(dt);
        world_->Step(dt, velocityIterations, positionIterations);
        // The order matters: overlaps are tested at the poses just computed, their enters must
        // exist before QueueStays runs, and joint forces are those of the step just solved.
        FindTriggerOverlaps();
        QueueStays();
        CheckJointBreaks(1.0f / dt);
        if (postStep) postStep(dt);
    } catch (...) {
        // Without this reset, an exception from a hook would make each later Step throw.
        stepping_ = false;
        throw;
    }
    stepping_ = false;
}

// Hands out queued events, then joint breaks. Handlers can cause new events, for instance exits
// from a destroyed collider; these go out in a further round. After four rounds the remainder
// waits for the next call, so handlers that keep causing events cannot loop forever.
void PhysicsWorld::DeliverContacts(const ContactSink& contacts, const JointBreakSink& breaks) {
    for (int round = 0; round < 4 && (!queue_.empty() || !breaks_.empty()); ++round) {
        std::vector<ContactEvent> batch;
        // Taking the queue away first lets handlers append to queue_ without disturbing the loop.
        batch.swap(queue_);
        for (const ContactEvent& e : batch) {
            ColliderProxy* a = FindCollider(e.a);
            ColliderProxy* b = FindCollider(e.b);
            // Looked up per event, as an earlier handler may have destroyed a collider. Enter and
            // stay need both sides, while an exit is still delivered to one survivor.
            if (e.phase != ContactPhase::Exit && (!a || !b)) continue;
            if (!a && !b) continue;
            if (contacts) contacts(e, a, b);
        }
        std::vector<std::pair<std::uint32_t, float>> broken;
        broken.swap(breaks_);
        for (auto [id, force] : broken) {
            auto it = JointAt(id);
            // A joint destroyed since it broke has no slot left, and the search then lands on
            // another id or the end.
            if (it != joints_.end() && (*it)->id == id && breaks) breaks(it->get(), force);
        }
        // Keep the buffer's room for the next step unless a handler queued more.
        batch.clear();
        if (queue_.empty()) queue_.swap(batch);
    }
}

// Lower z comes first and equal z falls back to the lower id, so the single-result queries, which
// take the front, give a repeatable answer.
void PhysicsWorld::SortByDepth(std::vector<ColliderProxy*>& v) const {
    std::sort(v.begin(), v.end(), [](const ColliderProxy* x, const ColliderProxy* y) {
        return x->z != y->z ? x->z < y->z : x->id < y->id;
    });
}

// The small box only gathers candidates; TestPoint decides. Box2D's edge and chain shapes have no
// inside and fail that test, so they are not found here.
std::vector<ColliderProxy*> PhysicsWorld::OverlapPointAll(Vector2 p, std::uint32_t mask) {
    std::vector<ColliderProxy*> out;
    b2Vec2 bp = ToB2(p);
    b2AABB box;
    box.lowerBound = bp - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = bp + b2Vec2(b2_linearSlop, b2_linearSlop);
    QueryFn q([&](b2Fixture* f) {
        ColliderProxy* o = ProxyOf(f);
        if (o && InMask(o, mask) && f->TestPoint(bp) &&
            std::find(out.begin(), out.end(), o) == out.end()) {
            out.push_back(o);
        }
        return true;
    });
    world_->QueryAABB(&q, box);
    SortByDepth(out);
    return out;
}

ColliderProxy* PhysicsWorld::OverlapPoint(Vector2 p, std::uint32_t mask) {
    auto all = OverlapPointAll(p, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<ColliderProxy*> PhysicsWorld::OverlapCircleAll(Vector2 c, float radius,
                                                           std::uint32_t mask) {
    std::vector<ColliderProxy*> out;
    // Rejects negative and NaN radii; zero is allowed.
    if (!(radius >= 0.0f)) return out;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf(ToB2(c), b2Rot(0.0f));
    b2AABB box;
    box.lowerBound = ToB2(c) - b2Vec2(radius, radius);
    box.upperBound = ToB2(c) + b2Vec2(radius, radius);
    QueryFn q([&](b2Fixture* f) {
        ColliderProxy* o = ProxyOf(f);
        // A collider already found through another fixture is skipped before the costlier shape
        // test.
        if (!o || !InMask(o, mask) || std::find(out.begin(), out.end(), o) != out.end()) {
            return true;
        }
        const b2Shape* s = f->GetShape();
        // A chain shape has one child per segment, and touching one of them is enough.
        for (int child = 0; child < s->GetChildCount(); ++child) {
            if (b2TestOverlap(&circle, 0, s, child, xf, f->GetBody()->GetTransform())) {
                out.push_back(o);
                break;
            }
        }
        return true;
    });
    world_->QueryAABB(&q, box);
    SortByDepth(out);
    return out;
}

ColliderProxy* PhysicsWorld::OverlapCircle(Vector2 c, float radius, std::uint32_t mask) {
    auto all = OverlapCircleAll(c, radius, mask);
    return all.empty() ? nullptr : all.front();
}

// Gives one hit per collider, nearest first. A zero direction or a distance that is not positive
// still returns the colliders under the origin.
std::vector<RaycastHitInfo> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction,
                                                     float distance, std::uint32_t mask) {
    std::vector<RaycastHitInfo> out;
    Vector2 dir = direction.Normalized();
    // The origin inside a collider counts as a hit at distance 0.
    for (ColliderProxy* p : OverlapPointAll(origin, mask)) {
        // Box2D does not report a shape the ray starts inside, hence the separate query. There is
        // no surface point, so the normal faces back along the ray.
        out.push_back({p, origin, -dir, 0.0f, 0.0f});
    }
    if (dir == Vector2::Zero() || !(distance > 0.0f)) return out;
    // Box2D needs a finite end point, so an infinite distance becomes a ray 100000 units long.
    float length = std::isfinite(distance) ? distance : 1.0e5f;
    b2Vec2 p1 = ToB2(origin);
    b2Vec2 p2 = ToB2(origin + dir * length);
    RayFn r([&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) {
        ColliderProxy* o = ProxyOf(f);
        if (!o || !InMask(o, mask)) return 1.0f;
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const RaycastHitInfo& h) { return h.collider == o; });
        // Box2D's fraction runs from 0 to 1 along the ray: 0.25 on a length of 20 is a distance of
        // 5.
        RaycastHitInfo h{o, FromB2(point), FromB2(normal), fraction * length, fraction};
        if (it == out.end()) {
            out.push_back(h);
        } else if (fraction < it->fraction) {
            *it = h;
        }
        // Returning 1 leaves the ray at full length; returning the fraction would cut off fixtures
        // behind this one. Fixtures arrive in no fixed order, which is why a nearer hit replaces a
        // stored one and the list is sorted afterwards.
        return 1.0f;
    });
    world_->RayCast(&r, p1, p2);
    std::sort(out.begin(), out.end(), [](const RaycastHitInfo& x, const RaycastHitInfo& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->id < y.collider->id;
    });
    return out;
}

// Takes the nearest of all hits; hit is left untouched when the result is false.
bool PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, RaycastHitInfo& hit, float distance,
                           std::uint32_t mask) {
    auto all = RaycastAll(origin, direction, distance, mask);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

// Lists the id pairs in key order, including those tracked without a Box2D contact.
std::vector<std::pair<std::uint32_t, std::uint32_t>> PhysicsWorld::TouchingPairs() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const PairState& st : pairs_) {
        if (st.touching > 0) out.emplace_back(std::uint32_t(st.key >> 32), std::uint32_t(st.key));
    }
    return out;
}

}  // namespace Platform
