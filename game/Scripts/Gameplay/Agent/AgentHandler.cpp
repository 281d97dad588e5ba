/*
 * Runs one ragdoll figure from binding to its death: BindData takes the figure and subscribes to
 * the signals, and SetUpBones then waits for the ragdoll to become active before it fills the bone
 * maps by name. After that, collisions arrive in OnHit, which cuts a joint, blows the figure up,
 * starts a shock or checks for ground, while the drag signals move one selected bone. Balance
 * forces are shared state: dragging and shocks drop them, ground contact and the end of a drag
 * ease them back. The exploded flag ends all of this, since hits, balance changes and drag moves
 * are ignored once it is set. Waiting tasks are tied to the current binding and to the figure
 * through Lifetime, so a new BindData, Dispose or the figure's destruction cancels them.
 */
#include "game/Scripts/Gameplay/Agent/AgentHandler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "game/Scripts/Gameplay/Agent/Balance.h"
#include "game/Scripts/Gameplay/Agent/PhysicsMaterialAsset.h"
#include "game/Scripts/Gameplay/GameConstants.h"
#include "platform/anim/Bone.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/async/Awaitables.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsEvents2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay {

using Platform::GameObject;
using Platform::Handle;
using Platform::Task;
using Platform::Vector2;
using Platform::Vector3;

