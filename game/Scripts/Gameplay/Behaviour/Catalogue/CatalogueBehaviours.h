#pragma once
// The level rows' verbs that act on tags, objects, movement, animation, sound and skins. Each
// is one instance per gameplay scene (PlayInstaller binds every registered behaviour), found by
// its key. Value texts are split keeping empty parts; numbers are invariant decimal texts.
// A malformed value, a missing source or a missing component throws at the failing step (the
// dispatcher logs it with the key) and leaves what was done before in place; only
// "do_move_amount" reports a malformed value in its own words. Waits are on scaled game time
// and end with the source object (or the scene).
//
//   key                          value                               returns
//   add_and_remove_tag_after     tags ":" seconds                    after the removal
//   add_component_tag            tag "," tag ...                     at once
//   add_tag_to_child             seconds                             after the copy
//   animation                    name ["," loop]                     at once
//   change_sprite_anim           sprite "," sprite                   at once (flips go on)
//   do_move_amount               time:ease:loops:interval:loopType:x|y|z[:chain]   at once
//   fire_camera_win_point        -                                   after the signal (5 frames)
//   init_signal                  id ";" id ...                       at once
//   inject_object                id ";" id ...                       at once
//   move_ping_pong               id "," id ...                       after the first leg starts
//   play_sound                   sound id "," volume "," loop        at once
//   remove_and_update_skin_skeleton  skin "," skin ...               at once
//   set_object_status            "true" | "false"                    at once
//   set_skin_skeleton            skin "," skin ...                   at once
//   set_skeleton_animation       animation name (loops)              at once
//   turn_on_in_second            on ":" off ":" seconds              after the second switch
// Object ids inside values resolve strictly (an unregistered id fails the behaviour).
#include <memory>
#include <string>

#include "framework/Scripts/UIModule/Utilities/LoadImage/LoadImageHelper.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "game/Scripts/Gameplay/Behaviour/BaseBehaviour.h"
#include "game/Scripts/Gameplay/Services/SoundServices.h"
#include "game/Scripts/Gameplay/Skin/SkeletonSkinService.h"
#include "game/Scripts/UserData/GameProgressDataController.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"

