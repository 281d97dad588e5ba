/*
 * Describes the table pipeline's types to a class registry so that they can be found by name and
 * their fields reached by name. Each chain ties a C++ type to a short and a full name, the
 * interface it can be cast to, and its field names with member pointers. ILocalData and
 * IGameConfig are named as interfaces here but not added here, so the registry has to know them
 * from an earlier step.
 */
#include "framework/Scripts/Quellspan/BlueprintClasses.h"

#include "framework/Scripts/Models/IGameConfig.h"
#include "framework/Scripts/Models/ILocalData.h"
#include "framework/Scripts/Quellspan/APIHandler/BlueprintInfoData.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintConfig.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/ICustomTypeConverter.h"
#include "framework/Scripts/Quellspan/BlueprintReader/IGenericBlueprintReader.h"
#include "framework/Scripts/Quellspan/Signals/BlueprintSignals.h"
#include "platform/core/Registry.h"

namespace Quellspan {

void RegisterBlueprintClasses(Platform::Registry& registry) {
    using APIHandler::BlueprintInfoData;
    using BlueprintControlFlow::BlueprintConfig;
    using namespace Signals;

    // The registered names are string literals, independent of the C++ identifiers: renaming a
    // class or moving its namespace changes nothing here until the strings are edited too.
    registry.AddInterface<BlueprintReader::IGenericBlueprintReader>(
        "IGenericBlueprintReader", "Quellspan.BlueprintReader.IGenericBlueprintReader");
    // A record's converter may be named by its registered class, which must implement this.
    registry.AddInterface<BlueprintReader::Converter::ICustomTypeConverter>(
        "ICustomTypeConverter", "Quellspan.BlueprintReader.Converter.ICustomTypeConverter");

    // A member added to the record stays unknown to the registry until it gets its own Field line
    // here.
    registry.Add<BlueprintInfoData>("BlueprintInfoData", "Quellspan.APIHandler.BlueprintInfoData")
        .Interface<Tovarin::Scripts::Interfaces::ILocalData>()
        .Field("Version", &BlueprintInfoData::Version)
        .Field("Hash", &BlueprintInfoData::Hash)
        .Field("Url", &BlueprintInfoData::Url);

    // persistentDataPath is set at run time, never stored in the asset.
    registry
        .Add<BlueprintConfig>("BlueprintConfig", "Quellspan.BlueprintControlFlow.BlueprintConfig")
        .Interface<::Models::IGameConfig>()
        .Field("currentBlueprintVersion", &BlueprintConfig::currentBlueprintVersion)
        .Field("isResourceMode", &BlueprintConfig::isResourceMode)
        .Field("fetchBlueprintUri", &BlueprintConfig::fetchBlueprintUri)
        .Field("resourceBlueprintPath", &BlueprintConfig::resourceBlueprintPath)
        .Field("blueprintFileType", &BlueprintConfig::blueprintFileType);

    // Added ahead of the two progress signals below, which both name it as their interface.
    registry.AddInterface<IProgressPercent>("IProgressPercent",
                                            "Quellspan.Signals.IProgressPercent");
    // The registered field name is "Percent" while the C++ member is `percent`; code that goes
    // through the registry must use the capitalised form.
    registry
        .Add<LoadBlueprintDataProgressSignal>("LoadBlueprintDataProgressSignal",
                                              "Quellspan.Signals.LoadBlueprintDataProgressSignal")
        .Interface<IProgressPercent>()
        .Field("Percent", &LoadBlueprintDataProgressSignal::percent);
    // Registers the two counts, not a ready percentage, although the signal shares the
    // IProgressPercent interface with the download signal.
    registry
        .Add<ReadBlueprintProgressSignal>("ReadBlueprintProgressSignal",
                                          "Quellspan.Signals.ReadBlueprintProgressSignal")
        .Interface<IProgressPercent>()
        .Field("MaxBlueprint", &ReadBlueprintProgressSignal::MaxBlueprint)
        .Field("CurrentProgress", &ReadBlueprintProgressSignal::CurrentProgress);
    // Registered without fields or interface: its arrival is the whole message.
    registry.Add<LoadBlueprintDataSucceedSignal>(
        "LoadBlueprintDataSucceedSignal", "Quellspan.Signals.LoadBlueprintDataSucceedSignal");
}

}  // namespace Quellspan