namespace {

constexpr const char* kAgentLayer = "Agent";
constexpr const char* kDragIgnoreLayer = "DragIgnoreCollision";
constexpr const char* kRopeLayer = "Rope";
constexpr const char* kMaterialKey = "BouncinessPlayer";

// Case-sensitive substring test, used both ways round: to find a mark inside an object's name, and
// to find a bone's name inside a text that lists several names. In the second use a shorter name
// also matches as part of a longer one, as "arm" would in "arm_up", so take care when naming
// bones.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Compares whole names, unlike Contains, so a bone is listed only by its exact name.
bool IsListed(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Brings an angle into 0 up to but not including 360. fmod keeps the sign of its input, hence the
// correction for negatives: -30 stays -30 and becomes 330, while 725 becomes 5.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// The figure's layers: bones pass through each other and through ropes.
void ApplyFigureLayers() {
    const int agent = Platform::LayerMask::NameToLayer(kAgentLayer);
    const int rope = Platform::LayerMask::NameToLayer(kRopeLayer);
    // A negative index means the layer does not exist. Without the agent layer there is nothing to
    // set, while a missing rope layer only skips the rope rule.
    if (agent < 0) return;
    Platform::Physics2D::IgnoreLayerCollision(agent, agent, true);
    if (rope >= 0) Platform::Physics2D::IgnoreLayerCollision(agent, rope, true);
}

}  // namespace

AgentHandler::AgentHandler(std::shared_ptr<Platform::SignalBus> signalBus,
                           std::shared_ptr<Services::SoundServices> soundServices,
                           std::shared_ptr<IScreenManager> screenManager,
                           std::shared_ptr<Blueprints::MiscParamBlueprint> miscParam,
                           std::shared_ptr<IGameAssets> gameAssets,
                           std::shared_ptr<ILogService> logService)
    : signalBus_(std::move(signalBus)),
      soundServices_(std::move(soundServices)),
      miscParam_(std::move(miscParam)),
      gameAssets_(std::move(gameAssets)),
      logService_(std::move(logService)) {
    // Without a screen manager or a root canvas the camera handle stays empty, and BeginDrag then
    // returns before it selects a bone.
    if (screenManager)
        if (auto* canvas = screenManager->RootUICanvas())
            mainCamera = Handle<Platform::Camera>(canvas->UICamera());
}

// Tasks still waiting are cancelled here. The alive_ object goes away with the handler, which is
// what the collision callbacks test before they use it.
AgentHandler::~AgentHandler() {
    *alive_ = false;
    binding_.Cancel();
}

void AgentHandler::Log(const std::string& text) const {
    if (logService_) logService_->Log(text, Tovarin::Scripts::Utilities::LogService::LogLevel::LOG);
}

void AgentHandler::LogError(const std::string& text) const {
    if (logService_)
        logService_->Error(text);
    else
        Platform::Console::Error(text);
}

// Gives null both for a name that was never registered and for a bone destroyed since, so callers
// need one check. The maps are filled by SetUpBones, some frames after BindData at the earliest.
GameObject* AgentHandler::Bone(const std::string& name) const {
    auto it = boneIndexes.find(name);
    return it == boneIndexes.end() ? nullptr : it->second.Get();
}
Platform::HingeJoint2D* AgentHandler::BoneJoint(const std::string& name) const {
    auto it = boneJoints.find(name);
    return it == boneJoints.end() ? nullptr : it->second.Get();
}
Platform::Rigidbody2D* AgentHandler::BoneRigidbody(const std::string& name) const {
    auto it = boneRigidbodies.find(name);
    return it == boneRigidbodies.end() ? nullptr : it->second.Get();
}

// --- binding ------------------------------------------------------------------------------

void AgentHandler::Unbind() {
    // The old source is cancelled before it is replaced: tasks of the previous binding end, and
    // Lifetime then links new tasks to a source that is still live. Keeping the cancelled one
    // would end the next set-up at its first wait.
    binding_.Cancel();
    binding_ = Platform::CancellationSource();
    for (auto& token : tokens_) signalBus_->TryUnsubscribe(token);
    tokens_.clear();
    for (auto& subscription : hitSubscriptions_) subscription->Dispose();
    hitSubscriptions_.clear();
    // These tweens repeat for ever and write through a raw pointer to the head's skeleton bone, so
    // they must be stopped before the handler moves on to another figure.
    for (auto& tween : headTweens_) tween.Kill();
    headTweens_.clear();
    faceTweens.clear();
    bonesReady_ = false;
}

// Can be called again for another figure, as it first drops the subscriptions and tasks of the
// last one. The figure is required and its absence throws, but only after that clean-up, so a
// failed call leaves the handler unbound. The other components are held by handles and may be
// missing.
void AgentHandler::BindData(AgentData data) {
    Unbind();
    auto* root = data.first;
    if (!root) throw Platform::ArgumentMissingError("AgentHandler.BindData needs the figure");
    agent = Handle<GameObject>(root);
    controller_ = Handle<StickManController>(data.second);
    ragdoll_ =
        Handle<Platform::SkeletonRagdoll2D>(root->GetComponent<Platform::SkeletonRagdoll2D>());
    SkeletonAnimation =
        Handle<Platform::SkeletonAnimation>(root->GetComponent<Platform::SkeletonAnimation>());
    bloodParticles.clear();
    auto* line = root->GetOrAddComponent<Platform::LineRenderer>();
    line->SetPositionCount(2);
    line->SetWidth(0.06f, 0.03f);
    line->SetColors({1, 1, 1, 0.9f}, {1, 1, 1, 0.5f});
    line->sortingOrder = 20;
    dragLine = Handle<Platform::LineRenderer>(line);
    ApplyFigureLayers();
    ActiveCollision(true);

    // Has to come after the agent handle is set, because Lifetime reads it to add the figure's
    // destroy token. The set-up runs on by itself, so the bone maps are not ready when BindData
    // returns; bonesReady_ tells when they are.
    auto setUp = SetUpBones(Lifetime());
    setUp.Forget();

    tokens_.push_back(signalBus_->Subscribe<Signal::PlayerBeginDragSignal>(
        [this](const Signal::PlayerBeginDragSignal& s) { BeginDrag(s); }));
    tokens_.push_back(signalBus_->Subscribe<Signal::PlayerDragSignal>(
        [this](const Signal::PlayerDragSignal& s) { Drag(s); }));
    tokens_.push_back(signalBus_->Subscribe<Signal::PlayerEndDragSignal>(
        [this](const Signal::PlayerEndDragSignal& s) { EndDrag(s); }));
    // Remembers the latest pointer position; ExplodeRagdoll sends it with the kill signal.
    tokens_.push_back(signalBus_->Subscribe<Signal::CameraPointerSignal>(
        [this](const Signal::CameraPointerSignal& s) { agentSpawnWorldPoint = s.WorldPosition; }));
    // Sets force and enabled state at once on the bones that received a Balance in set-up, without
    // easing. A later ActiveBalanceBone call changes the force again but leaves the enabled state
    // as set here.
    tokens_.push_back(signalBus_->Subscribe<Signal::HingeJoint2DBalanceSignal>(
        [this](const Signal::HingeJoint2DBalanceSignal& s) {
            for (auto& handle : balanceBones)
                if (auto* balance = handle.Get()) {
                    balance->force = s.Force;
                    balance->SetEnabled(s.Active);
                }
        }));
    tokens_.push_back(
        signalBus_->Subscribe<Signal::SetSkinSignal>([this](const Signal::SetSkinSignal& s) {
            auto* skeleton = SkeletonAnimation.Get();
            if (!skeleton || !skeleton->GetSkeleton()) return;
            // Applies a comma-separated list of skins from left to right. For "a,b" the first pass
            // takes "a" and moves start to 2, the second finds no comma, takes "b" and moves start
            // to 4, past the size of 3, which ends the loop.
            size_t start = 0;
            while (start <= s.SkinName.size()) {
                size_t end = s.SkinName.find(',', start);
                if (end == std::string::npos) end = s.SkinName.size();
                const std::string name = s.SkinName.substr(start, end - start);
                // Caught per name, so one unknown skin is logged and the remaining names are still
                // applied.
                try {
                    skeleton->SetSkin(name);
                } catch (const std::exception& e) {
                    LogError(std::string("SetSkinSignal: ") + e.what());
                }
                start = end + 1;
            }
            // Called once after the whole list, not per skin.
            skeleton->ApplyNow();
        }));

    SetShockShader(0);
    if (logService_) logService_->LogWithColor("BindData", Platform::Color{1, 0, 1, 1});
}

// Ends the binding and switches dragging off, so drag signals are refused from here on. The copies
// of the water effect go back to the object pool; a failure there is only logged, so it can't
// interrupt the caller's teardown.
void AgentHandler::Dispose() {
    Unbind();
    Draggable = false;
    if (WaterPrefab)
        if (auto* pool = Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager::Instance()) {
            try {
                pool->RecycleAll(WaterPrefab.get());
            } catch (const std::exception& e) {
                LogError(std::string("AgentHandler: ") + e.what());
            }
        }
}

// Writes the same value to the outline and the texture layer fades: BindData passes 0 for the
// normal look and a shocking hit passes 1. A renderer without a material gets a new one first, as
// there would be nothing to hold the values.
void AgentHandler::SetShockShader(float value) {
    auto* root = agent.Get();
    if (!root) return;
    auto* renderer = root->GetComponent<Platform::SkeletonAnimation>();
    if (!renderer) return;
    auto material = renderer->SharedMaterial();
    if (!material) {
        material = std::make_shared<Platform::Material>();
        renderer->SetSharedMaterial(material);
    }
    material->SetFloat(Platform::Material::kOuterOutlineFade, value);
    material->SetFloat(Platform::Material::kTextureLayer1Fade, value);
}

// Turns contact between the figure and the DragIgnoreCollision layer on or off. The physics call
// takes "ignore", hence the negation. This is a rule between layers, so it holds for everything on
// those two layers and not just for this figure. BeginDrag switches it off and Tick switches it on
// again.
void AgentHandler::ActiveCollision(bool active) {
    Log(std::string("ActiveCollision") + (active ? "True" : "False"));
    activeCollision = active;
    const int agentLayer = Platform::LayerMask::NameToLayer(kAgentLayer);
    const int dragLayer = Platform::LayerMask::NameToLayer(kDragIgnoreLayer);
    if (agentLayer >= 0 && dragLayer >= 0)
        Platform::Physics2D::IgnoreLayerCollision(agentLayer, dragLayer, !active);
}

// --- bones --------------------------------------------------------------------------------

Platform::CancellationSource AgentHandler::Lifetime() const {
    // Links two ends of life, so a task stops when the binding is replaced or disposed of and also
    // when the figure is destroyed. The source is returned by value and handed to the task, which
    // keeps it in its own frame while it waits.
    std::vector<Platform::CancellationToken> parents{binding_.Token()};
    if (auto* root = agent.Get()) parents.push_back(root->DestroyToken());
    return Platform::CancellationSource::CreateLinked(parents);
}

// Prepares each child of the figure in turn: layer, collider, balance, lookup entries and
// collision callback, then the materials and the arm limits. The children are only read once the
// ragdoll reports itself active. bonesReady_ is set on the last line, so any early exit leaves it
// false.
Task<> AgentHandler::SetUpBones(Platform::CancellationSource life) {
    const auto token = life.Token();
    Handle<Platform::SkeletonRagdoll2D> ragdoll = ragdoll_;
    std::function<bool()> active = [ragdoll] {
        auto* r = ragdoll.Get();
        return r && r->IsActive();
    };
    // Never in the binding's own frame: rows that tune the balance right after binding count.
    auto next = Platform::NextFrame(token);
    co_await next;
    auto wait = Platform::WaitUntil(active, token);
    co_await wait;
    // The figure may have been destroyed during the waits, so it is looked up again and not
    // carried over from before them.
    auto* root = agent.Get();
    if (!root) co_return;

    boneIndexes.clear();
    boneJoints.clear();
    boneRigidbodies.clear();
    auto* skeleton = SkeletonAnimation.Get();
    Platform::Bone* headBone =
        skeleton ? skeleton->FindBone(GameConstants::TagsAgentBodyPart::HEAD) : nullptr;
    const int agentLayer = Platform::LayerMask::NameToLayer(kAgentLayer);
    const std::vector<Platform::Transform*> children = root->GetTransform()->Children();
    // The children are copied into handles because the loop pauses at the head while its effects
    // load. A bone destroyed in that time then reads as null and is skipped.
    std::vector<Handle<GameObject>> bones;
    for (auto* child : children) bones.emplace_back(child->GetGameObject());

    try {
        for (auto& handle : bones) {
            auto* go = handle.Get();
            if (!go) continue;
            if (agentLayer >= 0) go->SetLayer(agentLayer);
            const std::string& n = go->Name();
            // Helper objects of the ragdoll are not bones: they get the layer but no balance, map
            // entry or callback. Those that also carry "Blood Particle" in their name are kept as
            // the templates SpawnBlood copies.
            if (Contains(n, "RagdollRoot") || Contains(n, "Ignored Bone")) {
                if (Contains(n, "Blood Particle"))
                    if (auto* ps = go->GetComponent<Platform::ParticleSystem>())
                        bloodParticles.emplace_back(ps);
                continue;
            }
            const bool isHead = n == GameConstants::TagsAgentBodyPart::HEAD;
            if (isHead)
                if (auto* box = go->GetComponent<Platform::BoxCollider2D>()) {
                    // The head collides as a circle in place of its box, with the same centre and
                    // half the box's width as radius: a box 0.8 wide gives a radius of 0.4.
                    box->SetEnabled(false);
                    auto* circle = go->AddComponent<Platform::CircleCollider2D>();
                    circle->offset = box->offset;
                    circle->radius = box->size.x / 2;
                }
            if (!IsListed(GameConstants::DontAddBalanceForTheseBones, n)) {
                auto* balance = go->GetComponent<Balance>();
                if (!balance) {
                    balance = go->AddComponent<Balance>();
                    balanceBones.emplace_back(balance);
                }
                // The bone's angle at set-up becomes the pose it is balanced towards, moved into 0
                // to 360: a bone standing at -30 gets 330.
                balance->targetRotation = Wrap360(go->GetTransform()->EulerAngles().z);
                // The first match wins: a name found in alwaysNeedBalance gets 100 even if it is
                // the head, otherwise the head gets 10 and the rest balanceForce. Set-up writes
                // the force directly; later changes back to full are eased.
                balance->force = Contains(alwaysNeedBalance, n) ? 100.0f
                                 : isHead                       ? 10.0f
                                                                : balanceForce;
            }
            if (n == GameConstants::TagsAgentBodyPart::HIP) {
                // Keeps the hip collider's offset so that Tick can centre its search circle on the
                // collider and not on the bone's origin.
                if (auto* box = go->GetComponent<Platform::BoxCollider2D>())
                    boxOffset = Vector3(box->offset.x, box->offset.y, 0);
                boneCenter = Handle<Platform::Transform>(go->GetTransform());
            }
            // Names are the keys of all three maps, so a second bone with the same name would be
            // unreachable. The throw lands in the catch below, which logs it and ends the set-up
            // with the bones done so far.
            if (boneIndexes.contains(n))
                throw Platform::DuplicateKeyError("The figure has two bones named '" + n + "'");
            boneIndexes.emplace(n, Handle<GameObject>(go));
            // An entry is made even when the bone has no joint or body. The maps therefore hold
            // the same names, and readers must test the handle and not just the key.
            boneJoints.emplace(
                n, Handle<Platform::HingeJoint2D>(go->GetComponent<Platform::HingeJoint2D>()));
            boneRigidbodies.emplace(
                n, Handle<Platform::Rigidbody2D>(go->GetComponent<Platform::Rigidbody2D>()));
            if (isHead) {
                if (!headBone)
                    throw Platform::KeyNotFoundError("Bone 'head' not found in the skeleton.");
                // The amount is the scale the tween runs to, not an addition: from 1 with an
                // amount of 1.2 the head swells to 1.2 and returns, over and over.
                const float amount = miscParam_ ? miscParam_->HeadScaleAmount : 0.0f;
                const float duration = miscParam_ ? miscParam_->HeadScaleDuration : 0.0f;
                // Without tuning values the pulse would shrink the head away.
                if (amount > 0 && duration > 0) {
                    auto& tweens = Platform::CurrentTweens();
                    auto target = Platform::TweenTargetOf(root);
                    auto x =
                        tweens
                            .To([headBone] { return headBone->scaleX; },
                                [headBone](float v) { headBone->scaleX = v; }, amount, duration)
                            .SetLoops(-1, Platform::LoopType::Yoyo)
                            .SetTarget(target);
                    auto y =
                        tweens
                            .To([headBone] { return headBone->scaleY; },
                                [headBone](float v) { headBone->scaleY = v; }, amount, duration)
                            .SetLoops(-1, Platform::LoopType::Yoyo)
                            .SetTarget(target);
                    headTweens_.push_back(x);
                    headTweens_.push_back(y);
                    faceTweens.push_back(y);
                }
                // The loop waits here, so bones that come after the head are registered only once
                // both effects have been tried. The figure is checked again afterwards, since it
                // can vanish during the load.
                auto effects = LoadHeadEffects(Handle<GameObject>(go), token);
                co_await effects;
                if (!agent.Get()) co_return;
            }
            Handle<GameObject> bone(go);
            // The callback holds only a weak reference to alive_, so a collision reported after
            // the handler is gone fails the lock and never touches this.
            hitSubscriptions_.push_back(
                Platform::PhysicsEvents2D::Of(*go).OnCollisionEnter().Subscribe(
                    [this, bone,
                     alive = std::weak_ptr<bool>(alive_)](const Platform::Collision2D& c) {
                        if (alive.lock()) OnHit(bone, c);
                    }));
            if (n == "target")
                if (auto* joint = go->GetComponent<Platform::HingeJoint2D>())
                    joint->limits = {0, 0};
        }
    } catch (const Platform::OperationCanceledError&) {
        // Cancelling is a normal end of the set-up, so it passes on without being logged as an
        // error like the failures below.
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("AgentHandler bone set-up stopped: ") + e.what());
        co_return;
    }

