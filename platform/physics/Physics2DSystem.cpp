#include "platform/physics/Physics2DSystem.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {
namespace {

// Nesting depth of dynamic bodies below dynamic bodies that the write-back puts right.
constexpr int kMaxCarryPasses = 8;

// Fetches the cache lines of [from, to).
void PrefetchSpan(const void* from, const void* to) {
    auto p = reinterpret_cast<std::uintptr_t>(from) & ~std::uintptr_t(63);
    for (auto end = reinterpret_cast<std::uintptr_t>(to); p < end; p += 64) {
        __builtin_prefetch(reinterpret_cast<const void*>(p));
    }
}
template <class T>
void PrefetchObject(const T* p, std::size_t extra = 0) {
    PrefetchSpan(p, reinterpret_cast<const char*>(p) + sizeof(T) + extra);
}

// The per-step passes visit every component once; each lives in its own allocation, and
// together with Box2D's data they outgrow the core's cache. So fetch a few ahead, only the
// lines a pass reads: the component's own first, then, once its pointers are in, what it
// links to.
template <class T, class Self, class Links, class F>
void ForEachPrefetched(const std::vector<T*>& v, Self&& self, Links&& links, F&& f) {
    constexpr std::size_t kFar = 8, kNear = 4;
    std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kFar < n) self(v[i + kFar]);
        if (i + kNear < n) links(v[i + kNear]);
        f(v[i]);
    }
}

}  // namespace

template <class T>
void Physics2DSystem::AddIndexed(std::vector<T*>& v, T* item) {
    item->systemIndex_ = static_cast<int>(v.size());
    v.push_back(item);
}

template <class T>
void Physics2DSystem::RemoveIndexed(std::vector<T*>& v, T* item) {
    int i = item->systemIndex_;
    if (i < 0 || i >= static_cast<int>(v.size()) || v[i] != item) return;
    v[i] = v.back();
    v[i]->systemIndex_ = i;
    v.pop_back();
    item->systemIndex_ = -1;
}

namespace {

// Every component on the collider's object that listens, then those of the body's object when
// the collider sits below its body. Most colliders have none, so this stays allocation-free.
struct Listeners {
    IContactListener2D* fixed[8];
    int count = 0;
    std::vector<IContactListener2D*> more;
    void Collect(GameObject* go) {
        for (const auto& c : go->Components()) {
            if (auto* l = dynamic_cast<IContactListener2D*>(c.get())) {
                if (count < 8) {
                    fixed[count++] = l;
                } else {
                    more.push_back(l);
                }
            }
        }
    }
    bool Empty() const { return count == 0; }
    template <class F>
    void ForEach(F&& f) {
        // Copies: a handler may add or destroy components.
        std::vector<IContactListener2D*> all(fixed, fixed + count);
        all.insert(all.end(), more.begin(), more.end());
        for (IContactListener2D* l : all) f(l);
    }
};

bool CollectListeners(Collider2D* c, Rigidbody2D* rb, bool exit, Listeners& out) {
    GameObject* go = c->GetGameObject();
    if (!go) return false;
    // A collider in the world is active; only an exit can reach one that was switched off.
    if (exit && !go->ActiveInHierarchy()) return false;
    out.Collect(go);
    if (rb && rb->GetGameObject() != go) out.Collect(rb->GetGameObject());
    return !out.Empty();
}

}  // namespace

Physics2DSystem::Physics2DSystem(Application* app)
    : app_(app), world_(std::make_shared<PhysicsWorld>()) {
    world_->preStep = [this](float dt) { PreStep(dt); };
    world_->postStep = [this](float) { PostStep(); };
    if (!app_) return;
    fixedHandler_ = app_->AddStageHandler(FrameStage::FixedPhysics, [this] {
        if (app_->TimeScale() > 0.0) Step(static_cast<float>(app_->FixedDeltaTime()));
    });
    callbackHandler_ =
        app_->AddStageHandler(FrameStage::FixedCallbacks, [this] { DeliverContacts(); });
}

