#include "features/Vesperin/Scripts/FeatureClasses.h"

#include "features/Vesperin/Scripts/Debug/FeatureToolRuntime.h"
#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignalClasses.h"
#include "platform/core/RegistryLookup.h"

namespace Vesperin::Scripts {

void RegisterFeatureClasses(Platform::Registry& registry) {
    Signals::RegisterFeatureSignalClasses(registry);
    Debug::FeatureToolRuntime::Register(registry);
    MVP::FeatureButtonView::Register(registry);
}

}  // namespace Vesperin::Scripts
