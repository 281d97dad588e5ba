/*
 * Derives the version service address and the local zip path from the configured values, computing
 * both anew on each call so that a changed version takes effect at once.
 */
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintConfig.h"

#include "platform/net/Files.h"

namespace Quellspan::BlueprintControlFlow {

std::string BlueprintConfig::FetchBlueprintUri() const {
    std::string uri = fetchBlueprintUri;
    // Every "{0}"; the search goes on after the version, so a version holding "{0}" stays.
    for (auto at = uri.find("{0}"); at != std::string::npos;
         at = uri.find("{0}", at + currentBlueprintVersion.size())) {
        // 3 is the length of "{0}". With version 0.0.1, "blueprints/{0}/info" becomes
        // "blueprints/0.0.1/info".
        uri.replace(at, 3, currentBlueprintVersion);
    }
    return uri;
}

std::string BlueprintConfig::BlueprintZipFilepath() const {
    std::string folder = persistentDataPath.empty() ? Platform::Files::PersistentDataPath().string()
                                                    : persistentDataPath;
    // The version is part of the file name, so version 0.0.1 uses Blueprints_v0.0.1.zip and
    // another version uses a separate file.
    return folder + "/Blueprints_v" + currentBlueprintVersion + ".zip";
}

}  // namespace Quellspan::BlueprintControlFlow
