#pragma once
// Level scripts that let a heavy thing fall on the figure. The tap events hide the head-up
// display before calling them.
//   Lv44Controller.OnTapIce       the ice block's own body falls with gravity scale 5
//   Lv58Controller.OnDragBlade    "43", the guillotine's "animation" plays once and the blade's
//                                 own body falls with gravity scale 5
//   Lv59Controller.OnDrop         "43" and the chandelier's body falls with gravity scale 2
#include "game/Scripts/Gameplay/Level/BaseLevelController.h"
#include "game/Scripts/Gameplay/Level/LevelScriptHooks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Platform {
class GameObject;
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class Lv44Controller : public Platform::Component, public ILv44Controller {
public:
    void OnTapIce() override;
};

class Lv58Controller : public BaseLevelController, public ILv58Controller {
public:
    Platform::Handle<Platform::SkeletonAnimation> aniGuillotine;

    void OnDragBlade() override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

class Lv59Controller : public BaseLevelController, public ILv59Controller {
public:
    Platform::Handle<Platform::Rigidbody2D> rbChandelier;  // authored; the drop uses `chandelier`
    Platform::Handle<Platform::GameObject> chandelier;

    void OnDrop() override;

protected:
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Game::Scripts::Gameplay::Level
