/*
 * Keeps the tag list by which taps and drags are matched, and registers the level components under
 * their short and full names. Only ObjectId is declared as a field here.
 */
#include "game/Scripts/Gameplay/Components/LevelComponents.h"

#include <algorithm>

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/engine/GameObject.h"

namespace Game::Scripts::Gameplay {

bool ComponentTag::HasTag(const std::string& tag) const {
    return std::find(Tags.begin(), Tags.end(), tag) != Tags.end();
}

void ComponentTag::AddTag(const std::string& tag) {
    // Returning early keeps the list free of duplicates and stops the engine tag text from growing
    // again.
    if (HasTag(tag)) return;
    Tags.push_back(tag);
    // The text is joined without a separator: "A" plus "tapbow" becomes "Atapbow". ClearTags
    // empties only the list.
    if (auto* go = GetGameObject()) go->SetTag(go->Tag() + tag);
}

void RegisterLevelComponents(Platform::Registry& registry) {
    registry
        .Add<MappingObjectFromBlueprint>("MappingObjectFromBlueprint",
                                         "Game.Scripts.Gameplay.MappingObjectFromBlueprint")
        .Base<Platform::Component>()
        .Field("ObjectId", &MappingObjectFromBlueprint::ObjectId);
    // Tags are deliberately not a stored field.
    registry.Add<ComponentTag>("ComponentTag", "Game.Scripts.Gameplay.ComponentTag")
        .Base<Platform::Component>();
    registry
        .Add<StickManController>("StickManController", "Game.Scripts.Gameplay.StickManController")
        .Base<Platform::Component>();
}

RP_REGISTRATION(Game, LevelComponents) {
    RegisterLevelComponents(registry);
}

}  // namespace Game::Scripts::Gameplay
