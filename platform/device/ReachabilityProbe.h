#pragma once
// Checks whether an address answers and records the outcome in Device's reachability flag:
// any HTTP answer (an error status too) counts as reached; a refused connection, a failed name
// lookup, a TLS failure or the time-out counts as not reached. The result arrives on the main
// thread through the client's delivery; onDone (optional) is then called with it. Destroying
// the client or cancelling the returned operation drops the probe without changing the flag.
#include <functional>
#include <string>

#include "platform/net/HttpClient.h"

namespace Platform {

class ReachabilityProbe {
public:
    static HttpOperation Probe(HttpClient& client, std::string url, double timeoutSeconds = 5.0,
                               std::function<void(bool reached)> onDone = {});
};

}  // namespace Platform
