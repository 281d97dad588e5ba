/*
 * Describes the sound, tuning and agent tables to the blueprint reader and picks a random clip for
 * a sound row. The registration block at the end hands its registry to RegisterGameTables, which
 * binds data names to C++ members through member pointers. A renamed member therefore compiles on
 * with its old data name until the string is changed too.
 */
#include "game/Scripts/Blueprints/GameTables.h"

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "framework/Scripts/Utilities/Extension/ListExtension.h"
#include "platform/core/ClassDeclaration.h"

namespace Game::Scripts::Blueprints {

namespace QB = Quellspan::BlueprintReader;
using Tovarin::Scripts::Utilities::Extension::ListExtension;
using Tovarin::Scripts::Utilities::Extension::Sequence;

std::string SoundRecord::GetRandomSound() const {
    // The clip list is wrapped as a sequence and the choice left to PickRandom, so a key listed
    // twice in Value has two entries in the draw.
    return ListExtension::PickRandom(Sequence<std::string>::FromValues(Value));
}

void RegisterGameTables(Platform::Registry& registry) {
    const auto scope = QB::BlueprintScope::Both;
    // The row type is registered as a class of its own, with Id as its header key; the
    // SoundBlueprint table below lists no fields because its data sits in these rows.
    QB::AddBlueprintClass<SoundRecord>(registry, "SoundRecord",
                                       "Game.Scripts.Blueprints.SoundRecord")
        .Meta(QB::CsvHeaderKeyAttribute("Id"))
        .Field("Id", &SoundRecord::Id)
        .Field("Value", &SoundRecord::Value);
    QB::AddBlueprintTable<SoundBlueprint>(
        registry, "SoundBlueprint", "Game.Scripts.Blueprints.SoundBlueprint",
        QB::BlueprintReaderAttribute("CommonSound", false, scope));
    // Here the fields belong to the table class itself, since the table is a single record. The
    // strings are the member names used in the data rows.
    QB::AddBlueprintTable<MiscParamBlueprint>(
        registry, "MiscParamBlueprint", "Game.Scripts.Blueprints.MiscParamBlueprint",
        QB::BlueprintReaderAttribute("MiscParam", false, scope))
        .Field("TapThreshold", &MiscParamBlueprint::TapThreshold)
        .Field("StickmanFaceChangeDuration", &MiscParamBlueprint::StickmanFaceChangeDuration)
        .Field("HeadScaleAmount", &MiscParamBlueprint::HeadScaleAmount)
        .Field("HeadScaleDuration", &MiscParamBlueprint::HeadScaleDuration)
        .Field("TimeSceneTransitionIn", &MiscParamBlueprint::TimeSceneTransitionIn)
        .Field("TimeSceneTransitionOut", &MiscParamBlueprint::TimeSceneTransitionOut)
        .Field("RangeShowRate", &MiscParamBlueprint::RangeShowRate);
    QB::AddBlueprintTable<AgentBlueprint>(
        registry, "AgentBlueprint", "Game.Scripts.Blueprints.AgentBlueprint",
        QB::BlueprintReaderAttribute("AgentBlueprint", false, scope))
        .Field("SkeletonTextureExplode", &AgentBlueprint::SkeletonTextureExplode)
        .Field("SkeletonTextureEctrocute", &AgentBlueprint::SkeletonTextureEctrocute);
}

RP_REGISTRATION(Game, GameTables) {
    RegisterGameTables(registry);
}

}  // namespace Game::Scripts::Blueprints
