/*
 * Carries out the level verbs that tie a ragdoll figure to ropes, tacks and joints, each driven by
 * a short value text. The waiting verbs share one path: split the value, resolve its ids through
 * GamePlayDataState, wait until the figure's ragdoll is active, then look up a bone by name and
 * change it. TackOnBone and PinEndsOf hold that path for two verbs each and return empty ends when
 * an object disappeared meanwhile. The figure handler is shared state: "set_stickman" and
 * "set_rope" both write its balance force, so the later one wins. The registrations at the end
 * publish every behaviour under BaseBehaviour.
 */
#include "game/Scripts/Gameplay/Behaviour/Figure/FigureBehaviours.h"

#include <functional>

#include "features/Vesperin/Scripts/Extension/FeatureExtension.h"
#include "game/Scripts/Gameplay/Behaviour/ValueText.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "game/Scripts/Gameplay/Level/RopeCutterPresenter.h"
#include "game/Scripts/Gameplay/Level/RopeCutterView.h"
#include "platform/anim/Rope.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/di/RegistryRecipe.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/FixedJoint2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Game::Scripts::Gameplay::Behaviour {

using Platform::GameObject;
using Platform::Handle;
using Platform::Task;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// The count is a minimum: surplus parts are returned too, and callers ignore them. Empty parts
// count as well, so "fig:" passes a check for two and only fails later, when its empty second part
// is read as a number.
std::vector<std::string> Parts(const std::string& value, size_t count, const char* key,
                               const char* format) {
    auto parts = SplitValue(value, ':');
    if (parts.size() < count)
        throw Platform::FormatError(std::string(key) + ": '" + value + "' is not " + format);
    return parts;
}

// "1.5,-2" gives (1.5, -2). Components after the second are ignored, so "1,2,3" gives (1, 2).
Vector2 ParsePair(const std::string& text) {
    auto xy = SplitValue(text, ',');
    if (xy.size() < 2) throw Platform::FormatError("'" + text + "' is not x,y");
    return {ParseFloat(xy[0]), ParseFloat(xy[1])};
}

// All three components are required even where the physics is flat; "0.2,0.5" is rejected, not
// filled up with a zero z.
Vector3 ParseTriple(const std::string& text) {
    auto xyz = SplitValue(text, ',');
    if (xyz.size() < 3) throw Platform::FormatError("'" + text + "' is not x,y,z");
    return {ParseFloat(xyz[0]), ParseFloat(xyz[1]), ParseFloat(xyz[2])};
}

// Returns the pointer it was given, so the check can stand inline in front of a member call.
GameObject* RequiredSource(GameObject* source, const char* key) {
    if (!source) throw Platform::ArgumentMissingError(std::string(key) + " needs a source object");
    return source;
}

// Parent before children, siblings in order, and the first match wins when names repeat. An
// inactive child is skipped with its whole subtree, so an active bone below an inactive object is
// not found. The start node itself is compared without that activity test.
GameObject* FindDepthFirst(GameObject* node, const std::string& name) {
    if (node->Name() == name) return node;
    for (auto* child : node->GetTransform()->Children()) {
        auto* go = child->GetGameObject();
        if (!go->ActiveSelf()) continue;
        if (auto* found = FindDepthFirst(go, name)) return found;
    }
    return nullptr;
}

// May return null. The waiting callers store the result in a handle and test it only after the
// wait.
Level::RopeCutterView* RopeViewOf(GameObject* rope) {
    return rope->GetComponentInChildren<Level::RopeCutterView>(true);
}

}  // namespace

// A null handler is accepted here, since the joint and rope node verbs work without one; the verbs
// that need it fail in Handler() instead.
FigureBehaviour::FigureBehaviour(std::shared_ptr<UserData::GameDataState> gameDataState,
                                 std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                                 std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                                 std::shared_ptr<AgentHandler> agentHandler,
                                 Platform::DiContainer& container)
    : LifetimeBehaviour(std::move(gameDataState), std::move(levelBlueprint),
                        std::move(gamePlayDataState)),
      agentHandler_(std::move(agentHandler)),
      container_(container) {}

// Adds the null check that the recursive search lacks, because that search dereferences its node
// at once.
GameObject* FigureBehaviour::FindBone(GameObject* root, const std::string& name) {
    return root ? FindDepthFirst(root, name) : nullptr;
}

