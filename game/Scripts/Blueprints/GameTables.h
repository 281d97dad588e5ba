#pragma once
// The game's own tables besides "Level":
// - SoundBlueprint ("CommonSound", by row, key `Id`): a sound id (text of digits) and the clip
//   content keys that may play for it; GetRandomSound picks one uniformly and fails
//   (InvalidOperationError) on a row without clips.
// - MiscParamBlueprint ("MiscParam", one record, rows of member name and value): tuning values.
// - AgentBlueprint ("AgentBlueprint", one record): two texture texts nothing reads.
// All are read at start-up with every other table and live for the whole run.
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByCol.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Blueprints {

struct SoundRecord {
    std::string Id;
    std::vector<std::string> Value;

    std::string GetRandomSound() const;
};

class SoundBlueprint
    : public Quellspan::BlueprintReader::GenericBlueprintReaderByRow<std::string, SoundRecord> {};

class MiscParamBlueprint : public Quellspan::BlueprintReader::GenericBlueprintReaderByCol {
public:
    float TapThreshold = 0;
    float StickmanFaceChangeDuration = 0;
    float HeadScaleAmount = 0;
    float HeadScaleDuration = 0;
    float TimeSceneTransitionIn = 0;
    float TimeSceneTransitionOut = 0;
    float RangeShowRate = 0;
};

class AgentBlueprint : public Quellspan::BlueprintReader::GenericBlueprintReaderByCol {
public:
    std::string SkeletonTextureExplode;
    std::string SkeletonTextureEctrocute;
};

void RegisterGameTables(Platform::Registry& registry);

}  // namespace Game::Scripts::Blueprints
