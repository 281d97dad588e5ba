// One rag-doll of 11 bodies with hinge limits plus 20 props, and 50 such rag-dolls, stepped at
// 60 Hz through our physics layer (step, transform sync, contact delivery to a listener on every
// body) and through a bare Box2D world holding the same bodies, in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2DSystem.h"
#include "platform/physics/Physics2DTypes.h"
#include "platform/physics/Rigidbody2D.h"

using namespace Platform;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The scene, described once and built twice.
struct BodySpec {
    std::string name;
    Vector2 pos;
    Vector2 size;  // box size, or (diameter, 0) for a circle
    bool dynamic = true;
    int parentBone = -1;  // hinge to this bone of the same rag-doll
    Vector2 anchor;       // world point of the hinge
    float lower = 0, upper = 0;
};

BodySpec Plain(std::string name, Vector2 pos, Vector2 size, bool dynamic = true) {
    BodySpec b;
    b.name = std::move(name);
    b.pos = pos;
    b.size = size;
    b.dynamic = dynamic;
    return b;
}

std::vector<BodySpec> RagdollAt(float x) {
    float y = 3;
    return {
        Plain("hip", {x, y}, {0.5f, 0.4f}),
        {"chest", {x, y + 0.55f}, {0.5f, 0.7f}, true, 0, {x, y + 0.2f}, -20, 20},
        {"head", {x, y + 1.15f}, {0.45f, 0}, true, 1, {x, y + 0.9f}, -30, 30},
        {"arm_L", {x - 0.4f, y + 0.7f}, {0.4f, 0.15f}, true, 1, {x - 0.25f, y + 0.7f}, -20, 60},
        {"fore_arm_L", {x - 0.8f, y + 0.7f}, {0.4f, 0.12f}, true, 3, {x - 0.6f, y + 0.7f}, -20, 80},
        {"arm_R", {x + 0.4f, y + 0.7f}, {0.4f, 0.15f}, true, 1, {x + 0.25f, y + 0.7f}, -60, 20},
        {"fore_arm_R", {x + 0.8f, y + 0.7f}, {0.4f, 0.12f}, true, 5, {x + 0.6f, y + 0.7f}, -80, 20},
        {"thigh_L", {x - 0.15f, y - 0.45f}, {0.18f, 0.5f}, true, 0, {x - 0.15f, y - 0.2f}, -60, 30},
        {"calf_L", {x - 0.15f, y - 0.95f}, {0.15f, 0.5f}, true, 7, {x - 0.15f, y - 0.7f}, -5, 90},
        {"thigh_R", {x + 0.15f, y - 0.45f}, {0.18f, 0.5f}, true, 0, {x + 0.15f, y - 0.2f}, -30, 60},
        {"calf_R", {x + 0.15f, y - 0.95f}, {0.15f, 0.5f}, true, 9, {x + 0.15f, y - 0.7f}, -90, 5},
    };
}

struct Scene {
    std::vector<std::vector<BodySpec>> ragdolls;
    std::vector<BodySpec> props;  // the ground first
};

Scene MakeScene(int ragdollCount) {
    Scene s;
    float width = std::max(20.0f, ragdollCount * 3.0f);
    s.props.push_back(Plain("ground", {width / 2 - 5, -0.5f}, {width + 10, 1}, false));
    for (int i = 0; i < ragdollCount; ++i) s.ragdolls.push_back(RagdollAt(i * 3.0f));
    for (int i = 0; i < 20; ++i) {
        float x = (i % 10) * (width / 10) + 1.3f;
        float y = 6 + (i / 10) * 1.5f;
        bool circle = i % 2 == 0;
        s.props.push_back(Plain("prop" + std::to_string(i), {x, y},
                                circle ? Vector2(0.6f, 0) : Vector2(0.7f, 0.5f)));
    }
    return s;
}

// Bare Box2D, the same bodies, density chosen so each body weighs 1 kg as ours do, and our
// bodies' default angular damping.
struct BareWorld {
    b2World world{{0, -9.81f}};
    std::vector<b2Body*> bodies;  // in the order of the scene
    explicit BareWorld(const Scene& s) {
        for (const auto& r : s.ragdolls) {
            std::vector<b2Body*> bones;
            for (const auto& b : r) bones.push_back(Add(b));
            for (std::size_t i = 0; i < r.size(); ++i) {
                if (r[i].parentBone < 0) continue;
                b2RevoluteJointDef def;
                def.Initialize(bones[r[i].parentBone], bones[i], {r[i].anchor.x, r[i].anchor.y});
                def.enableLimit = true;
                def.lowerAngle = r[i].lower * Mathf::Deg2Rad;
                def.upperAngle = r[i].upper * Mathf::Deg2Rad;
                world.CreateJoint(&def);
            }
        }
        for (const auto& p : s.props) Add(p);
    }
    b2Body* Add(const BodySpec& b) {
        b2BodyDef def;
        def.type = b.dynamic ? b2_dynamicBody : b2_staticBody;
        def.position.Set(b.pos.x, b.pos.y);
        def.allowSleep = false;
        def.angularDamping = 0.05f;
        b2Body* body = world.CreateBody(&def);
        bodies.push_back(body);
        b2FixtureDef fd;
        b2PolygonShape box;
        b2CircleShape circle;
        float area;
        if (b.size.y == 0) {
            circle.m_radius = b.size.x / 2;
            fd.shape = &circle;
            area = b2_pi * circle.m_radius * circle.m_radius;
        } else {
            box.SetAsBox(b.size.x / 2, b.size.y / 2);
            fd.shape = &box;
            area = b.size.x * b.size.y;
        }
        fd.density = 1.0f / area;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
        return body;
    }
};