// The one place where a scene without a figure handler turns into an error; the key in the text
// tells which row asked for it.
AgentHandler& FigureBehaviour::Handler(const char* key) const {
    if (!agentHandler_)
        throw Platform::InvalidOperationError(std::string(key) +
                                              ": no figure handler in this scene");
    return *agentHandler_;
}

// The controller is read from the figure at the moment of binding, so the figure must still exist:
// after a wait, callers pass the object freshly resolved from their handle.
void FigureBehaviour::Bind(GameObject* figure, const char* key) const {
    Handler(key).BindData({figure, figure->GetComponent<StickManController>()});
}

// Returning does not prove that the ragdoll is ready: a figure that is already gone ends the task
// at once. Callers must therefore test their handle again afterwards. A figure without a ragdoll
// component never satisfies the condition, and the wait then lasts until the destroy token ends
// it.
Task<> FigureBehaviour::WaitForRagdoll(Handle<GameObject> figure) {
    auto* go = figure.Get();
    if (!go) co_return;
    Handle<Platform::SkeletonRagdoll2D> ragdoll(go->GetComponent<Platform::SkeletonRagdoll2D>());
    // Captures the handle, not the raw pointer, so each poll resolves it anew and a ragdoll
    // destroyed during the wait reads as inactive.
    std::function<bool()> active = [ragdoll] {
        auto* r = ragdoll.Get();
        return r && r->IsActive();
    };
    auto wait = Platform::WaitUntil(active, go->DestroyToken());
    co_await wait;
}

// --- binding ------------------------------------------------------------------------------

Task<> SetAgentBehavior::Execute(GameObject*, std::string value) {
    // "fig:12.5" binds the object registered as "fig" with a balance force of 12.5. Lookup and
    // parsing come before the wait, so a bad row fails immediately.
    auto parts = Parts(value, 2, "set_stickman", "figure:balance");
    GameObject* figure = GamePlayDataState->Get(parts[0]);
    const float force = ParseFloat(parts[1]);
    // Called only for its check: a missing handler is reported now and not after the ragdoll has
    // become active.
    Handler("set_stickman");
    Handle<GameObject> handle(figure);
    // This copy of the shared flag lives in the coroutine frame and outlasts the behaviour. After
    // the wait it must be tested before any member is used, because the destructor may have run
    // and set it to false.
    auto alive = alive_;
    auto wait = WaitForRagdoll(handle);
    co_await wait;
    if (!*alive || !handle.Get()) co_return;
    // Written before the binding, so the handler already holds the new force when it receives the
    // figure.
    Handler("set_stickman").balanceForce = force;
    Bind(handle.Get(), "set_stickman");
}

Task<> SetStickmanBehavior::Execute(GameObject*, std::string value) {
    // The whole value is one id, with no splitting: "fig:5" would be looked up as exactly that
    // text. Unlike "set_stickman", this neither waits for the ragdoll nor changes the balance
    // force.
    GameObject* figure = GamePlayDataState->Get(value);
    Bind(figure, "set_stickman_2");
    return Task<>::CompletedTask();
}

Task<> SetRopeBehaviour::Execute(GameObject*, std::string value) {
    auto parts = Parts(value, 3, "set_rope", "rope:figure:bone");
    GameObject* rope = GamePlayDataState->Get(parts[0]);
    GameObject* figure = GamePlayDataState->Get(parts[1]);
    const std::string boneName = parts[2];
    Handler("set_rope");
    // Runs before the first suspension, while the raw figure pointer is still good, and so takes
    // place even if the rope later turns out to have no tack.
    for (auto* injectable : figure->GetComponentsInChildren<IInjectable>(true))
        injectable->InjectFrom(container_);
    // Rope and figure can each be destroyed during the wait, so both are kept as handles and
    // resolved again after it.
    Handle<Level::RopeCutterView> view(RopeViewOf(rope));
    Handle<GameObject> handle(figure);
    auto alive = alive_;
    auto wait = WaitForRagdoll(handle);
    co_await wait;
    if (!*alive || !handle.Get()) co_return;
    auto& agent = Handler("set_rope");
    Bind(handle.Get(), "set_rope");
    GameObject* bone = FindBone(handle.Get(), boneName);
    // The bone set-up runs in a later frame, so these still shape its balance.
    agent.balanceForce = 0;
    agent.alwaysNeedBalance = "hip";
    auto* v = view.Get();
    auto* tack = v ? v->tackOnAgent.Get() : nullptr;
    // Without a tack or bone the verb stops here, with the figure already bound and its balance
    // already changed; only the hinge is left out.
    if (!tack || !bone) co_return;
    // The one offset serves two axes. With 0.5, the hinge anchor is (0.5, 0) in the bone's own
    // space, while the tack is placed 0.5 above the bone in world space. At unit scale the two
    // points coincide when the bone's local x axis points straight up.
    const float offset = v->connectBoneOffset;
    tack->GetTransform()->SetParent(bone->GetTransform());
    // An existing hinge on the bone is reused, so running the verb again re-points it and adds no
    // second one.
    auto* hinge = bone->GetOrAddComponent<Platform::HingeJoint2D>();
    hinge->anchor = Vector2(offset, 0);
    tack->GetTransform()->SetPosition(bone->GetTransform()->Position() + Vector3(0, offset, 0));
    hinge->connectedBody =
        Handle<Platform::Rigidbody2D>(tack->GetComponent<Platform::Rigidbody2D>());
}

