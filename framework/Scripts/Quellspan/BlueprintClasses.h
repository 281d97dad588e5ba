#pragma once
// Registers the table pipeline's own classes in a class registry: the table interface
// IGenericBlueprintReader, the stored version record BlueprintInfoData (a data class, so the
// user-data store can save and load it), the configuration entry BlueprintConfig (an
// IGameConfig, so ZQXConfig can name it in "$type"), IProgressPercent and the three table
// signals. Call once per registry, after RegisterFoundationClasses and before any table class
// of a higher layer. Registering twice throws DuplicateKeyError.
namespace Platform {
class Registry;
}

namespace Quellspan {

void RegisterBlueprintClasses(Platform::Registry& registry);

}  // namespace Quellspan