    // Has to follow the loop, because the material is given to the bodies collected in
    // boneRigidbodies.
    auto materials = LoadMaterials(token);
    co_await materials;

    for (auto& [name, handle] : boneJoints) {
        auto* joint = handle.Get();
        if (!joint) continue;
        const std::string& jn = joint->GetGameObject()->Name();
        // Limits in degrees, mirrored between the sides: the left upper arm swings from -20 to 60
        // and the right one from -60 to 20. Joints with other names keep the limits they have.
        if (jn == GameConstants::TagsAgentBodyPart::LEFTARM_UP)
            joint->limits = {-20, 60};
        else if (jn == GameConstants::TagsAgentBodyPart::LEFTARM_DOWN)
            joint->limits = {-20, 80};
        else if (jn == GameConstants::TagsAgentBodyPart::RIGHTARM_UP)
            joint->limits = {-60, 20};
        else if (jn == GameConstants::TagsAgentBodyPart::RIGHTARM_DOWN)
            joint->limits = {-80, 20};
    }
    bonesReady_ = true;
}

// Loads the water and dizzy effects one after the other and hangs a pooled copy of each on the
// head. Water starts visible, dizzy hidden until ExplodeRagdoll shows it. A failed load is logged
// and the next effect still tried; without assets or a pool nothing is done.
Task<> AgentHandler::LoadHeadEffects(Handle<GameObject> head, Platform::CancellationToken token) {
    auto* pool = Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager::Instance();
    if (!gameAssets_ || !pool) co_return;
    struct Effect {
        // Pointers to the handler's own members, so one loop can fill both pairs of prefab and
        // instance.
        const std::string* key;
        std::shared_ptr<GameObject>* prefab;
        Handle<GameObject>* instance;
        bool active;
    };
    const Effect effects[] = {
        {&GameConstants::TagsAgentBodyPart::WATER_DROP, &WaterPrefab, &WaterInstance, true},
        {&GameConstants::TagsAgentBodyPart::DIZZY_EFFECT, &DizzyPrefab, &DizzyInstance, false}};
    for (const auto& effect : effects) {
        auto handle = gameAssets_->LoadAssetAsync<GameObject>(*effect.key, true, "");
        std::shared_ptr<GameObject> prefab;
        try {
            auto load = handle.ToTask();
            prefab = co_await load;
        } catch (const std::exception& e) {
            LogError("AgentHandler: no head effect '" + *effect.key + "': " + e.what());
            continue;
        }
        // The binding may have ended during the load. Throwing here comes before the result is
        // stored, so an outdated set-up doesn't overwrite what belongs to a newer one.
        token.ThrowIfCancellationRequested();
        auto* headObject = head.Get();
        if (!prefab || !headObject) continue;
        *effect.prefab = prefab;
        auto* made = pool->Spawn(prefab.get(), nullptr, prefab->GetTransform()->LocalPosition(),
                                 prefab->GetTransform()->LocalEulerAngles());
        if (!made) continue;
        made->GetTransform()->SetParent(headObject->GetTransform(), false);
        made->SetActive(effect.active);
        *effect.instance = Handle<GameObject>(made);
    }
}

