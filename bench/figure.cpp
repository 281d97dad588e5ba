// One frame of a level with the stick figure balancing among 20 props, through the whole
// engine host without drawing (input, physics with its transform sync and contact delivery,
// the figure's handler and balance components, tweens, ticks), against a bare Box2D world
// holding copies of the same bodies, fixtures and joints, stepped once, in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>

#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Gameplay/Agent/AgentHandler.h"
#include "game/Scripts/Gameplay/Behaviour/BehaviourSystem.h"
#include "game/Scripts/Gameplay/GamePlayDataState.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "platform/core/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/Transform.h"
#include "platform/host/EngineHost.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/game/core/GameplayStage.h"

namespace {

namespace G = Game::Scripts;
namespace GP = Game::Scripts::Gameplay;
using Platform::GameObject;

// The stage with the bound figure standing on the floor and 20 props resting around it.
struct Level {
    // Members are destroyed in reverse order, so the agent reference is released before the host.
    // The scene pointer is not owned here.
    std::unique_ptr<Platform::EngineHost> host;
    Platform::Scene* scene = nullptr;
    std::shared_ptr<GP::AgentHandler> agent;

    // Builds the stage in a fixed order: start the host, load the scene, add the figure and props,
    // then run frames until the bones are ready and the props have settled. All of it happens
    // before a benchmark's timed loop.
    Level() {
        Platform::EngineHostOptions options = GameplayStage::HostOptions({});
        options.draw = false;
        options.installers.push_back([](Platform::DiContainer& c) {
            c.BindInterfacesAndSelfTo<GP::Services::SoundServices>().AsCached();
        });
        host = std::make_unique<Platform::EngineHost>(options);
        host->Project().RegisterSceneInstaller(
            "FigureStage", [](Platform::DiContainer& c, Platform::Scene& s) {
                GameplayStage::InstallRowsAndInput(c, s, GameplayStage::FigureHandler::With);
            });
        host->Start();
        auto misc = host->Container().Resolve<G::Blueprints::MiscParamBlueprint>();
        misc->HeadScaleAmount = 1.2f;
        misc->HeadScaleDuration = 0.3f;
        // A fixed seed set just before the scene loads gives both benchmarks the same random
        // sequence from that point.
        Platform::Random::InitState(3);
        scene = host->App().Scenes().LoadScene("FigureStage");
        host->RunFrames(1);
        auto& stage = *host->Project().SceneContainer(*scene);
        auto state = stage.Resolve<GP::GamePlayDataState>();
        auto* figure = Platform::PrefabLibrary::Default().Instantiate("prefabs/stickman");
        figure->GetTransform()->SetPosition({0, -6, 0});
        // The name given here is the one the "Stickman:60" argument below refers to, so the figure
        // has to be added before that behaviour runs.
        state->Add("Stickman", figure);
        for (int i = 0; i < 20; ++i) {
            auto* prop = GameObject::Create("Prop" + std::to_string(i));
            // Ten columns 1.1 apart, with the left five pushed left and the right five pushed
            // right by 0.8. Column 4 lands at 4.4 - 5.0 - 0.8 = -1.4 and column 5 at 5.5 - 5.0 +
            // 0.8 = 1.3, which leaves a gap around x = 0 where the figure stands.
            const float x = (i % 10) * 1.1f - 5.0f + (i % 10 >= 5 ? 0.8f : -0.8f);
            // Integer division makes two rows: props 0 to 9 at y = -7.5 and props 10 to 19 at y =
            // -6.3.
            prop->GetTransform()->SetPosition({x, -7.5f + (i / 10) * 1.2f, 0});
            prop->AddComponent<Platform::Rigidbody2D>();
            if (i % 2 == 0)
                prop->AddComponent<Platform::CircleCollider2D>()->radius = 0.3f;
            else
                prop->AddComponent<Platform::BoxCollider2D>()->size = {0.7f, 0.5f};
        }
        stage.Resolve<GP::Behaviour::BehaviourSystem>()->DoBehaviour(nullptr, "set_stickman",
                                                                     "Stickman:60");
        agent = stage.Resolve<GP::AgentHandler>();
        // Runs at most 120 frames and stops as soon as the bones are ready, because World()
        // reaches the physics world through one of them.
        for (int i = 0; i < 120 && !agent->BonesReady(); ++i) host->RunFrames(1);
        host->RunFrames(60);  // props settle
    }
    // Borrowed pointer to the host's own physics world, found through the hip bone's body. It is
    // valid only while this Level lives.
    b2World* World() const { return agent->BoneRigidbody("hip")->Body()->GetWorld(); }
};

// Copies of every body, fixture and hinge of a world.
struct BareWorld {
    b2World world{{0, -9.81f}};
    // Works in two passes, since a joint definition needs both of its copied bodies to exist
    // already. The source is only read, and the copy shares nothing with it afterwards.
    explicit BareWorld(b2World& source) {
        world.SetGravity(source.GetGravity());
        std::unordered_map<b2Body*, b2Body*> copies;
        // Box2D puts a new body at the head of its list, so the copies end up in the reverse of
        // the source order.
        for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.gravityScale = b->GetGravityScale();
            // The balance keeps the figure's bones awake in ours; here they stay awake too.
            def.allowSleep = b->IsSleepingAllowed() && !b->IsAwake();
            // A prop asleep in the source starts asleep here and may sleep again after being
            // woken. Any body awake at the copy, props included, cannot fall asleep during the
            // run.
            def.awake = b->IsAwake();
            def.bullet = b->IsBullet();
            def.fixedRotation = b->IsFixedRotation();
            b2Body* copy = world.CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                // The shape still belongs to the source fixture; CreateFixture clones it, so
                // lending the pointer is enough.
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                // The filter decides which pairs may touch. Without it, pairs that ignore each
                // other in the source would make contacts here and change the work being measured.
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
            }
            // Creating a fixture recomputes the body's mass from density, so the source's mass,
            // centre and inertia are set only after all fixtures exist. Otherwise a mass set by
            // hand in the source would be lost.
            b2MassData mass;
            b->GetMassData(&mass);
            if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
            copies[b] = copy;
        }
        for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) {
            // Only hinges are copied. This check is also what makes the static_cast below valid.
            if (j->GetType() != e_revoluteJoint) continue;
            auto* r = static_cast<b2RevoluteJoint*>(j);
            b2RevoluteJointDef def;
            // The first pass mapped each body of the source world, so both lookups find an
            // existing copy.
            def.bodyA = copies[r->GetBodyA()];
            def.bodyB = copies[r->GetBodyB()];
            def.localAnchorA = r->GetLocalAnchorA();
            def.localAnchorB = r->GetLocalAnchorB();
            // Limits are measured from this angle. With a reference of 0.5, bodies turned 0.7
            // apart have a joint angle of 0.2, so leaving it at zero would shift the allowed
            // range.
            def.referenceAngle = r->GetReferenceAngle();
            def.enableLimit = r->IsLimitEnabled();
            def.lowerAngle = r->GetLowerLimit();
            def.upperAngle = r->GetUpperLimit();
            def.collideConnected = r->GetCollideConnected();
            world.CreateJoint(&def);
        }
    }
};

void BM_FigureLevelFrame(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.host->RunFrames(1);
    state.counters["bodies"] = level.World()->GetBodyCount();
    // Read once after the loop: 1 if the figure had not exploded by the end of the run, 0 if it
    // had.
    state.counters["balancing"] = level.agent->Exploded() ? 0 : 1;
}
BENCHMARK(BM_FigureLevelFrame)->Unit(benchmark::kMicrosecond);

// The Level is needed only to supply the settled bodies. Its host does not run inside the loop, so
// no component acts on the copied bones and the time is Box2D's alone.
void BM_BareStepOfTheSameBodies(benchmark::State& state) {
    Level level;
    BareWorld bare(*level.World());
    // One step of 1/60 second with 8 velocity and 3 position iterations.
    for (auto _ : state) bare.world.Step(1.0f / 60.0f, 8, 3);
    // Comparing this count with the one from BM_FigureLevelFrame shows whether both sides
    // simulated the same number of bodies.
    state.counters["bodies"] = bare.world.GetBodyCount();
}
BENCHMARK(BM_BareStepOfTheSameBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
