#pragma once
// PreProcessBlueprintMobile: copies a table zip shipped inside the application package into the
// persistent data folder, where the loading flow looks for a downloaded table set. The blueprint
// installer makes one instance when installation ends; nothing calls it by itself.
//
// - LoadStreamAsset(): LoadStreamingAssetMobile("Blueprints_v1.0.zip"), then
//   MoveBlueprintToDevice with the same name. The name is fixed, so with another configured
//   table version the loading flow looks for a different file and does not see this one.
// - LoadStreamingAssetMobile(fileName): the bytes at "jar:file://" + ApplicationDataPath() +
//   "!/assets/" + fileName, that is the entry assets/<fileName> of the package archive.
// - LoadStreamingAssetFromWindow(fileName): writes "Load blueprint <path>" to the engine
//   console, then the bytes of ApplicationDataPath() + "/StreamingAssets/" + fileName.
// - MoveBlueprintToDevice(fileName, data): writes "Move Blueprint To <folder>/<fileName>" to the
//   engine console and replaces that file safely (temporary file, then rename); the returned
//   task has already completed.
// Package reads run on a worker; the tasks resume on the main thread. A missing package, entry
// or file fails the task with IoError; nothing else is logged. File names that climb out of
// their folder ("..", absolute) are refused with IoError.
//
// The only local sources are "jar:file://<archive>!/<entry>", "file://<path>" and plain paths;
// the network is never asked.
#include <memory>
#include <string>

#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintConfig.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"

namespace Quellspan::BlueprintControlFlow {

class PreProcessBlueprintMobile {
public:
    static constexpr const char* kPackagedZip = "Blueprints_v1.0.zip";

    using Inject = Platform::Deps<Platform::Optional<BlueprintConfig>>;
    explicit PreProcessBlueprintMobile(std::shared_ptr<BlueprintConfig> config = nullptr);

    Platform::Task<> LoadStreamAsset();
    Platform::Task<std::string> LoadStreamingAssetMobile(std::string fileName);
    Platform::Task<std::string> LoadStreamingAssetFromWindow(std::string filename);
    Platform::Task<> MoveBlueprintToDevice(std::string fileName, std::string data);

    // The application package (an archive on a phone, the program's folder on a desktop):
    // applicationDataPath when set, else the folder of the running program.
    std::string ApplicationDataPath() const;
    // BlueprintConfig's persistentDataPath when set, else the user data folder.
    std::string PersistentDataPath() const;

    std::string FileName;
    std::string applicationDataPath;

    // Bytes of a local address (see above). Any thread.
    static std::string ReadLocal(const std::string& address);

private:
    std::shared_ptr<BlueprintConfig> config_;
};

}  // namespace Quellspan::BlueprintControlFlow