// Gives all the registered bodies the same physics material. If it can't be loaded, the error is
// logged and the bodies keep what they have; the set-up still goes on to the arm limits.
Task<> AgentHandler::LoadMaterials(Platform::CancellationToken token) {
    if (!gameAssets_) co_return;
    std::shared_ptr<Platform::PhysicsMaterial2D> material;
    try {
        auto handle =
            gameAssets_->LoadAssetAsync<Platform::PhysicsMaterial2D>(kMaterialKey, true, "");
        auto load = handle.ToTask();
        material = co_await load;
    } catch (const std::exception& e) {
        LogError(std::string("AgentHandler: no material 'BouncinessPlayer': ") + e.what());
        co_return;
    }
    token.ThrowIfCancellationRequested();
    for (auto& [name, handle] : boneRigidbodies)
        if (auto* body = handle.Get()) body->sharedMaterial = material;
}

// --- balance ------------------------------------------------------------------------------

void AgentHandler::ActiveBalanceBone(bool on, const std::string& ignore) {
    // A dead figure must stay limp, so a ground check that finishes late can't raise it again.
    if (exploded) return;
    if (on) {
        for (auto& handle : balanceBones) {
            auto* balance = handle.Get();
            if (!balance) continue;
            const std::string& name = balance->GetGameObject()->Name();
            // The ignore text may list several names; a bone whose name occurs anywhere in it is
            // left alone.
            if (!ignore.empty() && Contains(ignore, name)) continue;
            const float to = Contains(alwaysNeedBalance, name) ? 100.0f : balanceForce;
            // Reads and writes go through the handle, so a bone destroyed while its force is
            // easing is harmless. The tween starts from the present force, which avoids a jerk
            // when balance returns midway.
            auto tween = Platform::CurrentTweens()
                             .To([handle] { return handle.Get() ? handle.Get()->force : 0.0f; },
                                 [handle](float v) {
                                     if (auto* b = handle.Get()) b->force = v;
                                 },
                                 to, kBalanceEaseSeconds)
                             .SetTarget(Platform::TweenTargetOf(balance->GetGameObject()));
            balanceBonesTween.push_back(tween);
        }
        return;
    }
    // Running tweens must be stopped before the forces are cleared, or their next step would lift
    // the forces again.
    for (auto& tween : balanceBonesTween)
        if (tween.IsActive() && !tween.IsComplete()) tween.Kill();
    balanceBonesTween.clear();
    for (auto& handle : balanceBones) {
        auto* balance = handle.Get();
        if (!balance) continue;
        if (!ignore.empty() && Contains(ignore, balance->GetGameObject()->Name())) continue;
        balance->force = 0;
    }
}

