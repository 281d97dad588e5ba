/*
 * Binds one mark service under its interfaces, among them the tick hook that advances its
 * counters.
 */
#include "modules/TimeMarker/TimeMarkInstaller.h"

#include "modules/TimeMarker/TimeMarkService.h"
#include "platform/di/DiContainer.h"

namespace TimeMarker {

void TimeMarkInstaller::Install(Platform::DiContainer& container) {
    container.BindInterfacesAndSelfTo<TimeMarkService>().AsSingle().NonLazy();
}

}  // namespace TimeMarker
