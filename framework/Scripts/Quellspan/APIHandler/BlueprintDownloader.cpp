/*
 * Checks a table address, then downloads it to a file, reporting failures by ending the task with
 * an exception.
 */
#include "framework/Scripts/Quellspan/APIHandler/BlueprintDownloader.h"

#include "platform/net/HttpClient.h"

namespace Quellspan::APIHandler {

BlueprintDownloader::BlueprintDownloader(
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService)
    : logService(std::move(logService)) {}

Platform::Task<> BlueprintDownloader::DownloadBlueprintAsync(std::string blueprintDownloadUrl,
                                                             std::string filePath,
                                                             Progress onDownloadProgress) {
    try {
        // Checked separately so that a refused address is logged before it is rethrown; later
        // transfer failures are not logged here.
        Platform::HttpClient::CheckAddress(blueprintDownloadUrl);
    } catch (const std::exception& e) {
        if (logService) logService->Exception(e);
        throw;
    }
    // A local of the coroutine, so it stays alive while the download is suspended.
    Platform::HttpClient client;
    // Named first: g++ 12 may destroy temporaries of a co_await expression twice.
    Platform::HttpProgress report = [progress = std::move(onDownloadProgress)](int64_t received,
                                                                               int64_t total) {
        // An empty callback is allowed; calling it unchecked would throw std::bad_function_call.
        if (progress) progress(received, total);
    };
    Platform::Task<Platform::HttpResult> download = client.DownloadAsync(
        Platform::HttpRequest(blueprintDownloadUrl), filePath, std::move(report));
    Platform::HttpResult result = co_await download;
    // A failed transfer comes back as a result, so without this call the task would end as if it
    // had succeeded.
    result.ThrowIfFailed();
}

}  // namespace Quellspan::APIHandler