// --- tacks --------------------------------------------------------------------------------

Task<FigureBehaviour::TackEnds> FigureBehaviour::TackOnBone(GameObject* rope, GameObject* figure,
                                                            std::string boneName) const {
    // The bone name is taken by value because it must survive the wait inside the coroutine frame.
    // Tack and bone are filled in together or not at all, which is why callers test only the tack.
    Handle<Level::RopeCutterView> view(RopeViewOf(rope));
    Handle<GameObject> handle(figure);
    auto alive = alive_;
    auto wait = WaitForRagdoll(handle);
    co_await wait;
    if (!*alive || !handle.Get()) co_return TackEnds{};
    GameObject* bone = FindBone(handle.Get(), boneName);
    auto* v = view.Get();
    auto* tack = v ? v->tackOnAgent.Get() : nullptr;
    if (!tack || !bone) co_return TackEnds{};
    // Only the parent changes here; each caller sets the local position that suits its own verb.
    tack->GetTransform()->SetParent(bone->GetTransform());
    co_return TackEnds{tack, bone};
}

Task<> SetRopeTackStickMan::Execute(GameObject*, std::string value) {
    // "rope:fig:hand:0.3" puts the tack at (0.3, 0, 0) in the space of the bone "hand".
    auto parts = Parts(value, 4, "create_rope_tack_stickman", "rope:figure:bone:offset");
    GameObject* rope = GamePlayDataState->Get(parts[0]);
    GameObject* figure = GamePlayDataState->Get(parts[1]);
    const float offset = ParseFloat(parts[3]);
    auto tacking = TackOnBone(rope, figure, parts[2]);
    auto ends = co_await tacking;
    if (!ends.tack) co_return;
    ends.tack->GetTransform()->SetLocalPosition(Vector3(offset, 0, 0));
    // A kinematic body is not moved by gravity or joint forces, so the tack stays with the bone it
    // is parented to and the rope cannot pull it off.
    ends.tack->GetOrAddComponent<Platform::Rigidbody2D>()->bodyType =
        Platform::RigidbodyType2D::Kinematic;
}

Task<> SetStickmanTackRope::Execute(GameObject*, std::string value) {
    auto parts = Parts(value, 4, "set_stickman_tack_rope", "rope:figure:bone:x,y,z");
    GameObject* rope = GamePlayDataState->Get(parts[0]);
    GameObject* figure = GamePlayDataState->Get(parts[1]);
    // The position uses commas, so it stays whole in the split on colons:
    // "rope:fig:hand:0.2,0.5,0" still has four parts.
    const Vector3 at = ParseTriple(parts[3]);
    auto tacking = TackOnBone(rope, figure, parts[2]);
    auto ends = co_await tacking;
    if (!ends.tack) co_return;
    ends.tack->GetTransform()->SetLocalPosition(at);
    // A hinge of its own: the one the tack may have already holds the rope's end, and re-pointing
    // it would let the rope go.
    auto* hinge = ends.tack->AddComponent<Platform::HingeJoint2D>();
    hinge->connectedBody =
        Handle<Platform::Rigidbody2D>(ends.bone->GetComponent<Platform::Rigidbody2D>());
    // On the bone where the tack was put, not where its body still was when the joint is made.
    hinge->autoConfigureConnectedAnchor = false;
    // The connected anchor is in the bone's space, and the tack is the bone's child, so the same
    // numbers fit both: a tack at (0.2, 0.5, 0) gives the anchor (0.2, 0.5).
    hinge->connectedAnchor = Vector2(at.x, at.y);
    // Hung by one bone, the figure must turn about it: its balanced bones keep the turn their
    // joints give them instead of being set back to the balance's angle each step.
    Platform::Transform* root = ends.bone->GetTransform()->Parent();
    // Only the bone's direct parent is searched for the ragdoll. For a bone nested deeper, or one
    // with no parent, none is found and the turn setting stays as it was.
    auto* ragdoll =
        root ? root->GetGameObject()->GetComponent<Platform::SkeletonRagdoll2D>() : nullptr;
    if (ragdoll)
        for (GameObject* bone : ragdoll->BoneObjects())
            if (auto* body = bone->GetComponent<Platform::Rigidbody2D>())
                body->turnFollowsJoints = true;
}

