#pragma once
// Lv33Controller: the level-33 plant that snaps between its idle and attack sprites.
//
// At start it waits (each frame) for its signal bus and asset library, listens to
// RagdollKilledSignal, loads the idle and then the attack sprite by content key, and then
// flips the renderer between them once a second of game time until the figure is killed or
// the renderer is gone (a sprite that fails to load ends the start with a console error and
// nothing snaps). Any collision of its own collider shows the attack sprite at once, also after
// the kill. Injected from the scene's container when it awakes; the subscription ends when it
// is destroyed. Main thread only.
#include <memory>
#include <string>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "platform/async/Task.h"
#include "platform/di/SignalBus.h"
#include "platform/physics/Physics2DTypes.h"

namespace Platform {
class Sprite;
class SpriteRenderer;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class Lv33Controller : public BaseLevelController, public Platform::IContactListener2D {
public:
    Lv33Controller() = default;
    // Copies the settings; the copy loads, listens and snaps on its own.
    Lv33Controller(const Lv33Controller& other);

    std::shared_ptr<Platform::SignalBus> signalBus;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets;
    std::string idleSpritePath;
    std::string attackSpritePath;
    Platform::Handle<Platform::SpriteRenderer> spriteRenderer;
    std::shared_ptr<Platform::Sprite> idleSprite;
    std::shared_ptr<Platform::Sprite> attackSprite;
    bool isRunning = true;
    bool isAttack = false;

    void InjectFrom(Platform::DiContainer& container) override;
    void SetAttack();
    Platform::Task<> RepeatAsyncTask();
    void OnRagdollKilled();

    void OnCollisionEnter2D(const Platform::Collision2D& collision) override;

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Begin();

    Platform::SignalToken killedToken_;
    bool subscribed_ = false;
};

}  // namespace Game::Scripts::Gameplay::Level