// --- hits ---------------------------------------------------------------------------------

void AgentHandler::OnHit(Handle<GameObject> bone, const Platform::Collision2D& collision) {
    // Sorts one collision by the other object's tags. An attack tag cuts the joint and the sorting
    // continues, so the same object can also explode or shock; those two return at once. Anything
    // else, an object without tags included, goes on to the ground check.
    if (exploded) return;
    auto* other = collision.gameObject;
    if (!other) return;
    if (auto* tags = other->GetComponent<ComponentTag>()) {
        if (tags->HasTag(GameConstants::TagsObstacles::ATTACK))
            if (auto* b = bone.Get()) CutBone(b);
        // The cut's listeners may have changed the tags.
        if (tags->HasTag(GameConstants::TagsObstacles::EXPLOSION)) {
            ExplodeRagdoll(collision.transform);
            return;
        }
        if (tags->HasTag(GameConstants::TagsObstacles::ELECTRUCUTED)) {
            SetShockShader(1);
            // The source of the shock is kept as a handle, since it may be gone by the time the
            // shock ends.
            auto shock = Electrocute(Handle<Platform::Transform>(collision.transform), Lifetime());
            shock.Forget();
            return;
        }
    }
    auto wait = BalanceAfterGround(Handle<GameObject>(other), Lifetime());
    wait.Forget();
}

