#pragma once
// SpritePropController: the base of the level scripts whose prop has an idle and an attack
// sprite (the level-33 plant, the shark).
//
// At start it waits (each frame) for its signal bus and asset library, lets the script listen
// to its signals once (Listen; the tokens it returns end when the script is destroyed), then
// loads the idle and then the attack sprite by content key into the script's slots (a sprite
// that fails to load ends the start with a console error, keeping what loaded before it) and
// calls OnSpritesLoaded. Injected from the scene's container when it awakes. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "platform/async/Task.h"
#include "platform/di/SignalBus.h"
#include "platform/physics/Physics2DTypes.h"

namespace Platform {
class Sprite;
}

namespace Game::Scripts::Gameplay::Level {

class SpritePropController : public BaseLevelController, public Platform::IContactListener2D {
public:
    std::shared_ptr<Platform::SignalBus> signalBus;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets;

    void InjectFrom(Platform::DiContainer& container) override;

protected:
    SpritePropController() = default;
    // Copies the settings only; the copy injects, listens and loads on its own.
    SpritePropController(const SpritePropController& other) : BaseLevelController(other) {}

    // Where the script keeps its sprite keys and the loaded sprites.
    struct SpriteSlots {
        const std::string& idleKey;
        std::shared_ptr<Platform::Sprite>& idle;
        const std::string& attackKey;
        std::shared_ptr<Platform::Sprite>& attack;
    };
    virtual SpriteSlots Sprites() = 0;
    // Subscribes to the script's signals on `signalBus` (once, before the sprites load).
    virtual std::vector<Platform::SignalToken> Listen() = 0;
    virtual void OnSpritesLoaded() {}

    void Start() override;
    void OnDestroy() override;

private:
    Platform::Task<> Begin();

    std::vector<Platform::SignalToken> tokens_;
    bool listening_ = false;
};

}  // namespace Game::Scripts::Gameplay::Level
