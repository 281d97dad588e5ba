/*
 * Answers whether the player may cut a rope and tells the view base and the class registry which
 * fields the view has. The same field names appear as strings in DeclareFields and Register, so a
 * renamed field has to be changed in both.
 */
#include "game/Scripts/Gameplay/Level/RopeCutterView.h"

#include "platform/anim/Rope.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabReferences.h"
#include "platform/render/TrailRenderer.h"

namespace Game::Scripts::Gameplay::Level {

bool RopeCutterView::UserMayCut() const {
    auto* rope = ropeSetting.Get();
    // Only a rope that is set and has userMayCut off forbids cutting.
    return !rope || rope->settings.userMayCut;
}

void RopeCutterView::DeclareFields(Vesperin::Scripts::MVP::ViewFields& fields) {
    // Just the three object handles are listed. The layer mask, bone name and offset are plain
    // values with no object to find.
    fields("trainRenderer", trainRenderer)("tackOnAgent", tackOnAgent)("ropeSetting", ropeSetting);
}

// LayerMask goes in before the view, whose interactionLayer field has that type. The Find check
// keeps it from being added twice when it is already registered.
void RopeCutterView::Register(Platform::Registry& registry) {
    // The layer mask is stored as its bit value; the platform does not declare it itself.
    if (!registry.Find<Platform::LayerMask>())
        registry.Add<Platform::LayerMask>("LayerMask", "Platform.LayerMask")
            .ValueType()
            .Field("value", &Platform::LayerMask::value);
    registry.Add<RopeCutterView>("RopeCutterView", "Game.Scripts.Gameplay.Level.RopeCutterView")
        .Base<Platform::Component>()
        .Field("trainRenderer", &RopeCutterView::trainRenderer)
        .Field("interactionLayer", &RopeCutterView::interactionLayer)
        .Field("tackOnAgent", &RopeCutterView::tackOnAgent)
        .Field("connectBoneName", &RopeCutterView::connectBoneName)
        .Field("connectBoneOffset", &RopeCutterView::connectBoneOffset)
        .Field("ropeSetting", &RopeCutterView::ropeSetting);
    Platform::PrefabReferences::Register<Platform::TrailRenderer>("TrailRenderer");
    Platform::PrefabReferences::Register<RopeCutterView>("RopeCutterView");
}

RP_REGISTER_CLASS(Game, RopeCutterView)

}  // namespace Game::Scripts::Gameplay::Level
