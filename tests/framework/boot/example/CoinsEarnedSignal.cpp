#include "CoinsEarnedSignal.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "platform/di/ProjectSignal.h"

namespace WorkedExample {

// Makes the signal known to the registry with its one field; the project signal metadata is what
// marks it for the root bus.
RP_REGISTRATION(WorkedExample, CoinsEarnedSignal) {
    registry.Add<CoinsEarnedSignal>("CoinsEarnedSignal", "WorkedExample.CoinsEarnedSignal")
        .Field("Coins", &CoinsEarnedSignal::Coins)
        .Meta(Platform::ProjectSignal::Of<CoinsEarnedSignal>());
}

}  // namespace WorkedExample
