/*
 * Implements behaviours that split a text value into fields, then either act at once and return a
 * completed task or wait as a coroutine and act afterwards. Exceptions thrown by Execute or its
 * task reach BehaviourSystem, which logs them under the key. Code resuming after a wait or a tween
 * reaches the source by handle and, where it uses the behaviour itself, first checks the weak flag
 * `alive_`, since either may have ended meanwhile. Walking, looping moves and sprite flipping go
 * on after Execute's task is done, carried by tweens or a detached coroutine.
 */
#include "game/Scripts/Gameplay/Behaviour/Catalogue/CatalogueBehaviours.h"

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/CompositeConverters.h"
#include "game/Scripts/Gameplay/Behaviour/ValueText.h"
#include "game/Scripts/Gameplay/Components/LevelComponents.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "game/Scripts/Signal/GameplaySignals.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/di/RegistryRecipe.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

namespace Game::Scripts::Gameplay::Behaviour {

using Platform::GameObject;
using Platform::Handle;
using Platform::Task;

namespace {

// Returns the source so that calls can be chained on it; the key goes into the message because the
// thrower does not otherwise know which behaviour called.
GameObject* Required(GameObject* source, const char* key) {
    if (!source) throw Platform::ArgumentMissingError(std::string(key) + " needs a source object");
    return source;
}

template <class C>
C* RequiredComponent(GameObject* source, const char* key, const char* what) {
    // A null source is reported first, as a missing argument; a source that lacks the component is
    // an invalid operation naming the object.
    auto* c = Required(source, key)->GetComponent<C>();
    if (!c)
        throw Platform::InvalidOperationError(std::string(key) + ": " + source->Name() +
                                              " has no " + what);
    return c;
}

void AddTags(GameObject* target, const std::vector<std::string>& tags) {
    // An object without a tag list gets one here, so adding tags has no precondition beyond a live
    // target.
    auto* list = target->GetOrAddComponent<ComponentTag>();
    for (const auto& tag : tags) list->AddTag(tag);
}

Platform::CancellationToken TokenOf(GameObject* source) {
    // Ties a wait to the source's life. Without a source the token is a default one, so the wait
    // is not bound to any object.
    return source ? source->DestroyToken() : Platform::CancellationToken{};
}

}  // namespace

// --- tags ---------------------------------------------------------------------------------

Task<> AddAndRemoveTagAfterSecondBehaviour::Execute(GameObject* source, std::string value) {
    // The value "wet,cold:2.5" puts the tags wet and cold on the source and takes them off again
    // after 2.5 scaled seconds.
    auto parts = SplitValue(value, ':');
    if (parts.size() < 2)
        throw Platform::FormatError("add_and_remove_tag_after: '" + value +
                                    "' is not tags:seconds");
    const auto tags = SplitValue(parts[0], ',');
    // Unreadable seconds count as 0; the tags are still added and then removed after that wait.
    const float seconds = TryParseFloat(parts[1]).value_or(0.0f);
    // The raw pointer may dangle once the coroutine has been suspended, so the code after the wait
    // goes through the handle.
    Handle<GameObject> handle(source);
    if (source) AddTags(source, tags);
    auto token = TokenOf(source);
    auto wait = Platform::Delay(seconds, Platform::ClockKind::Scaled, token);
    co_await wait;
    if (auto* go = handle.Get()) {
        // The list is looked up again without creating one, as it may have been removed during the
        // wait. Removal goes by name, so matching tags the object carried beforehand are erased as
        // well.
        if (auto* list = go->GetComponent<ComponentTag>())
            std::erase_if(list->Tags, [&](const std::string& tag) {
                return std::find(tags.begin(), tags.end(), tag) != tags.end();
            });
    }
}

Task<> AddComponentTag::Execute(GameObject* source, std::string value) {
    // The work is done before returning, and the completed task tells the dispatcher that there is
    // nothing to watch.
    AddTags(Required(source, "add_component_tag"), SplitValue(value, ','));
    return Task<>::CompletedTask();
}

AddTagToChildBehaviour::AddTagToChildBehaviour(
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
    std::shared_ptr<ILogService> logService)
    : LifetimeBehaviour(std::move(gameDataState), std::move(levelBlueprint),
                        std::move(gamePlayDataState)),
      logService_(std::move(logService)) {}

Task<> AddTagToChildBehaviour::Execute(GameObject* source, std::string value) {
    auto seconds = TryParseFloat(value);
    // A value that is not a number is noted in the log but does not stop the behaviour: it goes on
    // with a delay of 0.
    if (!seconds) {
        if (logService_)
            logService_->Log("Could not parse value",
                             Tovarin::Scripts::Utilities::LogService::LogLevel::LOG);
        else
            Platform::Console::Log("Could not parse value");
    }
    Handle<GameObject> handle(source);
    auto token = TokenOf(source);
    auto wait = Platform::Delay(seconds.value_or(0.0f), Platform::ClockKind::Scaled, token);
    co_await wait;
    GameObject* go = handle.Get();
    // The tags are read after the wait, so those added meanwhile are passed on too. A source that
    // is null or gone by now throws, as does one without a tag list.
    auto* list = RequiredComponent<ComponentTag>(go, "add_tag_to_child", "ComponentTag");
    // Joining and splitting again breaks up entries that themselves contain commas: the list "a,b"
    // and "c" reaches the children as a, b and c.
    std::string joined;
    for (size_t i = 0; i < list->Tags.size(); ++i) joined += (i ? "," : "") + list->Tags[i];
    const auto tags = SplitValue(joined, ',');
    for (auto* child : go->GetTransform()->Children()) AddTags(child->GetGameObject(), tags);
}

// --- objects ------------------------------------------------------------------------------

Task<> SetObjectStatusBehaviour::Execute(GameObject* source, std::string value) {
    const bool active = ParseBool(value);
    Required(source, "set_object_status")->SetActive(active);
    return Task<>::CompletedTask();
}

Task<> TurnOnInSecondBehaviour::Execute(GameObject* source, std::string value) {
    // The second field is the state to set after the wait, whatever it says: "true:false:3" shows
    // the object for 3 seconds, and "false:true:3" hides it for 3 seconds and then shows it.
    auto parts = SplitValue(value, ':');
    if (parts.size() < 3)
        throw Platform::FormatError("turn_on_in_second: '" + value + "' is not on:off:seconds");
    // Unreadable flags count as false and unreadable seconds as 0; only a missing field is an
    // error.
    const bool on = TryParseBool(parts[0]).value_or(false);
    const bool off = TryParseBool(parts[1]).value_or(false);
    const float seconds = TryParseFloat(parts[2]).value_or(0.0f);
    Handle<GameObject> handle(source);
    if (source) source->SetActive(on);
    auto token = TokenOf(source);
    auto wait = Platform::Delay(seconds, Platform::ClockKind::Scaled, token);
    co_await wait;
    if (auto* go = handle.Get()) go->SetActive(off);
}

FireCameraPointerWorldPosition::FireCameraPointerWorldPosition(
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
    std::shared_ptr<Platform::SignalBus> signalBus)
    : LifetimeBehaviour(std::move(gameDataState), std::move(levelBlueprint),
                        std::move(gamePlayDataState)),
      signalBus_(std::move(signalBus)) {}

Task<> FireCameraPointerWorldPosition::Execute(GameObject* source, std::string) {
    // The source is required before the wait, so a null one fails without waiting.
    Handle<GameObject> handle(Required(source, "fire_camera_win_point"));
    auto token = TokenOf(source);
    std::weak_ptr<bool> alive = alive_;
    auto wait = Platform::DelayFrame(5, token);
    co_await wait;
    // The position is read after the 5 frames, so the signal carries where the object has moved to
    // by then.
    GameObject* go = handle.Get();
    auto flag = alive.lock();
    // `signalBus_` is a member, so the flag must show that this behaviour still lives before the
    // next line touches it.
    if (!go || !flag || !*flag) co_return;
    signalBus_->Fire(Signal::CameraPointerSignal{go->GetTransform()->Position()});
}

InitSignalBehaviour::InitSignalBehaviour(
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
    std::shared_ptr<Platform::SignalBus> signalBus)
    : LifetimeBehaviour(std::move(gameDataState), std::move(levelBlueprint),
                        std::move(gamePlayDataState)),
      signalBus_(std::move(signalBus)) {}

Task<> InitSignalBehaviour::Execute(GameObject*, std::string value) {
    // The objects come from the ids in the value, split at ';', and the source is not used. The
    // first object without an element throws and ends the run; those before it stay subscribed.
    for (const auto& id : SplitValue(value, ';')) {
        GameObject* go = GamePlayDataState->Get(id);
        auto* element = go->GetComponent<IElement>();
        if (!element)
            throw Platform::InvalidOperationError("init_signal: " + id + " has no element");
        element->SubSignal(signalBus_);
    }
    return Task<>::CompletedTask();
}

InjectObject::InjectObject(std::shared_ptr<UserData::GameDataState> gameDataState,
                           std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                           std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                           Platform::DiContainer& container)
    : LifetimeBehaviour(std::move(gameDataState), std::move(levelBlueprint),
                        std::move(gamePlayDataState)),
      container_(container) {}

Task<> InjectObject::Execute(GameObject*, std::string value) {
    for (const auto& id : SplitValue(value, ';')) {
        GameObject* go = GamePlayDataState->Get(id);
        // One id can lead to several injectables, which are filled in turn; an object with none is
        // passed over without an error.
        for (auto* injectable : go->GetComponentsInChildren<IInjectable>(true))
            injectable->InjectFrom(container_);
    }
    return Task<>::CompletedTask();
}

// --- movement -----------------------------------------------------------------------------

Task<> MoveBehaviour::Execute(GameObject* source, std::string value) {
    // Fields are time:ease:loops:interval:loopType:x|y|z, with an optional seventh flag for
    // chaining. Fewer than six are written to the console and the task still completes normally,
    // unlike the other format errors here, which throw.
    auto parts = SplitValue(value, ':');
    if (parts.size() < 6) {
        Platform::Console::Error(kMoveFormatError);
        return Task<>::CompletedTask();
    }
    // Unreadable fields fall back: time, loops and interval to 0, the ease to Unset, the loop type
    // to Restart. The offset has no fallback and throws.
    const float time = TryParseFloat(parts[0]).value_or(0.0f);
    const Platform::Ease ease = Platform::TryParseEase(parts[1]).value_or(Platform::Ease::Unset);
    const int loops = TryParseInt(parts[2]).value_or(0);
    const float interval = TryParseFloat(parts[3]).value_or(0.0f);
    const auto loopType =
        Platform::TryParseLoopType(parts[4]).value_or(Platform::LoopType::Restart);
    auto offset =
        Quellspan::BlueprintReader::Converter::TypeConversion::Vector3Converter('|').Parse(
            parts[5]);
    if (!offset) throw Platform::FormatError("do_move_amount: '" + parts[5] + "' is not x|y|z");
    const bool chain = parts.size() > 6 && TryParseBool(parts[6]).value_or(false);
    auto* transform = Required(source, "do_move_amount")->GetTransform();

    auto& tweens = Platform::CurrentTweens();
    // The offset is added once to the world position at the start: from (1, 1, 0), "0|2|0" gives
    // the fixed target (1, 3, 0).
    const Platform::Vector3 target = transform->Position() + *offset;
    auto move = Platform::Tweens::Move(tweens, transform, target, time);
    // With Unset, SetEase is not called, so the tween keeps the ease it was created with.
    if (ease != Platform::Ease::Unset) move.SetEase(ease);
    auto sequence = tweens.CreateSequence();
    sequence.SetTarget(Platform::TweenTargetOf(source));
    sequence.Append(move);
    // With loops 0 the move plays once, and both the interval and the chain flag are ignored.
    // Otherwise the interval is appended after the move, inside the sequence, so it is part of
    // what repeats.
    if (loops != 0) {
        sequence.AppendInterval(interval);
        sequence.SetLoops(loops, loopType);
        if (chain) {
            std::weak_ptr<bool> alive = alive_;
            // The callback sits at time 0, alongside the start of the move rather than after it.
            // It can run when the behaviour is gone, hence the flag check before `this` is used,
            // and it looks the id up in whichever level is current at that moment.
            sequence.InsertCallback(0.0f, [this, alive] {
                auto flag = alive.lock();
                if (flag && *flag) DoPlayAction(RealtimeId());
            });
        }
    }
    return Task<>::CompletedTask();
}

Task<> MovePingPong::Execute(GameObject* source, std::string value) {
    // The count is a member, so it serves the walks this behaviour runs together and starts again
    // from the first waypoint here.
    CurrentMove = 0;
    Handle<GameObject> handle(Required(source, "move_ping_pong"));
    auto token = TokenOf(source);
    std::weak_ptr<bool> alive = alive_;
    auto wait = Platform::Delay(0.2, Platform::ClockKind::Scaled, token);
    co_await wait;
    auto flag = alive.lock();
    // Both ends are checked after the wait: the behaviour, because Leg is its method, and the
    // walker, because it may have been destroyed.
    if (flag && *flag && handle.Get()) Leg(handle, std::move(value));
}

void MovePingPong::Leg(Handle<GameObject> source, std::string value) {
    GameObject* go = source.Get();
    if (!go) return;
    auto ids = SplitValue(value, ',');
    const int count = static_cast<int>(ids.size());
    // The double remainder keeps the index within 0..count-1 even for a negative count of moves.
    // With three ids, CurrentMove 4 gives index 1, and -1 would give 2.
    const int index = ((CurrentMove % count) + count) % count;
    GameObject* waypoint = GamePlayDataState->Get(ids[static_cast<size_t>(index)]);
    auto& tweens = Platform::CurrentTweens();
    // Movement is along x only, towards the waypoint's x at the start of the leg. The duration is
    // drawn from 2 to 3 seconds whatever the distance, so speed varies between legs.
    auto tween =
        Platform::Tweens::MoveX(tweens, go->GetTransform(), waypoint->GetTransform()->Position().x,
                                Platform::Random::Range(2.0f, 3.0f));
    std::weak_ptr<bool> alive = alive_;
    // Legs are chained through completion: each finished leg starts the next one. The lambda is
    // mutable because it calls Kill on its own copy of the tween.
    tween.OnComplete([this, alive, source, value, tween]() mutable {
        auto flag = alive.lock();
        if (!flag || !*flag) return;
        GameObject* walker = source.Get();
        if (!walker) return;
        // The count has to move on first, as both the flip below and the next waypoint depend on
        // it.
        ++CurrentMove;
        auto* t = walker->GetTransform();
        auto scale = t->LocalScale();
        // Flips the facing after a leg. From scale 1, move 1 gives 1, which is odd, so -1; move 2
        // gives -2, which is even, so 1; move 3 gives 3, so -1 again. The result is 1 or -1, so
        // another starting width is not kept.
        scale.x = std::fmod(scale.x * static_cast<float>(CurrentMove), 2.0f) == 0.0f ? 1.0f : -1.0f;
        t->SetLocalScale(scale);
        // The end of the game is looked at between legs, so a leg under way is finished first.
        if (GamePlayDataState->IsGameEnd) {
            tween.Kill();
            return;
        }
        // This runs from a tween callback, after the task the dispatcher watches has ended, so an
        // unknown waypoint or similar failure has to be caught and logged here.
        try {
            Leg(source, value);
        } catch (const std::exception& e) {
            Platform::Console::Error(std::string("[MovePingPong] ") + e.what());
        }
    });
}

// --- animation, sprites, sound ------------------------------------------------------------

Task<> AnimationBehaviour::Execute(GameObject* source, std::string value) {
    // "walk,true" loops the animation walk; without a second field, or with an unreadable one, it
    // does not loop.
    auto parts = SplitValue(value, ',');
    const bool loop = parts.size() > 1 && TryParseBool(parts[1]).value_or(false);
    RequiredComponent<Platform::SkeletonAnimation>(source, "animation", "skeleton animation")
        ->SetAnimation(parts[0], loop);
    return Task<>::CompletedTask();
}

Task<> SetSkeletonAnimationBehaviour::Execute(GameObject* source, std::string value) {
    // The whole value is the animation name, commas included, and it loops unconditionally.
    RequiredComponent<Platform::SkeletonAnimation>(source, "set_skeleton_animation",
                                                   "skeleton animation")
        ->SetAnimation(value, true);
    return Task<>::CompletedTask();
}

ChangeSpriteAnimBehaviour::ChangeSpriteAnimBehaviour(
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
    std::shared_ptr<LoadImageHelper> loadImageHelper)
    : LifetimeBehaviour(std::move(gameDataState), std::move(levelBlueprint),
                        std::move(gamePlayDataState)),
      loadImageHelper_(std::move(loadImageHelper)) {}

namespace {

Task<> FlipSprites(Handle<Platform::SpriteRenderer> renderer, std::string first, std::string second,
                   std::shared_ptr<ChangeSpriteAnimBehaviour::LoadImageHelper> loader,
                   std::shared_ptr<Gameplay::GamePlayDataState> state, std::weak_ptr<bool> alive) {
    // Parameters are taken by value because this coroutine outlives the Execute that started it.
    // Both sprites are loaded, one after the other, before the first is shown, so no load falls
    // between the flips.
    auto loadFirst = loader->LoadLocalSprite(first);
    auto sprite1 = co_await loadFirst;
    auto loadSecond = loader->LoadLocalSprite(second);
    auto sprite2 = co_await loadSecond;
    while (true) {
        auto flag = alive.lock();
        // Checked at the top of a round, which lasts about 0.4 s, so after the game ends the round
        // under way still shows its second sprite.
        if (!flag || !*flag || state->IsGameEnd || !renderer.Get()) co_return;
        renderer.Get()->SetSprite(sprite1);
        auto token = renderer.Get()->GetGameObject()->DestroyToken();
        auto wait1 = Platform::Delay(0.2, Platform::ClockKind::Scaled, token);
        co_await wait1;
        // The renderer may have gone during the wait, so the handle is resolved again instead of
        // keeping a pointer.
        if (!renderer.Get()) co_return;
        renderer.Get()->SetSprite(sprite2);
        auto wait2 = Platform::Delay(0.2, Platform::ClockKind::Scaled, token);
        co_await wait2;
    }
}

}  // namespace

Task<> ChangeSpriteAnimBehaviour::Execute(GameObject* source, std::string value) {
    auto parts = SplitValue(value, ',');
    if (parts.size() < 2)
        throw Platform::FormatError("change_sprite_anim: '" + value + "' is not sprite,sprite");
    auto* renderer = RequiredComponent<Platform::SpriteRenderer>(source, "change_sprite_anim",
                                                                 "sprite renderer");
    // Format, component and loader are checked before the coroutine starts, so these failures
    // still reach the dispatcher.
    if (!loadImageHelper_)
        throw Platform::InvalidOperationError("change_sprite_anim: no image loader bound");
    // Runs detached: the returned task is already complete, so the dispatcher does not wait for
    // the flipping or watch it.
    FlipSprites(Handle<Platform::SpriteRenderer>(renderer), parts[0], parts[1], loadImageHelper_,
                GamePlayDataState, alive_)
        .Forget();
    return Task<>::CompletedTask();
}

PlaySoundBehaviour::PlaySoundBehaviour(
    std::shared_ptr<UserData::GameDataState> gameDataState,
    std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
    std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
    std::shared_ptr<SoundServices> soundServices)
    : LifetimeBehaviour(std::move(gameDataState), std::move(levelBlueprint),
                        std::move(gamePlayDataState)),
      soundServices_(std::move(soundServices)) {}

Task<> PlaySoundBehaviour::Execute(GameObject*, std::string value) {
    // "boom,0.5,false" plays boom once at volume 0.5. An unreadable volume counts as 1 and an
    // unreadable loop flag as false; no source is needed.
    auto parts = SplitValue(value, ',');
    if (parts.size() < 3)
        throw Platform::FormatError("play_sound: '" + value + "' is not id,volume,loop");
    if (!soundServices_) throw Platform::InvalidOperationError("play_sound: no sound services");
    soundServices_->PlaySound(parts[0], TryParseFloat(parts[1]).value_or(1.0f),
                              TryParseBool(parts[2]).value_or(false));
    return Task<>::CompletedTask();
}

// --- skins --------------------------------------------------------------------------------

SkinBehaviourBase::SkinBehaviourBase(std::shared_ptr<UserData::GameDataState> gameDataState,
                                     std::shared_ptr<Blueprints::LevelBlueprint> levelBlueprint,
                                     std::shared_ptr<Gameplay::GamePlayDataState> gamePlayDataState,
                                     std::shared_ptr<Skin::SkeletonSkinService> skinService,
                                     std::shared_ptr<Progress> progress)
    : LifetimeBehaviour(std::move(gameDataState), std::move(levelBlueprint),
                        std::move(gamePlayDataState)),
      skinService_(std::move(skinService)),
      progress_(std::move(progress)) {}

std::vector<std::string> SkinBehaviourBase::SkinList(const std::string& value) const {
    // The value's skins come first and the player's worn ones after them: "hat" with "shoes,cape"
    // worn gives hat, shoes, cape. Names in both are kept twice. The progress is read on each
    // call, so a change of outfit shows up the next time.
    auto list = SplitValue(value, ',');
    if (!progress_) throw Platform::InvalidOperationError(Id() + ": no game progress bound");
    for (auto& worn : SplitValue(progress_->PlayerCurrentSkin(), ','))
        list.push_back(std::move(worn));
    return list;
}

Platform::SkeletonAnimation* SkinBehaviourBase::SkeletonOf(GameObject* source) const {
    // The local string keeps the characters behind c_str() alive for the length of the call.
    const std::string key = Id();
    return RequiredComponent<Platform::SkeletonAnimation>(source, key.c_str(),
                                                          "skeleton animation");
}

Skin::SkeletonSkinService& SkinBehaviourBase::Service() const {
    if (!skinService_) throw Platform::InvalidOperationError(Id() + ": no skin service bound");
    return *skinService_;
}

Task<> SetSkinBehaviour::Execute(GameObject* source, std::string value) {
    auto* skeleton = SkeletonOf(source);
    // Sets the skins up without asking for a removal first, which is the difference from
    // RemoveSkinBehaviour.
    Service().SetupSkins(skeleton, SkinList(value));
    return Task<>::CompletedTask();
}

Task<> RemoveSkinBehaviour::Execute(GameObject* source, std::string value) {
    auto* skeleton = SkeletonOf(source);
    // The list is built before anything is removed, because building it can throw; in that case
    // the skeleton still has its skins.
    auto list = SkinList(value);
    // Removal must come before setup, or it would strip the skins just applied, the worn ones
    // included.
    Service().RemoveAllSkin(skeleton);
    Service().SetupSkins(skeleton, list);
    return Task<>::CompletedTask();
}

// --- declarations -------------------------------------------------------------------------

template <class B>
void DeclareBehaviour(Platform::Registry& registry, const char* name) {
    // The name is used twice, alone and as the end of the full type name, so it should match the
    // class exactly. The recipe attached as metadata is made from B itself.
    registry.Add<B>(name, std::string("Game.Scripts.Gameplay.Behaviour.") + name)
        .template Base<BaseBehaviour>()
        .Meta(Platform::BindingRecipe::Of<B>());
}

// One block per concrete behaviour: the template does nothing until it is called, so a new class
// needs its own block to be declared.
RP_REGISTRATION(Game, AddAndRemoveTagAfterSecondBehaviour) {
    DeclareBehaviour<AddAndRemoveTagAfterSecondBehaviour>(registry,
                                                          "AddAndRemoveTagAfterSecondBehaviour");
}
RP_REGISTRATION(Game, AddComponentTag) {
    DeclareBehaviour<AddComponentTag>(registry, "AddComponentTag");
}
RP_REGISTRATION(Game, AddTagToChildBehaviour) {
    DeclareBehaviour<AddTagToChildBehaviour>(registry, "AddTagToChildBehaviour");
}
RP_REGISTRATION(Game, AnimationBehaviour) {
    DeclareBehaviour<AnimationBehaviour>(registry, "AnimationBehaviour");
}
RP_REGISTRATION(Game, ChangeSpriteAnimBehaviour) {
    DeclareBehaviour<ChangeSpriteAnimBehaviour>(registry, "ChangeSpriteAnimBehaviour");
}
RP_REGISTRATION(Game, FireCameraPointerWorldPosition) {
    DeclareBehaviour<FireCameraPointerWorldPosition>(registry, "FireCameraPointerWorldPosition");
}
RP_REGISTRATION(Game, InitSignalBehaviour) {
    DeclareBehaviour<InitSignalBehaviour>(registry, "InitSignalBehaviour");
}
RP_REGISTRATION(Game, InjectObject) {
    DeclareBehaviour<InjectObject>(registry, "InjectObject");
}
RP_REGISTRATION(Game, MoveBehaviour) {
    DeclareBehaviour<MoveBehaviour>(registry, "MoveBehaviour");
}
RP_REGISTRATION(Game, MovePingPong) {
    DeclareBehaviour<MovePingPong>(registry, "MovePingPong");
}
RP_REGISTRATION(Game, PlaySoundBehaviour) {
    DeclareBehaviour<PlaySoundBehaviour>(registry, "PlaySoundBehaviour");
}
RP_REGISTRATION(Game, RemoveSkinBehaviour) {
    DeclareBehaviour<RemoveSkinBehaviour>(registry, "RemoveSkinBehaviour");
}
RP_REGISTRATION(Game, SetObjectStatusBehaviour) {
    DeclareBehaviour<SetObjectStatusBehaviour>(registry, "SetObjectStatusBehaviour");
}
RP_REGISTRATION(Game, SetSkeletonAnimationBehaviour) {
    DeclareBehaviour<SetSkeletonAnimationBehaviour>(registry, "SetSkeletonAnimationBehaviour");
}
RP_REGISTRATION(Game, SetSkinBehaviour) {
    DeclareBehaviour<SetSkinBehaviour>(registry, "SetSkinBehaviour");
}
RP_REGISTRATION(Game, TurnOnInSecondBehaviour) {
    DeclareBehaviour<TurnOnInSecondBehaviour>(registry, "TurnOnInSecondBehaviour");
}

}  // namespace Game::Scripts::Gameplay::Behaviour