// --- joints -------------------------------------------------------------------------------

Task<FigureBehaviour::PinEnds> FigureBehaviour::PinEndsOf(GameObject* source, GameObject* figure,
                                                          std::string boneName) const {
    // Source and figure must both outlive the wait; if either is gone, both ends come back null.
    Handle<GameObject> anchorObject(source);
    Handle<GameObject> handle(figure);
    auto alive = alive_;
    auto wait = WaitForRagdoll(handle);
    co_await wait;
    if (!*alive || !handle.Get() || !anchorObject.Get()) co_return PinEnds{};
    GameObject* bone = FindBone(handle.Get(), boneName);
    // Tested before the source is touched, so a misspelt bone name does not leave an added body on
    // the source object.
    if (!bone) co_return PinEnds{};
    auto* body = anchorObject.Get()->GetOrAddComponent<Platform::Rigidbody2D>();
    // Kinematic, so the source holds its place and the figure hangs from it instead of dragging it
    // along.
    body->bodyType = Platform::RigidbodyType2D::Kinematic;
    co_return PinEnds{bone, body};
}

Task<> SetAgentDistanceJoint::Execute(GameObject* source, std::string value) {
    RequiredSource(source, "stickman_distance_joint");
    // In "fig:hand:0,0.5:0,0" the third part is the point on the bone and the fourth the point on
    // the source object, each in its own local space.
    auto parts = Parts(value, 4, "stickman_distance_joint", "figure:bone:ax,ay:cx,cy");
    GameObject* figure = GamePlayDataState->Get(parts[0]);
    const Vector2 anchor = ParsePair(parts[2]);
    const Vector2 connected = ParsePair(parts[3]);
    auto pin = PinEndsOf(source, figure, parts[1]);
    auto ends = co_await pin;
    if (!ends.bone) co_return;
    // One distance joint per bone: a second run on the same bone moves the existing joint to the
    // new source.
    auto* joint = ends.bone->GetOrAddComponent<Platform::DistanceJoint2D>();
    joint->connectedBody = Handle<Platform::Rigidbody2D>(ends.anchor);
    joint->autoConfigureConnectedAnchor = false;
    joint->anchor = anchor;
    joint->connectedAnchor = connected;
    // Automatic distance is switched off so that the zero below holds; at distance 0 the two
    // anchor points are drawn together and the bone can still turn about them.
    joint->autoConfigureDistance = false;
    joint->distance = 0;
    // The joint breaks once its reaction force exceeds this value; the fixed joint verb sets no
    // such limit.
    joint->breakForce = 10000;
}

Task<> SetAgentFixedJoint::Execute(GameObject* source, std::string value) {
    RequiredSource(source, "stickman_fixed_joint");
    auto parts = Parts(value, 3, "stickman_fixed_joint", "figure:bone:ox,oy");
    GameObject* figure = GamePlayDataState->Get(parts[0]);
    const Vector2 anchor = ParsePair(parts[2]);
    auto pin = PinEndsOf(source, figure, parts[1]);
    auto ends = co_await pin;
    if (!ends.bone) co_return;
    // Unlike the distance joint, a fixed joint also holds the relative angle, so the bone cannot
    // swing about the pin.
    auto* joint = ends.bone->GetOrAddComponent<Platform::FixedJoint2D>();
    joint->connectedBody = Handle<Platform::Rigidbody2D>(ends.anchor);
    joint->autoConfigureConnectedAnchor = false;
    joint->anchor = anchor;
    // The value has no second pair, so the chosen bone point is pinned to the source's own origin.
    joint->connectedAnchor = Vector2(0, 0);
}

// --- ropes and looks ----------------------------------------------------------------------