Physics2DSystem::~Physics2DSystem() {
    // While the application itself is torn down its handler lists are already gone.
    if (app_ && Application::Current() == app_) {
        app_->RemoveStageHandler(fixedHandler_);
        app_->RemoveStageHandler(callbackHandler_);
    }
    // Components that outlive the system forget it; the world frees the Box2D objects.
    for (Rigidbody2D* rb : bodies_) {
        rb->system_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
        rb->systemIndex_ = -1;
    }
    for (Collider2D* c : colliders_) {
        c->system_ = nullptr;
        c->proxy_ = nullptr;
        c->body_ = nullptr;
        c->ownBody_ = nullptr;
        c->systemIndex_ = -1;
    }
    for (Joint2D* j : joints_) {
        j->system_ = nullptr;
        j->proxy_ = nullptr;
        j->systemIndex_ = -1;
    }
}

Physics2DSystem& Physics2DSystem::Install(Application& app) {
    if (auto* s = app.Services().TryGet<Physics2DSystem>()) return *s;
    auto system = std::make_shared<Physics2DSystem>(&app);
    app.Services().Add<PhysicsWorld>(system->world_);
    app.Services().Add<Physics2DSystem>(system);
    return *system;
}

Physics2DSystem* Physics2DSystem::Current() {
    Application* app = Application::Current();
    return app ? &Install(*app) : nullptr;
}

void Physics2DSystem::Add(Rigidbody2D* rb) {
    AddIndexed(bodies_, rb);
}
void Physics2DSystem::Remove(Rigidbody2D* rb) {
    RemoveIndexed(bodies_, rb);
}
void Physics2DSystem::Add(Collider2D* c) {
    AddIndexed(colliders_, c);
}
void Physics2DSystem::Remove(Collider2D* c) {
    RemoveIndexed(colliders_, c);
    if (c->pending_) std::erase(pending_, c);
    c->pending_ = false;
}
void Physics2DSystem::Add(Joint2D* j) {
    AddIndexed(joints_, j);
}
void Physics2DSystem::Remove(Joint2D* j) {
    RemoveIndexed(joints_, j);
}

void Physics2DSystem::MarkPending(Collider2D* c) {
    c->pending_ = true;
    pending_.push_back(c);
}

Collider2D* Physics2DSystem::ColliderOf(const ColliderProxy* p) const {
    return p ? static_cast<Collider2D*>(p->owner) : nullptr;
}

void Physics2DSystem::Flush() {
    // Bodies first, so colliders attach to their current pose.
    for (Rigidbody2D* rb : bodies_) rb->ApplySettings();
    FlushCollidersAndJoints(false);
}

void Physics2DSystem::FlushCollidersAndJoints(bool pullOwnBodies) {
    std::vector<Collider2D*> pending;
    pending.swap(pending_);
    for (Collider2D* c : pending) c->pending_ = false;
    for (Collider2D* c : pending) c->Refresh();
    // A concrete collider or joint adds a few fields to its base: one more line.
    ForEachPrefetched(
        colliders_, [](Collider2D* c) { PrefetchObject(c, 32); },
        [](Collider2D* c) {
            // Its object's component list and layer, and the slot's listener flag.
            GameObject* go = c->GetGameObject();
            PrefetchSpan(&go->Components(), reinterpret_cast<const char*>(go) + sizeof(*go));
            __builtin_prefetch(c->proxy_);
        },
        [&](Collider2D* c) { c->SyncForStep(pullOwnBodies); });
    ForEachPrefetched(
        joints_, [](Joint2D* j) { PrefetchObject(j, 32); },
        [](Joint2D* j) { __builtin_prefetch(j->proxy_); }, [](Joint2D* j) { j->SyncForStep(); });
}

void Physics2DSystem::PrefetchBody(Rigidbody2D* rb) {
    // Its settings and the block of per-step state behind them.
    PrefetchSpan(&rb->bodyType, &rb->parentToLocal_ + 1);
}

void Physics2DSystem::PrefetchTransform(Rigidbody2D* rb) {
    // The transform's own fields, after its component part.
    const char* t = reinterpret_cast<const char*>(rb->transform_);
    if (t) PrefetchSpan(t + sizeof(Component), t + sizeof(Transform));
}

void Physics2DSystem::PreStep(float dt) {
    // Pulling applies each body's settings first.
    ForEachPrefetched(bodies_, PrefetchBody, PrefetchTransform,
                      [dt](Rigidbody2D* rb) { rb->PullTransform(dt); });
    FlushCollidersAndJoints(true);
}

