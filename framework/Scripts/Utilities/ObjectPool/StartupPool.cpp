/*
 * Awake and Start both lead to CreateStartupPools, each for its own mode; the flag keeps the fill
 * single even if the mode changes between them.
 */
#include "framework/Scripts/Utilities/ObjectPool/StartupPool.h"

#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolExtensions.h"

namespace Tovarin::Scripts::Utilities::ObjectPool {

void StartupPool::Awake() {
    if (startupPoolMode == StartupPoolMode::WhenCreated) CreateStartupPools();
}

void StartupPool::Start() {
    if (startupPoolMode == StartupPoolMode::WhenStarted) CreateStartupPools();
}

void StartupPool::CreateStartupPools() {
    if (startupPoolsCreated) return;
    // Set before the loop, so a call arriving while pools are being filled returns at once.
    startupPoolsCreated = true;
    for (const StartupPoolModel& model : startupPools) {
        ObjectPoolExtensions::CreatePool(model.templateObject.Get(), model.size, nullptr);
    }
}

}  // namespace Tovarin::Scripts::Utilities::ObjectPool
