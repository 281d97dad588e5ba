#pragma once
// BlueprintDownloader: downloads a table zip into a file.
//
// DownloadBlueprintAsync(url, filePath, onDownloadProgress) fetches `url` (http or https, also
// for redirects) into `filePath`. The bytes go to a temporary file beside it and replace the
// file only after a complete transfer, so a failed or interrupted download leaves any old file
// as it was. onDownloadProgress(received, total) runs on the main thread for every progress
// report, in order (total is -1 while the server has not announced a length).
// Errors: an address that may not be requested is written with logService.Exception and ends
// the task before anything is sent (FormatError / NotSupportedError); a failure during the
// transfer (connection closed early, error status, write failure) ends the task with IoError.
// Main thread; the client lives until the download ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"

namespace Quellspan::APIHandler {

class BlueprintDownloader {
public:
    using Inject = Platform::Deps<Tovarin::Scripts::Utilities::LogService::ILogService>;
    using Progress = std::function<void(int64_t received, int64_t total)>;

    explicit BlueprintDownloader(
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService);

    Platform::Task<> DownloadBlueprintAsync(std::string blueprintDownloadUrl, std::string filePath,
                                            Progress onDownloadProgress);

private:
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService;
};

}  // namespace Quellspan::APIHandler
