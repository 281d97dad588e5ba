/*
 * Reads a table zip out of the application package and writes it into the persistent data folder.
 * Both loading methods check the file name, build an address string and hand it to ReadLocal on a
 * worker, where the address prefix decides how the bytes are fetched. LoadStreamAsset runs the
 * read to its end before the write starts, so a failed read leaves the target file untouched.
 */
#include "framework/Scripts/Quellspan/BlueprintControlFlow/PreProcessBlueprintMobile.h"

#include "platform/async/WorkerPool.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/net/Files.h"
#include "platform/net/ZipArchive.h"

namespace Quellspan::BlueprintControlFlow {

namespace {
// Names are joined to a folder by plain concatenation, so this must run before a path is built. An
// empty name has its own test because it would address the folder itself.
void CheckName(const std::string& fileName) {
    if (fileName.empty() || !Platform::ZipArchive::IsSafeEntryName(fileName)) {
        throw Platform::IoError("Refused blueprint file name '" + fileName + "'");
    }
}
}  // namespace

PreProcessBlueprintMobile::PreProcessBlueprintMobile(std::shared_ptr<BlueprintConfig> config)
    : config_(std::move(config)) {}

std::string PreProcessBlueprintMobile::ApplicationDataPath() const {
    return applicationDataPath.empty() ? Platform::Files::ApplicationPath().string()
                                       : applicationDataPath;
}

std::string PreProcessBlueprintMobile::PersistentDataPath() const {
    if (config_ && !config_->persistentDataPath.empty()) return config_->persistentDataPath;
    return Platform::Files::PersistentDataPath().string();
}

std::string PreProcessBlueprintMobile::ReadLocal(const std::string& address) {
    constexpr std::string_view kJar = "jar:file://";
    constexpr std::string_view kFile = "file://";
    if (address.rfind(kJar, 0) == 0) {
        std::string rest = address.substr(kJar.size());
        auto bang = rest.find("!/");
        if (bang == std::string::npos) {
            throw Platform::IoError("No entry named in the package address " + address);
        }
        auto archive = Platform::ZipArchive::Open(rest.substr(0, bang));
        std::string entryName = rest.substr(bang + 2);
        auto entry = archive.Find(entryName);
        if (!entry) {
            throw Platform::IoError("The package has no entry " + entryName);
        }
        return archive.ReadBytes(*entry);
    }
    if (address.rfind(kFile, 0) == 0)
        return Platform::Files::ReadAllBytes(address.substr(kFile.size()));
    return Platform::Files::ReadAllBytes(address);
}

Platform::Task<> PreProcessBlueprintMobile::LoadStreamAsset() {
    Platform::Task<std::string> read = LoadStreamingAssetMobile(kPackagedZip);
    std::string data = co_await read;
    Platform::Task<> move = MoveBlueprintToDevice(kPackagedZip, std::move(data));
    co_await move;
}

Platform::Task<std::string> PreProcessBlueprintMobile::LoadStreamingAssetMobile(
    std::string fileName) {
    CheckName(fileName);
    // Built before the hand-over and captured by value, so the worker touches neither this object
    // nor the coroutine's parameters.
    std::string address = "jar:file://" + ApplicationDataPath() + "!/assets/" + fileName;
    // Named first: g++ 12 may destroy temporaries of a co_await expression twice.
    Platform::Task<std::string> read =
        Platform::RunOnWorker([address] { return ReadLocal(address); });
    co_return co_await read;
}

Platform::Task<std::string> PreProcessBlueprintMobile::LoadStreamingAssetFromWindow(
    std::string filename) {
    CheckName(filename);
    // Has no prefix, so ReadLocal falls through to its plain path case.
    std::string path = ApplicationDataPath() + "/StreamingAssets/" + filename;
    Platform::Console::Log("Load blueprint " + path);
    Platform::Task<std::string> read = Platform::RunOnWorker([path] { return ReadLocal(path); });
    co_return co_await read;
}

Platform::Task<> PreProcessBlueprintMobile::MoveBlueprintToDevice(std::string fileName,
                                                                  std::string data) {
    CheckName(fileName);
    std::string path = PersistentDataPath() + "/" + fileName;
    Platform::Console::Log("Move Blueprint To " + path);
    // Runs on the calling thread without suspending, so the caller waits for the whole write.
    Platform::Files::WriteAllBytes(path, data);
    co_return;
}

}  // namespace Quellspan::BlueprintControlFlow
