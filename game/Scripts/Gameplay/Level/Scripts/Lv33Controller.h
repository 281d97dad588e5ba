#pragma once
// Lv33Controller: the level-33 plant that snaps between its idle and attack sprites.
//
// At start (see SpritePropController) it listens to RagdollKilledSignal, loads the idle and
// then the attack sprite, and then flips the renderer between them once a second of game time
// until the figure is killed or the renderer is gone (a sprite that fails to load ends the
// start with a console error and nothing snaps). Any collision of its own collider shows the
// attack sprite at once, also after the kill. Main thread only.
#include <memory>
#include <string>

#include "game/Scripts/Gameplay/Level/Scripts/SpritePropController.h"
#include "platform/async/Task.h"

namespace Platform {
class Sprite;
class SpriteRenderer;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class Lv33Controller : public SpritePropController {
public:
    Lv33Controller() = default;
    // Copies the settings; the copy loads, listens and snaps on its own.
    Lv33Controller(const Lv33Controller& other);

    std::string idleSpritePath;
    std::string attackSpritePath;
    Platform::Handle<Platform::SpriteRenderer> spriteRenderer;
    std::shared_ptr<Platform::Sprite> idleSprite;
    std::shared_ptr<Platform::Sprite> attackSprite;
    bool isRunning = true;
    bool isAttack = false;

    void SetAttack();
    Platform::Task<> RepeatAsyncTask();
    void OnRagdollKilled();

    void OnCollisionEnter2D(const Platform::Collision2D& collision) override;

    static void Register(Platform::Registry& registry);

protected:
    SpriteSlots Sprites() override;
    std::vector<Platform::SignalToken> Listen() override;
    void OnSpritesLoaded() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