void Physics2DSystem::PostStep() {
    ForEachPrefetched(bodies_, PrefetchBody, PrefetchTransform, [](Rigidbody2D* rb) {
        b2Body* b = rb->body_;
        if (b && b->GetType() != b2_staticBody && (b->IsAwake() || rb->moved_)) rb->PushTransform();
    });
    // Bodies write back in the order they were made, so a dynamic body made before the body
    // it is parented to (a tack put under a rag-doll bone) is carried along by that body's
    // write and would be teleported there at the next step. Each pass settles one more level
    // of nesting.
    for (int pass = 0; pass < kMaxCarryPasses; ++pass) {
        bool restored = false;
        for (Rigidbody2D* rb : bodies_) restored |= rb->RestoreCarriedPose();
        if (!restored) break;
    }
}

void Physics2DSystem::Step(float dt) {
    if (!(dt > 0.0f)) return;
    lastInvDt_ = 1.0f / dt;
    world_->Step(dt);
}

void Physics2DSystem::DeliverContacts() {
    world_->DeliverContacts(
        [this](const ContactEvent& e, ColliderProxy* a, ColliderProxy* b) { Dispatch(e, a, b); },
        [](JointProxy* j, float) {
            auto* joint = static_cast<Joint2D*>(j->owner);
            if (!joint || joint->broken_) return;
            joint->broken_ = true;
            Handle<Joint2D> keep(joint);
            if (GameObject* go = joint->GetGameObject()) {
                for (IContactListener2D* l : go->GetComponents<IContactListener2D>()) {
                    if (!keep.IsAlive()) return;
                    l->OnJointBreak2D(joint);
                }
            }
            if (keep.IsAlive()) Object::Destroy(joint);
        });
}

void Physics2DSystem::Dispatch(const ContactEvent& e, ColliderProxy* a, ColliderProxy* b) {
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    if ((!ca || !ca->Listens()) && (!cb || !cb->Listens())) return;
    Handle<Collider2D> ha(ca), hb(cb);
    if (ca) DispatchSide(e, ca, cb, true);
    // The first side's handlers may have destroyed either collider.
    ca = ha.Get();
    cb = hb.Get();
    if (cb && world_->FindCollider(e.b)) {
        DispatchSide(e, cb, ca && world_->FindCollider(e.a) ? ca : nullptr, false);
    }
}

void Physics2DSystem::DispatchSide(const ContactEvent& e, Collider2D* self, Collider2D* other,
                                   bool selfIsA) {
    if (!self->Listens()) return;
    Listeners listeners;
    if (!CollectListeners(self, self->body_, e.phase == ContactPhase::Exit, listeners)) return;
    Handle<Collider2D> selfHandle(self), otherHandle(other);
    if (e.trigger) {
        listeners.ForEach([&](IContactListener2D* l) {
            if (!selfHandle.IsAlive()) return;
            Collider2D* o = otherHandle.Get();
            switch (e.phase) {
                case ContactPhase::Enter:
                    l->OnTriggerEnter2D(o);
                    break;
                case ContactPhase::Stay:
                    l->OnTriggerStay2D(o);
                    break;
                case ContactPhase::Exit:
                    l->OnTriggerExit2D(o);
                    break;
            }
        });
        return;
    }
    Collision2D c;
    c.otherCollider = self;
    c.otherRigidbody = self->body_;
    c.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    Vector2 normal = selfIsA ? -e.normal : e.normal;  // from the other towards this side
    for (int i = 0; i < e.pointCount; ++i) c.contacts.push_back({e.points[i], normal});
    listeners.ForEach([&](IContactListener2D* l) {
        if (!selfHandle.IsAlive()) return;
        Collider2D* o = otherHandle.Get();
        c.collider = o;
        c.rigidbody = o ? o->body_ : nullptr;
        c.gameObject = o ? o->GetGameObject() : nullptr;
        c.transform = o ? o->GetTransform() : nullptr;
        switch (e.phase) {
            case ContactPhase::Enter:
                l->OnCollisionEnter2D(c);
                break;
            case ContactPhase::Stay:
                l->OnCollisionStay2D(c);
                break;
            case ContactPhase::Exit:
                l->OnCollisionExit2D(c);
                break;
        }
    });
}

}  // namespace Platform
