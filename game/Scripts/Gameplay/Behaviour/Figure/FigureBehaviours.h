#pragma once
// The rows that put the stick figure into a level: bind it to the figure handler, pin a bone
// with a joint, tack it to a rope, set a rope's node count, make a rope's cutter and switch the
// shock look on. Rows that touch bones first wait, once per frame, until the figure's rag-doll
// is active (for the rest of the scene when it never is); a bone is the first object of that
// exact name among the figure and its active descendants, depth first. Values split at ':'
// (coordinates at ','); ids inside values resolve strictly; a part that is not a number fails
// the row before it binds or attaches anything. Without the figure handler bound in the scene
// the binding rows fail.
//
//   key                        value                                        returns
//   set_stickman               figure ":" balance force                     after the bind
//   set_stickman_2             figure                                       at once
//   set_rope                   rope ":" figure ":" bone                     after the tack
//   create_rope_tack_stickman  rope ":" figure ":" bone ":" offset          after the tack
//   set_stickman_tack_rope     rope ":" figure ":" bone ":" x "," y "," z   after the tack
//   stickman_distance_joint    figure ":" bone ":" ax "," ay ":" cx "," cy  after the joint
//   stickman_fixed_joint       figure ":" bone ":" ox "," oy               after the joint
//   rope_node_amount           node count (on the source's rope)            at once
//   set_shock_shader           -                                            at once
//   create_rope_presenter      rope [":" ...]  (the rope's own RopeCutterView)  at once
#include <memory>
#include <string>

#include "game/Scripts/Gameplay/Agent/AgentHandler.h"
#include "game/Scripts/Gameplay/Behaviour/Catalogue/CatalogueBehaviours.h"
#include "platform/di/DiContainer.h"

namespace Platform {
class Rigidbody2D;
class SkeletonRagdoll2D;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Behaviour {

// A row that acts through the figure handler.
class FigureBehaviour : public LifetimeBehaviour {
public:
    using Inject = Platform::Deps<UserData::GameDataState, Blueprints::LevelBlueprint,
                                  Gameplay::GamePlayDataState, Platform::Optional<AgentHandler>,
                                  Platform::DiContainer>;
    FigureBehaviour(std::shared_ptr<UserData::GameDataState> gameDataState,
                    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                    std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                    std::shared_ptr<AgentHandler> agentHandler, Platform::DiContainer& container);

    // The first object named `name` among `root` and its active descendants, depth first.
    static Platform::GameObject* FindBone(Platform::GameObject* root, const std::string& name);

protected:
    AgentHandler& Handler(const char* key) const;
    // Binds the figure to the handler with its StickManController.
    void Bind(Platform::GameObject* figure, const char* key) const;
    // Waits until the figure's rag-doll is active (cancelled when the figure goes).
    static Platform::Task<> WaitForRagdoll(Platform::Handle<Platform::GameObject> figure);

    // The two ends of a joint row: the figure's bone and the source's body, made kinematic.
    struct PinEnds {
        Platform::GameObject* bone = nullptr;
        Platform::Rigidbody2D* anchor = nullptr;
    };
    // Waits for the figure's rag-doll, then finds the bone and readies the source as its
    // anchor; no bone when the row ended, the figure or the source went, or the bone is missing.
    // The rope's tack and the figure's bone, once the rag-doll is active and the tack is parented
    // to the bone; no tack when the row ended, the figure went, or the tack or bone is missing.
    struct TackEnds {
        Platform::GameObject* tack = nullptr;
        Platform::GameObject* bone = nullptr;
    };
    Platform::Task<TackEnds> TackOnBone(Platform::GameObject* rope, Platform::GameObject* figure,
                                        std::string boneName) const;
    Platform::Task<PinEnds> PinEndsOf(Platform::GameObject* source, Platform::GameObject* figure,
                                      std::string boneName) const;

    std::shared_ptr<AgentHandler> agentHandler_;
    Platform::DiContainer& container_;
};

#define RP_FIGURE_BEHAVIOUR(Class, Key)                                                     \
    class Class : public FigureBehaviour {                                                  \
    public:                                                                                 \
        using FigureBehaviour::FigureBehaviour;                                             \
        std::string Id() const override { return Key; }                                     \
        Platform::Task<> Execute(Platform::GameObject* source, std::string value) override; \
    };

RP_FIGURE_BEHAVIOUR(SetAgentBehavior, "set_stickman")
RP_FIGURE_BEHAVIOUR(SetStickmanBehavior, "set_stickman_2")
RP_FIGURE_BEHAVIOUR(SetRopeBehaviour, "set_rope")
RP_FIGURE_BEHAVIOUR(SetRopeTackStickMan, "create_rope_tack_stickman")
RP_FIGURE_BEHAVIOUR(SetStickmanTackRope, "set_stickman_tack_rope")
RP_FIGURE_BEHAVIOUR(SetAgentDistanceJoint, "stickman_distance_joint")
RP_FIGURE_BEHAVIOUR(SetAgentFixedJoint, "stickman_fixed_joint")
RP_FIGURE_BEHAVIOUR(SetRopeNodeBehaviour, "rope_node_amount")
RP_FIGURE_BEHAVIOUR(SetShockShaderBehaviour, "set_shock_shader")
RP_FIGURE_BEHAVIOUR(CreateRopeBehaviour, "create_rope_presenter")

#undef RP_FIGURE_BEHAVIOUR

}  // namespace Game::Scripts::Gameplay::Behaviour
