#pragma once
// BlueprintReaderManager: fills every configuration table at start-up.
//
// LoadBlueprint (main thread): in resource mode every table comes from the resources folder
// (BlueprintData/<DataPath>). Otherwise the version service is asked (an unreachable service
// or unreadable answer gives the stored BlueprintInfoData; an answer whose "data" has no
// "blueprint" fails the task); the zip is downloaded unless the stored address and the file's
// MD5 match; the download's MD5 must equal the announced hash (any letter case) or it counts as
// a failed download and the old zip and record stay; only http/https addresses are followed.
// With a zip on disk the record is saved and its .csv entries become the table texts.
// Every concrete IGenericBlueprintReader class (registry order by short name) is resolved and
// read on a worker; progress and succeed signals as in BlueprintSignals.h. A table failure is
// logged with Exception after all tables ended and the succeed signal still fires; a failed
// download or unzip fails the task without the succeed signal.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Scripts/Quellspan/APIHandler/BlueprintInfoData.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintConfig.h"
#include "framework/Scripts/Quellspan/BlueprintReader/IGenericBlueprintReader.h"
#include "framework/Scripts/Quellspan/Signals/BlueprintSignals.h"
#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "platform/async/Task.h"
#include "platform/di/SignalBus.h"

namespace Quellspan::BlueprintControlFlow {

class BlueprintReaderManager {
public:
    // Gives the instance of a table class, or nullptr ("Can not resolve blueprint").
    using TableResolver =
        std::function<std::shared_ptr<BlueprintReader::IGenericBlueprintReader>(const Platform::ClassInfo&)>;

    BlueprintReaderManager(Platform::SignalBus& signalBus,
                           Tovarin::Scripts::Utilities::LogService::ILogService& logService,
                           Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices& userData,
                           std::shared_ptr<BlueprintConfig> blueprintConfig, TableResolver resolver);

    Platform::Task<> LoadBlueprint();

    Platform::Task<std::shared_ptr<APIHandler::BlueprintInfoData>> GetBlueprintInfo(std::string uri);
    Platform::Task<bool> IsCachedBlueprintUpToDate(std::string url, std::string hash);
    Platform::Task<> DownloadBlueprint(std::string url, std::string hash);
    // Entry file name -> text of every entry ending in the file type (any case); a file name
    // given twice is a DuplicateKeyError. Runs on any thread.
    std::map<std::string, std::string> UnzipBlueprint() const;

private:
    Platform::Task<> ReadAllBlueprint(std::map<std::string, std::string> raw);

    Platform::SignalBus& signalBus;
    Tovarin::Scripts::Utilities::LogService::ILogService& logService;
    Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices& handleUserDataServices;
    std::shared_ptr<BlueprintConfig> blueprintConfig;
    TableResolver resolver_;
    std::mutex progressMutex_;
    Signals::ReadBlueprintProgressSignal readBlueprintProgressSignal;
};

}  // namespace Quellspan::BlueprintControlFlow