Task<> AgentHandler::BalanceAfterGround(Handle<GameObject> other,
                                        Platform::CancellationSource life) {
    try {
        // The tag is read a few frames after the contact, and an object destroyed by then counts
        // as no ground. On cancellation the task leaves without using the handler, which may no
        // longer exist.
        auto wait = Platform::DelayFrame(kGroundCheckFrames, life.Token());
        co_await wait;
    } catch (const Platform::OperationCanceledError&) {
        co_return;
    }
    auto* go = other.Get();
    if (!agent.Get() || !go) co_return;
    if (go->Tag() == GameConstants::TagsObstacles::GROUND) ActiveBalanceBone(true, "");
}

void AgentHandler::CutBone(GameObject* bone) {
    auto* joint = bone->GetComponent<Platform::HingeJoint2D>();
    // A joint that is already off was cut before. This check limits the attack signal and the
    // blood to one per joint, however often the bone is hit, and skips bones that hang on no
    // joint.
    if (!joint || !joint->Enabled()) return;
    joint->SetEnabled(false);
    signalBus_->Fire(Signal::OnAttackedSignal{});
    SpawnBlood(bone);
}

// Plays a pooled copy of the first blood template on the bone. Does nothing if set-up found no
// template.
void AgentHandler::SpawnBlood(GameObject* bone) {
    if (bloodParticles.empty()) return;
    auto* blood = bloodParticles.front().Get();
    auto* pool = Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager::Instance();
    if (!blood || !pool || !bone) return;
    auto* made =
        pool->Spawn(blood->GetGameObject(), bone->GetTransform(), bone->GetTransform()->Position());
    if (!made) return;
    // Moves the copy onto the bone's origin once it has its parent.
    made->GetTransform()->SetLocalPosition(Vector3::Zero());
    made->SetActive(true);
    if (auto* ps = made->GetComponent<Platform::ParticleSystem>()) ps->Play();
}

Task<> AgentHandler::Electrocute(Handle<Platform::Transform> point,
                                 Platform::CancellationSource life) {
    const auto token = life.Token();
    // A cancelled wait resumes later, maybe after this handler is gone: from the resume on only
    // what the frame holds is touched.
    struct Count {
        // Holds its own share of the counter and lowers it on every way out, cancellation
        // included, so the count of running shocks stays right even if the handler is already
        // gone.
        std::shared_ptr<int> n;
        ~Count() { --*n; }
    } count{shocks_};
    ++*count.n;
    if (auto* skeleton = SkeletonAnimation.Get()) {
        try {
            skeleton->SetSkin(GameConstants::TagsObstacles::ELECTRUCUTEDMOUTH);
        } catch (const std::exception& e) {
            LogError(std::string("AgentHandler: ") + e.what());
        }
    }
    // Copied out of the map, so the loop doesn't depend on boneRigidbodies staying unchanged
    // across its waits.
    std::vector<Handle<Platform::Rigidbody2D>> bodies;
    for (auto& [name, body] : boneRigidbodies)
        if (body.Get()) bodies.push_back(body);
    float elapsed = 0;
    // Balance would fight the random pushes, so it is dropped before the first one.
    ActiveBalanceBone(false, "");
    try {
        // Pushes each body in a random direction once per shockFrequency until shockDuration is
        // used up. Time is counted in whole steps: with a duration of 1 and a step of 0.3 there
        // are pushes at 0, 0.3, 0.6 and 0.9, and the loop ends at 1.2. A blast from elsewhere ends
        // it sooner.
        while (elapsed < shockDuration && !exploded) {
            for (auto& handle : bodies)
                if (auto* body = handle.Get()) {
                    const float u = Platform::Random::Range(-1.0f, 1.0f);
                    const float v = Platform::Random::Range(-1.0f, 1.0f);
                    body->AddForce(Vector2(u * shockForce, v * shockForce),
                                   Platform::ForceMode2D::Force);
                }
            auto wait = Platform::Delay(shockFrequency, Platform::ClockKind::Scaled, token);
            co_await wait;
            elapsed += shockFrequency;
        }
    } catch (const Platform::OperationCanceledError&) {
        co_return;
    }
    // The shock ends in the kill. If something else exploded the figure meanwhile, this call
    // returns at once, so overlapping shocks kill only once.
    ExplodeRagdoll(point.Get());
}

