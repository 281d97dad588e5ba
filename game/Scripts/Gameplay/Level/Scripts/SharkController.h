#pragma once
// SharkController: the level-5 shark.
//
// At start (see SpritePropController) it listens to the drag begin and end signals and loads
// its idle and attack sprites. Every drag begin and end and every collision of its own collider
// call SetSharkAttack(false), which changes nothing: the shark keeps the sprite it was authored
// with. Main thread only.
#include <memory>
#include <string>

#include "game/Scripts/Gameplay/Level/Scripts/SpritePropController.h"

namespace Platform {
class Sprite;
class SpriteRenderer;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class SharkController : public SpritePropController {
public:
    SharkController() = default;
    // Copies the settings; the copy loads and listens on its own.
    SharkController(const SharkController& other);

    std::string sharkIdleSpritePath;
    std::string sharkAttackSpritePath;
    Platform::Handle<Platform::SpriteRenderer> sharkSpriteRenderer;
    std::shared_ptr<Platform::Sprite> sharkIdleSprite;
    std::shared_ptr<Platform::Sprite> sharkAttackSprite;

    void SetSharkAttack(bool isAttack);
    void OnAgentBeginDrag();
    void OnAgentEndDrag();

    void OnCollisionEnter2D(const Platform::Collision2D& collision) override;

    static void Register(Platform::Registry& registry);

protected:
    SpriteSlots Sprites() override;
    std::vector<Platform::SignalToken> Listen() override;
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
