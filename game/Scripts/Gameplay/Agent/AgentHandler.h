#pragma once
// AgentHandler: makes the stick figure behave. One per gameplay scene; the scene installer
// binds it with BindInterfacesAndSelfTo<AgentHandler>().AsCached() (it ticks and is disposed
// with the scene), and a level's figure row ("set_stickman", "set_stickman_2", "set_rope")
// hands it the figure through BindData.
//
// BindData(figure root, its StickManController): takes the root's rag-doll and skeleton, makes
// the drag line (the root's LineRenderer, added when missing), lets the figure collide with
// the pass-through layer, starts the bone set-up, subscribes its six signal handlers, turns the
// shock look off and logs "BindData". A second BindData replaces the first: the old handlers,
// bone subscriptions and set-up are dropped before the new ones start.
//
// Bone set-up (from the first frame the rag-doll is active): every direct child of the root
// goes on the layer "Agent"; children named "...RagdollRoot..." or "...Ignored Bone..." are no
// bones ("Blood Particle" ones become blood templates); each bone gets, by name: the head a
// circle collider in place of its box, the pulsing head tweens, the water drop and the hidden
// dizzy stars; balanced bones a Balance (force 100 for names in alwaysNeedBalance, 10 for the
// head, else balanceForce); "target" a fixed hinge; every bone its hit handling; then every
// body the material "BouncinessPlayer" and the arms their hinge limits. A repeated bone name, or
// a head bone the skeleton lacks ("Bone 'head' not found in the skeleton."), stops the set-up
// there (logged).
//
// Hits (a bone's collision-enter, non-triggers only): "attack" cuts that bone's hinge (once)
// and fires OnAttackedSignal with blood; then "explosion" explodes the figure, else
// "electrocuted" shocks it for shockDuration seconds (random pushes of shockForce every
// shockFrequency seconds) and then explodes it. Any other contact: 60 frames later, when the
// other object's engine tag is "Ground", the balance comes back.
//
// The kill (ExplodeRagdoll, once): face tweens stop, sound "10", RagdollKilledSignal at the kill
// point (its listeners run now), every ComponentTag of the figure is emptied, `exploded` is
// set; with an explosion point the rag-doll is switched off, OnExplodeSignal fires, joints lose
// limits or break, each body gets two impulses and blood, and the dizzy stars show. Without a
// point the engine console says "Explosion point is not assigned." and the figure stays whole.
//
// Dragging (while Draggable, only bones of this figure): the press grabs the bone under the
// pointer and switches the pass-through collision off; each drag moves it at most 40 units a
// second towards the finger with balance off; the release lets go and eases balance back in
// over 6 s. The collision comes back by itself once nothing on "DragIgnoreCollision" lies
// within 2.4 of the hip.
//
// Lifetime: the set-up, hit waits, shocks and tweens end with the figure, with a new
// BindData, or when the handler is disposed (scene end). Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "game/Scripts/Gameplay/Agent/BaseHandler.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/core/OrderedMap.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/reactive/Disposable.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Camera;
class Collider2D;
class GameObject;
class HingeJoint2D;
class LineRenderer;
class ParticleSystem;
class Rigidbody2D;
class SkeletonAnimation;
class SkeletonRagdoll2D;
class Transform;
struct Collision2D;
}  // namespace Platform

