#pragma once
// BlueprintConfig: where tables come from. A typed entry of the configuration asset ZQXConfig.
// The version service's host is configuration (fetchBlueprintUri), never code; {0} in it is
// replaced by currentBlueprintVersion. persistentDataPath is the user data folder unless set.
#include <string>

#include "framework/Scripts/Models/IGameConfig.h"

namespace Quellspan::BlueprintControlFlow {

class BlueprintConfig : public Models::IGameConfig {
public:
    std::string currentBlueprintVersion = "0.0.1";
    bool isResourceMode = true;
    std::string fetchBlueprintUri =
        "https://localhost/api/v1/projects/dravik-holt-development/blueprints/{0}/info";
    std::string resourceBlueprintPath = "BlueprintData/";
    std::string blueprintFileType = ".csv";
    std::string persistentDataPath;

    std::string FetchBlueprintUri() const;
    std::string BlueprintZipFilepath() const;
    bool IsResourceMode() const { return isResourceMode; }
    const std::string& ResourceBlueprintPath() const { return resourceBlueprintPath; }
    const std::string& BlueprintFileType() const { return blueprintFileType; }
};

}  // namespace Quellspan::BlueprintControlFlow
