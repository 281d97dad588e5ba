#pragma once
// TimeMarkInstaller: TimeMarkService to its interfaces and itself, single, created at start. The
// data and its controller come with the persisted data (every registered data class is bound).
namespace Platform {
class DiContainer;
}

namespace TimeMarker {

struct TimeMarkInstaller {
    static void Install(Platform::DiContainer& container);
};

}  // namespace TimeMarker