// --- the kill -----------------------------------------------------------------------------

void AgentHandler::ExplodeRagdoll(Platform::Transform* explosionPoint) {
    // Kills the figure, once. The kill is announced first, then the figure loses its tags and
    // balance, and only with a known explosion point is it also thrown apart.
    if (exploded) return;
    // Wrapped in a handle because the signal below runs listeners that may destroy the object; the
    // point is checked after that.
    Handle<Platform::Transform> point(explosionPoint);
    for (auto& tween : faceTweens) tween.Kill();
    faceTweens.clear();
    if (auto* line = dragLine.Get()) line->SetPositionCount(0);
    if (soundServices_) {
        // A missing sound row must not cost the player the win.
        try {
            soundServices_->PlaySound("10", 1.0f, false);
        } catch (const std::exception& e) {
            LogError(std::string("AgentHandler: sound 10: ") + e.what());
        }
    }
    // A squared length under 1e-10 means the point is within 0.00001 of the origin, which is taken
    // as no pointer position received. The head's position stands in for it.
    if (agentSpawnWorldPoint.SqrMagnitude() < 1e-10f)
        if (auto* root = agent.Get())
            if (auto* head = root->GetTransform()->Find(GameConstants::TagsAgentBodyPart::HEAD))
                agentSpawnWorldPoint = head->Position();
    signalBus_->Fire(Signal::RagdollKilledSignal{agentSpawnWorldPoint});

    auto* root = agent.Get();
    // Objects that touch the remains find no tags on them any more.
    if (root)
        for (auto* tags : root->GetComponentsInChildren<ComponentTag>(false)) tags->ClearTags();
    exploded = true;
    for (auto& tween : balanceBonesTween)
        if (tween.IsActive() && !tween.IsComplete()) tween.Kill();
    balanceBonesTween.clear();

    // The kill has been announced and exploded is set by now, so a missing point costs only the
    // blast. This happens, for example, when the source of a shock is destroyed before the shock
    // ends.
    if (!point.Get()) {
        Platform::Console::Error("Explosion point is not assigned.");
        return;
    }
    if (!root) return;
    // The ragdoll component is switched off before joints are released and impulses applied to the
    // bodies.
    if (auto* ragdoll = ragdoll_.Get()) ragdoll->SetEnabled(false);
    signalBus_->Fire(Signal::OnExplodeSignal{root->GetTransform()->Position()});

    for (auto& [name, handle] : boneJoints) {
        auto* joint = handle.Get();
        if (!joint) continue;
        if (IsListed(GameConstants::DontBreakOnExplodeBones, name)) continue;
        const std::string& jn = joint->GetGameObject()->Name();
        // Here the constant is the list and the joint's name is searched in it. Such joints turn
        // freely from now on but may still hold.
        if (Contains(GameConstants::TagsAgentBodyPart::DEACTIVEHINGEJOINT, jn))
            joint->useLimits = false;
        if (Contains(GameConstants::TagsAgentBodyPart::HEAD, jn)) joint->SetEnabled(false);
        // Each remaining joint is drawn separately, so the figure comes apart differently each
        // time. Bones in DontBreakOnExplodeBones were skipped above and stay attached.
        if (Platform::Random::Value() <= kBreakChance) joint->SetEnabled(false);
    }
    for (auto& handle : balanceBones)
        if (auto* balance = handle.Get()) balance->force = 0;
    for (auto& [name, handle] : boneRigidbodies) {
        auto* body = handle.Get();
        if (!body) continue;
        // The direction is (-r, 0.5), so it points upwards and at most 45 degrees to either side:
        // r = 0.5 gives (-0.5, 0.5), which normalizes to about (-0.71, 0.71).
        const float r = Platform::Random::Range(-0.5f, 0.5f);
        Vector2 d(-r, 0.5f);
        d = d.Magnitude() < 0.00001f ? Vector2::Zero() : d.Normalized();
        body->AddForce(d * kExplosionImpulse, Platform::ForceMode2D::Impulse);
        const bool head = body->GetGameObject()->Name() == GameConstants::TagsAgentBodyPart::HEAD;
        // A second impulse: the head gets a small push straight up, while other bones get the
        // first one again and so twice kExplosionImpulse in total.
        body->AddForce(head ? Vector2(0, 1) : d * kExplosionImpulse,
                       Platform::ForceMode2D::Impulse);
        SpawnBlood(body->GetGameObject());
    }
    if (auto* dizzy = DizzyInstance.Get()) dizzy->SetActive(true);
}