namespace Game::Scripts::Gameplay {

class Balance;

// The figure's root object and its controller.
using AgentData = std::pair<Platform::GameObject*, StickManController*>;

class AgentHandler : public BaseHandler<AgentData>,
                     public IAgentDraggable,
                     public Platform::ITickable {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using IScreenManager = Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
    using IGameAssets = Tovarin::Scripts::AssetLibrary::IGameAssets;
    using Inject = Platform::Deps<Platform::SignalBus, Platform::Optional<Services::SoundServices>,
                                  Platform::Optional<IScreenManager>,
                                  Platform::Optional<Blueprints::MiscParamBlueprint>,
                                  Platform::Optional<IGameAssets>, Platform::Optional<ILogService>>;
    using Interfaces = Platform::Interfaces<IAgentDraggable>;

    AgentHandler(std::shared_ptr<Platform::SignalBus> signalBus,
                 std::shared_ptr<Services::SoundServices> soundServices,
                 std::shared_ptr<IScreenManager> screenManager,
                 std::shared_ptr<Blueprints::MiscParamBlueprint> miscParam,
                 std::shared_ptr<IGameAssets> gameAssets,
                 std::shared_ptr<ILogService> logService = nullptr);
    ~AgentHandler() override;

    void BindData(AgentData data) override;
    void Dispose() override;
    void Tick() override;
    void SetDraggable(bool draggable) override { Draggable = draggable; }

    void SetShockShader(float value);
    void ActiveCollision(bool active);
    void ExplodeRagdoll(Platform::Transform* explosionPoint);
    void ActiveBalanceBone(bool on, const std::string& ignore = "");

    // The figure as bound (null before BindData or once it is gone).
    Platform::GameObject* Agent() const { return agent.Get(); }
    Platform::SkeletonRagdoll2D* Ragdoll() const { return ragdoll_.Get(); }
    bool Exploded() const { return exploded; }
    bool BonesReady() const { return bonesReady_; }
    bool ActiveCollisionState() const { return activeCollision; }
    Platform::Rigidbody2D* SelectedBone() const { return selectedBone.Get(); }
    Platform::GameObject* Bone(const std::string& name) const;
    Platform::HingeJoint2D* BoneJoint(const std::string& name) const;
    Platform::Rigidbody2D* BoneRigidbody(const std::string& name) const;
    const std::vector<Platform::Handle<Balance>>& BalanceBones() const { return balanceBones; }
    Platform::GameObject* WaterInstanceObject() const { return WaterInstance.Get(); }
    Platform::GameObject* DizzyInstanceObject() const { return DizzyInstance.Get(); }
    Platform::Vector3 AgentSpawnWorldPoint() const { return agentSpawnWorldPoint; }
    // Electrocutions running now.
    int Shocks() const { return *shocks_; }

    // Tuning the rows and levels set.
    bool Draggable = false;
    float balanceForce = 100;
    std::string alwaysNeedBalance;
    float shockDuration = 2;
    float shockForce = 500;
    float shockFrequency = 0.05f;

    static constexpr float kDragSpeed = 40;
    static constexpr float kClearRadius = 2.4f;
    static constexpr float kBalanceEaseSeconds = 6;
    static constexpr int kGroundCheckFrames = 60;
    static constexpr float kExplosionImpulse = 50;
    static constexpr float kBreakChance = 0.25f;

private:
    // A source cancelled with this binding or the figure; keep it while its token is used.
    Platform::CancellationSource Lifetime() const;
    Platform::Task<> SetUpBones(Platform::CancellationSource life);
    Platform::Task<> LoadHeadEffects(Platform::Handle<Platform::GameObject> head,
                                     Platform::CancellationToken token);
    Platform::Task<> LoadMaterials(Platform::CancellationToken token);
    void OnHit(Platform::Handle<Platform::GameObject> bone, const Platform::Collision2D& collision);
    Platform::Task<> BalanceAfterGround(Platform::Handle<Platform::GameObject> other,
                                        Platform::CancellationSource life);
    Platform::Task<> Electrocute(Platform::Handle<Platform::Transform> point,
                                 Platform::CancellationSource life);
    void CutBone(Platform::GameObject* bone);
    void SpawnBlood(Platform::GameObject* bone);
    void BeginDrag(const Signal::PlayerBeginDragSignal& s);
    void Drag(const Signal::PlayerDragSignal& s);
    void EndDrag(const Signal::PlayerEndDragSignal& s);
    bool IsOwnBone(const Platform::Handle<Platform::GameObject>& object) const;
    void Unbind();
    void Log(const std::string& text) const;
    void LogError(const std::string& text) const;

    std::shared_ptr<Platform::SignalBus> signalBus_;
    std::shared_ptr<Services::SoundServices> soundServices_;
    std::shared_ptr<Blueprints::MiscParamBlueprint> miscParam_;
    std::shared_ptr<IGameAssets> gameAssets_;
    std::shared_ptr<ILogService> logService_;

    Platform::Handle<Platform::GameObject> agent;
    Platform::Handle<StickManController> controller_;
    Platform::Handle<Platform::Camera> mainCamera;
    std::vector<Platform::Handle<Platform::ParticleSystem>> bloodParticles;
    Platform::Handle<Platform::LineRenderer> dragLine;
    Platform::Handle<Platform::SkeletonRagdoll2D> ragdoll_;
    std::shared_ptr<Platform::GameObject> WaterPrefab;
    Platform::Handle<Platform::GameObject> WaterInstance;
    std::shared_ptr<Platform::GameObject> DizzyPrefab;
    Platform::Handle<Platform::GameObject> DizzyInstance;
    Platform::OrderedMap<std::string, Platform::Handle<Platform::GameObject>> boneIndexes;
    Platform::OrderedMap<std::string, Platform::Handle<Platform::HingeJoint2D>> boneJoints;
    Platform::OrderedMap<std::string, Platform::Handle<Platform::Rigidbody2D>> boneRigidbodies;
    Platform::Handle<Platform::SkeletonAnimation> SkeletonAnimation;
    std::vector<Platform::Tween> faceTweens;
    std::vector<Platform::Tween> headTweens_;  // every head tween, ended with the binding
    Platform::Vector3 agentSpawnWorldPoint;
    std::vector<Platform::Handle<Balance>> balanceBones;
    std::vector<Platform::Tween> balanceBonesTween;
    Platform::Handle<Platform::Rigidbody2D> selectedBone;
    Platform::Vector3 offset;
    bool exploded = false;
    bool activeCollision = true;
    Platform::Vector3 boxOffset;
    Platform::Handle<Platform::Transform> boneCenter;

    bool bonesReady_ = false;
    // Shared with the shocks: one may unwind after the handler is gone (the scheduler's stop).
    std::shared_ptr<int> shocks_ = std::make_shared<int>(0);
    Platform::CancellationSource binding_;  // cancelled by a new binding and by Dispose
    std::vector<Platform::SignalToken> tokens_;
    std::vector<std::shared_ptr<Platform::IDisposable>> hitSubscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Game::Scripts::Gameplay
