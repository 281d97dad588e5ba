#pragma once
// SharkController: the level-5 shark.
//
// At start it waits (each frame) for its signal bus and asset library, listens to the drag
// begin and end signals and loads its idle and attack sprites by content key (one that fails
// ends the start with a console error). Every drag begin and end and every collision of its
// own collider call SetSharkAttack(false), which changes nothing: the shark keeps the sprite it
// was authored with. Its subscriptions end when it is destroyed. Injected from the scene's
// container when it awakes. Main thread only.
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

class SharkController : public BaseLevelController, public Platform::IContactListener2D {
public:
    SharkController() = default;
    // Copies the settings; the copy loads and listens on its own.
    SharkController(const SharkController& other);

    std::shared_ptr<Platform::SignalBus> signalBus;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets;
    std::string sharkIdleSpritePath;
    std::string sharkAttackSpritePath;
    Platform::Handle<Platform::SpriteRenderer> sharkSpriteRenderer;
    std::shared_ptr<Platform::Sprite> sharkIdleSprite;
    std::shared_ptr<Platform::Sprite> sharkAttackSprite;

    void InjectFrom(Platform::DiContainer& container) override;
    void SetSharkAttack(bool isAttack);
    void OnAgentBeginDrag();
    void OnAgentEndDrag();

    void OnCollisionEnter2D(const Platform::Collision2D& collision) override;

    static void Register(Platform::Registry& registry);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Task<> Begin();

    std::vector<Platform::SignalToken> tokens_;
};

}  // namespace Game::Scripts::Gameplay::Level
