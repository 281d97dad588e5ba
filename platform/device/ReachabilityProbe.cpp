/*
 * Sends one GET, reduces its result to reached or not reached, and stores that in Device before
 * passing it on, so onDone already sees the updated flag.
 */
#include "platform/device/ReachabilityProbe.h"

#include "platform/device/Device.h"

namespace Platform {

HttpOperation ReachabilityProbe::Probe(HttpClient& client, std::string url, double timeoutSeconds,
                                       std::function<void(bool reached)> onDone) {
    HttpRequest request(std::move(url));
    request.TimeoutSeconds = timeoutSeconds;
    request.ConnectTimeoutSeconds = timeoutSeconds;
    return client.Get(std::move(request), [onDone = std::move(onDone)](HttpResult result) {
        // HttpError::Status still means that a server answered.
        bool reached = result.Error == HttpError::None || result.Error == HttpError::Status;
        Device::ReportProbeResult(reached);
        if (onDone) onDone(reached);
    });
}

}  // namespace Platform