// Game code on every body: counts each contact it is told of and reads its points, as a trap
// or a prop does.
struct ContactCounter : Component, IContactListener2D {
    static inline long delivered = 0;
    static inline float sink = 0;
    void OnCollisionEnter2D(const Collision2D& c) override { Count(c); }
    void OnCollisionStay2D(const Collision2D& c) override { Count(c); }
    void OnCollisionExit2D(const Collision2D& c) override { Count(c); }
    void Count(const Collision2D& c) {
        ++delivered;
        for (const auto& p : c.contacts) sink += p.normal.y;
        sink += c.relativeVelocity.x;
    }
};

// Our layer: one object per body, the bones children of their rag-doll's root object, each
// with a contact listener.
struct OurWorld {
    Application app;
    Physics2DSystem& physics = Physics2DSystem::Install(app);
    std::vector<Rigidbody2D*> bodies;  // in the order of the scene
    explicit OurWorld(const Scene& s) {
        int n = 0;
        for (const auto& r : s.ragdolls) {
            GameObject* root = GameObject::Create("Ragdoll" + std::to_string(n++));
            std::vector<Rigidbody2D*> bones;
            for (const auto& b : r) bones.push_back(Add(b, root->GetTransform()));
            for (std::size_t i = 0; i < r.size(); ++i) {
                if (r[i].parentBone < 0) continue;
                auto* hinge = bones[i]->GetGameObject()->AddComponent<HingeJoint2D>();
                hinge->connectedBody = bones[r[i].parentBone];
                hinge->anchor = r[i].anchor - r[i].pos;
                hinge->useLimits = true;
                // Our limits are this bone against its parent; Box2D's the same way round.
                hinge->limits = {r[i].lower, r[i].upper};
            }
        }
        for (const auto& p : s.props) Add(p, nullptr);
        physics.Flush();
    }
    Rigidbody2D* Add(const BodySpec& b, Transform* parent) {
        GameObject* go = GameObject::Create(b.name, parent);
        go->GetTransform()->SetPosition(b.pos);
        auto* rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<ContactCounter>();
        bodies.push_back(rb);
        rb->bodyType = b.dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Static;
        rb->canSleep = false;
        if (b.size.y == 0) {
            go->AddComponent<CircleCollider2D>()->radius = b.size.x / 2;
        } else {
            go->AddComponent<BoxCollider2D>()->size = b.size;
        }
        return rb;
    }
};

void BM_BareBox2D(benchmark::State& state) {
    BareWorld w(MakeScene(static_cast<int>(state.range(0))));
    for (int i = 0; i < 60; ++i) w.world.Step(kStep, 8, 3);  // settle into contact
    for (auto _ : state) w.world.Step(kStep, 8, 3);
    state.SetLabel(std::to_string(w.world.GetBodyCount()) + " bodies");
}

void BM_OurLayer(benchmark::State& state) {
    Scene scene = MakeScene(static_cast<int>(state.range(0)));
    OurWorld w(scene);
    {
        // Both sides move the same: the largest distance between a body and its bare twin, and
        // between a body and its transform, after the settling second. The twin goes before
        // the timing.
        BareWorld bare(scene);
        for (int i = 0; i < 60; ++i) {
            w.physics.Step(kStep);
            w.physics.DeliverContacts();
            bare.world.Step(kStep, 8, 3);
        }
        float apart = 0, unsynced = 0;
        for (std::size_t i = 0; i < w.bodies.size(); ++i) {
            Vector2 ours = w.bodies[i]->Position();
            b2Vec2 theirs = bare.bodies[i]->GetPosition();
            apart = std::max(apart, (ours - Vector2(theirs.x, theirs.y)).Magnitude());
            Vector3 t = w.bodies[i]->GetTransform()->Position();
            unsynced = std::max(unsynced, (ours - Vector2(t.x, t.y)).Magnitude());
        }
        state.counters["apart"] = apart;
        state.counters["unsynced"] = unsynced;
    }
    ContactCounter::delivered = 0;
    for (auto _ : state) {
        w.physics.Step(kStep);
        w.physics.DeliverContacts();
    }
    if (ContactCounter::delivered == 0) state.SkipWithError("no contact reached a listener");
    state.counters["contacts/step"] =
        static_cast<double>(ContactCounter::delivered) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(ContactCounter::sink);
    state.SetLabel(std::to_string(w.physics.World().World().GetBodyCount()) + " bodies");
}

BENCHMARK(BM_BareBox2D)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurLayer)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