namespace Game::Scripts::Gameplay::Behaviour {

// Keeps callbacks that outlive a behaviour (tweens, loops) from reaching it.
class LifetimeBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    ~LifetimeBehaviour() override { *alive_ = false; }

protected:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

#define RP_SIMPLE_BEHAVIOUR(Class, Key)                                                     \
    class Class : public LifetimeBehaviour {                                                \
    public:                                                                                 \
        using LifetimeBehaviour::LifetimeBehaviour;                                         \
        std::string Id() const override { return Key; }                                     \
        Platform::Task<> Execute(Platform::GameObject* source, std::string value) override; \
    };

RP_SIMPLE_BEHAVIOUR(AddAndRemoveTagAfterSecondBehaviour, "add_and_remove_tag_after")
RP_SIMPLE_BEHAVIOUR(AddComponentTag, "add_component_tag")
RP_SIMPLE_BEHAVIOUR(AnimationBehaviour, "animation")
RP_SIMPLE_BEHAVIOUR(SetSkeletonAnimationBehaviour, "set_skeleton_animation")
RP_SIMPLE_BEHAVIOUR(MoveBehaviour, "do_move_amount")
RP_SIMPLE_BEHAVIOUR(SetObjectStatusBehaviour, "set_object_status")
RP_SIMPLE_BEHAVIOUR(TurnOnInSecondBehaviour, "turn_on_in_second")

#undef RP_SIMPLE_BEHAVIOUR

class AddTagToChildBehaviour : public LifetimeBehaviour {
public:
    using ILogService = Tovarin::Scripts::Utilities::LogService::ILogService;
    using Inject = Platform::Deps<UserData::GameDataState, Blueprints::LevelBlueprint,
                                  Gameplay::GamePlayDataState, Platform::Optional<ILogService>>;
    AddTagToChildBehaviour(std::shared_ptr<UserData::GameDataState> gameDataState,
                           std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                           std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                           std::shared_ptr<ILogService> logService);
    std::string Id() const override { return "add_tag_to_child"; }
    Platform::Task<> Execute(Platform::GameObject* source, std::string value) override;

private:
    std::shared_ptr<ILogService> logService_;
};

class ChangeSpriteAnimBehaviour : public LifetimeBehaviour {
public:
    using LoadImageHelper = Tovarin::Scripts::UIModule::Utilities::LoadImage::LoadImageHelper;
    using Inject = Platform::Deps<UserData::GameDataState, Blueprints::LevelBlueprint,
                                  Gameplay::GamePlayDataState, Platform::Optional<LoadImageHelper>>;
    ChangeSpriteAnimBehaviour(std::shared_ptr<UserData::GameDataState> gameDataState,
                              std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                              std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                              std::shared_ptr<LoadImageHelper> loadImageHelper);
    std::string Id() const override { return "change_sprite_anim"; }
    Platform::Task<> Execute(Platform::GameObject* source, std::string value) override;

private:
    std::shared_ptr<LoadImageHelper> loadImageHelper_;
};

class FireCameraPointerWorldPosition : public LifetimeBehaviour {
public:
    FireCameraPointerWorldPosition(std::shared_ptr<UserData::GameDataState> gameDataState,
                                   std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                                   std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                                   std::shared_ptr<Platform::SignalBus> signalBus);
    std::string Id() const override { return "fire_camera_win_point"; }
    Platform::Task<> Execute(Platform::GameObject* source, std::string value) override;

private:
    std::shared_ptr<Platform::SignalBus> signalBus_;
};

class InitSignalBehaviour : public LifetimeBehaviour {
public:
    InitSignalBehaviour(std::shared_ptr<UserData::GameDataState> gameDataState,
                        std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                        std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                        std::shared_ptr<Platform::SignalBus> signalBus);
    std::string Id() const override { return "init_signal"; }
    Platform::Task<> Execute(Platform::GameObject* source, std::string value) override;

private:
    std::shared_ptr<Platform::SignalBus> signalBus_;
};

class InjectObject : public LifetimeBehaviour {
public:
    InjectObject(std::shared_ptr<UserData::GameDataState> gameDataState,
                 std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                 std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                 Platform::DiContainer& container);
    std::string Id() const override { return "inject_object"; }
    Platform::Task<> Execute(Platform::GameObject* source, std::string value) override;

private:
    Platform::DiContainer& container_;
};

class MovePingPong : public LifetimeBehaviour {
public:
    using LifetimeBehaviour::LifetimeBehaviour;
    std::string Id() const override { return "move_ping_pong"; }
    Platform::Task<> Execute(Platform::GameObject* source, std::string value) override;
    // The leg counter shared by every "move_ping_pong" row of the level.
    int CurrentMove = 0;

private:
    void Leg(Platform::Handle<Platform::GameObject> source, std::string value);
};

class PlaySoundBehaviour : public LifetimeBehaviour {
public:
    using SoundServices = Services::SoundServices;
    using Inject = Platform::Deps<UserData::GameDataState, Blueprints::LevelBlueprint,
                                  Gameplay::GamePlayDataState, Platform::Optional<SoundServices>>;
    PlaySoundBehaviour(std::shared_ptr<UserData::GameDataState> gameDataState,
                       std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                       std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                       std::shared_ptr<SoundServices> soundServices);
    std::string Id() const override { return "play_sound"; }
    Platform::Task<> Execute(Platform::GameObject* source, std::string value) override;

private:
    std::shared_ptr<SoundServices> soundServices_;
};

// "set_skin_skeleton" and "remove_and_update_skin_skeleton": the value's skins followed by the
// worn skins.
class SkinBehaviourBase : public LifetimeBehaviour {
public:
    using Progress = UserData::GameProgressDataController;
    using Inject =
        Platform::Deps<UserData::GameDataState, Blueprints::LevelBlueprint,
                       Gameplay::GamePlayDataState, Platform::Optional<Skin::SkeletonSkinService>,
                       Platform::Optional<Progress>>;
    SkinBehaviourBase(std::shared_ptr<UserData::GameDataState> gameDataState,
                      std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                      std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                      std::shared_ptr<Skin::SkeletonSkinService> skinService,
                      std::shared_ptr<Progress> progress);

protected:
    std::vector<std::string> SkinList(const std::string& value) const;
    Platform::SkeletonAnimation* SkeletonOf(Platform::GameObject* source) const;
    Skin::SkeletonSkinService& Service() const;

    std::shared_ptr<Skin::SkeletonSkinService> skinService_;
    std::shared_ptr<Progress> progress_;
};

class SetSkinBehaviour : public SkinBehaviourBase {
public:
    using SkinBehaviourBase::SkinBehaviourBase;
    std::string Id() const override { return "set_skin_skeleton"; }
    Platform::Task<> Execute(Platform::GameObject* source, std::string value) override;
};

class RemoveSkinBehaviour : public SkinBehaviourBase {
public:
    using SkinBehaviourBase::SkinBehaviourBase;
    std::string Id() const override { return "remove_and_update_skin_skeleton"; }
    Platform::Task<> Execute(Platform::GameObject* source, std::string value) override;
};

// The exact text "do_move_amount" logs for a value of fewer than six parts.
inline constexpr const char* kMoveFormatError =
    "Invalid format. Expected format is: "
    "time:EaseType:loop:delayBetweenLoops:loopType:x|y|z:invokeDoBehaviourAfterComplete";

}  // namespace Game::Scripts::Gameplay::Behaviour
