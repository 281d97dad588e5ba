#pragma once
// BlueprintReaderManager: fills every configuration table at start-up.
//
// LoadBlueprint (main thread), in order:
// 1. "[BlueprintReader] Start loading".
// 2. Resource mode: LoadBlueprintDataProgressSignal 1 once; every table from the resources
//    folder (<resourceBlueprintPath><DataPath>).
// 3. Otherwise FetchBlueprintInfo::GetBlueprintInfo(FetchBlueprintUri): an unreachable service
//    or unreadable answer gives the stored BlueprintInfoData; an answer whose "data" has no
//    "blueprint" fails the task (InvalidOperationError, no succeed signal). Unless the stored
//    address equals the answer's and the zip's MD5 equals its hash, the zip is downloaded:
//    progress 0, then received/total as reported (nothing while the size is unknown, always
//    within 0..1), all on the main thread. The download goes to a temporary file beside the
//    zip; its MD5 must equal the announced hash (any letter case), else it counts as a failed
//    download; only then is it moved over the old zip. A failed download fails the task and
//    leaves the old zip and the stored record as they were.
// 4. With a zip on disk the record is saved (at once) and the zip's ".csv" entries (any case)
//    are read on a worker into entry file name -> text.
// 5. Every concrete IGenericBlueprintReader class (ReflectionUtils order) is resolved and read
//    on a worker; see BlueprintSignals.h for the progress and succeed signals. A table whose
//    reading fails keeps its rows so far; the first failure is written with Exception after
//    every table has ended, and the succeed signal still fires. A container failure while
//    resolving stops starting tables, waits for those started, and is written the same way.
// 6. "[BlueprintReader] All blueprint are loaded", then LoadBlueprintDataSucceedSignal.
// A failure of steps 3-4 fails the task without the succeed signal.
//
// Lifetime: the manager must outlive a running LoadBlueprint (the container keeps it).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Scripts/Quellspan/APIHandler/BlueprintDownloader.h"
#include "framework/Scripts/Quellspan/APIHandler/BlueprintInfoData.h"
#include "framework/Scripts/Quellspan/APIHandler/FetchBlueprintInfo.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintConfig.h"
#include "framework/Scripts/Quellspan/BlueprintReader/IGenericBlueprintReader.h"
#include "framework/Scripts/Quellspan/Signals/BlueprintSignals.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "platform/async/Task.h"
#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"

namespace Quellspan::BlueprintControlFlow {

class BlueprintReaderManager {
public:
    // Gives the instance of a table class, or nullptr ("Can not resolve blueprint").
    using TableResolver = std::function<std::shared_ptr<BlueprintReader::IGenericBlueprintReader>(
        const Platform::ClassInfo&)>;

    using Inject = Platform::Deps<
        Platform::SignalBus, Tovarin::Scripts::Utilities::LogService::ILogService,
        Platform::DiContainer, Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices,
        BlueprintConfig, APIHandler::FetchBlueprintInfo, APIHandler::BlueprintDownloader>;

    // The container's form: tables are resolved from `diContainer` (which must outlive this).
    BlueprintReaderManager(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService,
        Platform::DiContainer& diContainer,
        std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices> userData,
        std::shared_ptr<BlueprintConfig> blueprintConfig,
        std::shared_ptr<APIHandler::FetchBlueprintInfo> fetchBlueprintInfo,
        std::shared_ptr<APIHandler::BlueprintDownloader> blueprintDownloader);

    // A form without a container: the referenced services must outlive this; tables come from
    // `resolver`.
    BlueprintReaderManager(Platform::SignalBus& signalBus,
                           Tovarin::Scripts::Utilities::LogService::ILogService& logService,
                           Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices& userData,
                           std::shared_ptr<BlueprintConfig> blueprintConfig,
                           TableResolver resolver);

    Platform::Task<> LoadBlueprint();

    // Delegates to FetchBlueprintInfo.
    Platform::Task<std::shared_ptr<APIHandler::BlueprintInfoData>> GetBlueprintInfo(
        std::string uri);
    Platform::Task<bool> IsCachedBlueprintUpToDate(std::string url, std::string hash);
    // Downloads and verifies as in step 3 above; fires the download progress signal.
    Platform::Task<> DownloadBlueprint(std::string url, std::string hash);
    // Entry file name -> text of every entry ending in the file type (any case); a file name
    // given twice is a DuplicateKeyError. Runs on any thread.
    std::map<std::string, std::string> UnzipBlueprint() const;

private:
    Platform::Task<> ReadAllBlueprint(std::map<std::string, std::string> raw);
    std::string LoadFromResources(const std::string& dataPath);

    std::shared_ptr<Platform::SignalBus> signalBus;
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService;
    std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>
        handleUserDataServices;
    std::shared_ptr<BlueprintConfig> blueprintConfig;
    std::shared_ptr<APIHandler::FetchBlueprintInfo> fetchBlueprintInfo;
    std::shared_ptr<APIHandler::BlueprintDownloader> blueprintDownloader;
    TableResolver resolver_;
    std::mutex progressMutex_;
    Signals::ReadBlueprintProgressSignal readBlueprintProgressSignal;
};

}  // namespace Quellspan::BlueprintControlFlow