// --- dragging -----------------------------------------------------------------------------

bool AgentHandler::IsOwnBone(const Handle<GameObject>& object) const {
    auto* go = object.Get();
    auto* root = agent.Get();
    return go && root && go->GetTransform()->Parent() == root->GetTransform();
}

// Picks the bone under the pointer and remembers how it was grabbed. The signal's WorldPosition is
// converted from screen to world here, whereas Drag takes its MousePosition as world coordinates
// already.
void AgentHandler::BeginDrag(const Signal::PlayerBeginDragSignal& s) {
    if (!Draggable || !IsOwnBone(s.GameObject)) return;
    auto* camera = mainCamera.Get();
    auto* root = agent.Get();
    if (!camera || !root) return;
    const Vector3 world =
        camera->ScreenToWorldPoint(Vector3(s.WorldPosition.x, s.WorldPosition.y, 0));
    auto* collider = Platform::Physics2D::OverlapPoint(Vector2(world.x, world.y));
    if (!collider) return;
    // The figure's root must be on the same layer as its bones, or no grab succeeds.
    if (collider->GetGameObject()->Layer() != root->Layer()) return;
    selectedBone = Handle<Platform::Rigidbody2D>(collider->AttachedRigidbody());
    if (auto* bone = selectedBone.Get()) {
        const Vector3 grab = camera->ScreenToWorldPoint(
            Vector3(s.WorldPosition.x, s.WorldPosition.y, camera->nearClipPlane));
        const Vector2 p = bone->Position();
        // The distance from the grabbed point to the bone's position. Drag adds it to the pointer,
        // so the bone doesn't jump to it: a bone at x = 2 grabbed at 1.5 has an offset of 0.5, and
        // a pointer at 4 sends it to 4.5.
        offset = Vector3(p.x, p.y, bone->GetTransform()->Position().z) - grab;
        if (auto* line = dragLine.Get()) line->SetPositionCount(2);
        // Lets the figure be pulled through the DragIgnoreCollision layer. EndDrag does not
        // restore this; Tick does when there is room.
        ActiveCollision(false);
    }
    if (auto* water = WaterInstance.Get()) water->SetActive(false);
}

void AgentHandler::Drag(const Signal::PlayerDragSignal& s) {
    if (!Draggable || !IsOwnBone(s.GameObject)) return;
    auto* bone = selectedBone.Get();
    if (exploded || !bone) return;
    // Repeated on every move, because a ground contact during the drag can start the balance
    // easing back in.
    ActiveBalanceBone(false, "");
    const Vector3 target = s.MousePosition + offset;
    const Vector2 p = bone->Position();
    const Vector3 from(p.x, p.y, bone->GetTransform()->Position().z);
    // Limits the step by speed and frame time, so the bone trails a fast pointer and never passes
    // the target.
    const Vector3 next =
        Vector3::MoveTowards(from, target, kDragSpeed * Platform::Time::DeltaTime());
    bone->MovePosition(Vector2(next.x, next.y));
    if (auto* line = dragLine.Get()) {
        // The line runs from the grabbed point on the bone to the pointer, and shrinks to nothing
        // when the bone has caught up.
        const Vector3 start = next - offset;
        line->SetPositionCount(2);
        line->SetPosition(0, Vector3(start.x, start.y, 0));
        line->SetPosition(1, Vector3(s.MousePosition.x, s.MousePosition.y, 0));
    }
}

// Lets go of the bone, eases balance back in and swaps the line for the water effect. After an
// explosion the balance call does nothing, so a dead figure stays limp.
void AgentHandler::EndDrag(const Signal::PlayerEndDragSignal& s) {
    if (!Draggable || !IsOwnBone(s.GameObject)) return;
    if (selectedBone.Get()) {
        selectedBone = {};
        ActiveBalanceBone(true, "");
    }
    selectedBone = {};
    if (auto* line = dragLine.Get()) line->SetPositionCount(0);
    if (auto* water = WaterInstance.Get()) water->SetActive(true);
}

// Restores the contact that dragging switched off, but only when no bone is held and no
// DragIgnoreCollision collider lies within kClearRadius of the hip. Turning it on while
// overlapping would leave the figure inside an obstacle it collides with.
void AgentHandler::Tick() {
    if (activeCollision || selectedBone.Get()) return;
    auto* hip = boneCenter.Get();
    if (!hip) return;
    const Vector3 c = hip->Position() + boxOffset;
    // Room for one result is enough, since only none or some matters.
    Platform::Collider2D* result[1] = {nullptr};
    const int found = Platform::Physics2D::OverlapCircleNonAlloc(
        Vector2(c.x, c.y), kClearRadius, result, 1,
        Platform::LayerMask::GetMask({kDragIgnoreLayer}));
    if (found == 0) ActiveCollision(true);
}

}  // namespace Game::Scripts::Gameplay
