#pragma once
// Registers the service layer's classes in a class registry: the analytics events, the
// analytics entry of the configuration asset, the tracker base and the trackers, the session and
// stopwatch components. Call once per registry, after the framework's classes.
namespace Platform {
class Registry;
}

namespace ServiceImplementation {

void RegisterServiceClasses(Platform::Registry& registry);

}  // namespace ServiceImplementation