Task<> SetRopeNodeBehaviour::Execute(GameObject* source, std::string value) {
    // The test asks whether a number was read, not whether it is nonzero, so "0" passes on to the
    // rope. This function is no coroutine: its errors are thrown straight out of the call, not
    // stored in the task.
    auto count = TryParseInt(value);
    if (!count) throw Platform::FormatError("rope_node_amount: '" + value + "' is not a count");
    auto* rope = RequiredSource(source, "rope_node_amount")->GetComponent<Platform::Rope>();
    if (!rope)
        throw Platform::InvalidOperationError("rope_node_amount: " + source->Name() +
                                              " has no rope");
    rope->SetNodeCount(*count);
    return Task<>::CompletedTask();
}

Task<> SetShockShaderBehaviour::Execute(GameObject*, std::string) {
    // Source and value are both ignored; the only requirement is a figure handler in the scene.
    Handler("set_shock_shader").SetShockShader(1);
    return Task<>::CompletedTask();
}

Task<> CreateRopeBehaviour::Execute(GameObject*, std::string value) {
    // Only the text before the first colon is the id, so "rope" and "rope:x" name the same object.
    GameObject* rope = GamePlayDataState->Get(SplitValue(value, ':')[0]);
    // Looks on the rope object itself, while RopeViewOf also searches below it; a view on a child
    // is not accepted here.
    auto* view = rope->GetComponent<Level::RopeCutterView>();
    if (!view)
        throw Platform::InvalidOperationError("create_rope_presenter: " + rope->Name() +
                                              " has no RopeCutterView");
    // The presenter keeps itself alive through its tick until the level is cleared.
    (void)Vesperin::Scripts::Extension::FeatureExtension::GetOrCreateMvpItem<
        Level::RopeCutterView, Level::RopeCutterPresenter>(container_, view);
    return Task<>::CompletedTask();
}

// --- declarations -------------------------------------------------------------------------

template <class B>
void DeclareFigureBehaviour(Platform::Registry& registry, const char* name) {
    // Each class gets its short name and a qualified one, such as
    // "Game.Scripts.Gameplay.Behaviour.SetRopeBehaviour". These are type names, separate from the
    // keys used in level rows. The base link and the recipe let it be found as a BaseBehaviour and
    // constructed with its dependencies.
    registry.Add<B>(name, std::string("Game.Scripts.Gameplay.Behaviour.") + name)
        .template Base<BaseBehaviour>()
        .Meta(Platform::BindingRecipe::Of<B>());
}

// One block per behaviour. The class and the text are given separately and nothing here compares
// them, so a rename has to change both.
RP_REGISTRATION(Game, SetAgentBehavior) {
    DeclareFigureBehaviour<SetAgentBehavior>(registry, "SetAgentBehavior");
}
RP_REGISTRATION(Game, SetStickmanBehavior) {
    DeclareFigureBehaviour<SetStickmanBehavior>(registry, "SetStickmanBehavior");
}
RP_REGISTRATION(Game, SetRopeBehaviour) {
    DeclareFigureBehaviour<SetRopeBehaviour>(registry, "SetRopeBehaviour");
}
RP_REGISTRATION(Game, SetRopeTackStickMan) {
    DeclareFigureBehaviour<SetRopeTackStickMan>(registry, "SetRopeTackStickMan");
}
RP_REGISTRATION(Game, SetStickmanTackRope) {
    DeclareFigureBehaviour<SetStickmanTackRope>(registry, "SetStickmanTackRope");
}
RP_REGISTRATION(Game, SetAgentDistanceJoint) {
    DeclareFigureBehaviour<SetAgentDistanceJoint>(registry, "SetAgentDistanceJoint");
}
RP_REGISTRATION(Game, SetAgentFixedJoint) {
    DeclareFigureBehaviour<SetAgentFixedJoint>(registry, "SetAgentFixedJoint");
}
RP_REGISTRATION(Game, SetRopeNodeBehaviour) {
    DeclareFigureBehaviour<SetRopeNodeBehaviour>(registry, "SetRopeNodeBehaviour");
}
RP_REGISTRATION(Game, CreateRopeBehaviour) {
    DeclareFigureBehaviour<CreateRopeBehaviour>(registry, "CreateRopeBehaviour");
}
RP_REGISTRATION(Game, SetShockShaderBehaviour) {
    DeclareFigureBehaviour<SetShockShaderBehaviour>(registry, "SetShockShaderBehaviour");
}

}  // namespace Game::Scripts::Gameplay::Behaviour
