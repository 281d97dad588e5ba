#pragma once
// RopeCutterView: the item view on a rope object (somewhere in its hierarchy) that the rope
// cutter and the rope rows read.
//   trainRenderer      trail that draws the slash (moved with the cutter's object)
//   interactionLayer   layers of the rope nodes a slash can cut
//   tackOnAgent        rope-end object the rope rows attach to the figure
//   connectBoneName    bone the tack attaches to
//   connectBoneOffset  distance along that bone
//   ropeSetting        the rope whose settings say whether the player may cut it; when unset
//                      the player may (the rope kit's default)
// Object fields set in the prefab, or else found on the descendant of the same name, follow
// copies of the view. Main thread only.
#include <string>

#include "game/Scripts/MVP/GamePresenterTemplates.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Layers.h"

namespace Platform {
class GameObject;
class Registry;
class Rope;
class TrailRenderer;
}  // namespace Platform

namespace Game::Scripts::Gameplay::Level {

class RopeCutterView : public MVP::BaseItemViewTemplate {
public:
    Platform::Handle<Platform::TrailRenderer> trainRenderer;
    Platform::LayerMask interactionLayer = Platform::LayerMask::Everything();
    Platform::Handle<Platform::GameObject> tackOnAgent;
    std::string connectBoneName;
    float connectBoneOffset = 0;
    Platform::Handle<Platform::Rope> ropeSetting;

    // Whether the rope settings let the player cut the rope.
    bool UserMayCut() const;

    static void Register(Platform::Registry& registry);

protected:
    void DeclareFields(Vesperin::Scripts::MVP::ViewFields& fields) override;
};

}  // namespace Game::Scripts::Gameplay::Level
