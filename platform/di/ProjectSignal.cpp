#include "platform/di/ProjectSignal.h"

#include "platform/core/Registry.h"

namespace Platform {

void DeclareProjectSignals(SignalBus& bus, const Registry& registry) {
    for (const ClassInfo* info : registry.Classes()) {
        // Not inherited: a class derived from a signal is a signal of its own only if it says so.
        if (const auto* signal = info->GetMeta<ProjectSignal>(false))
            if (signal->declare) signal->declare(bus);
    }
}

}  // namespace Platform
