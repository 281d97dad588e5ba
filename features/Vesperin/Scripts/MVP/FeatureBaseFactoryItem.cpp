#include "features/Vesperin/Scripts/MVP/FeatureBaseFactoryItem.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace Vesperin::Scripts::MVP {

// The feature services installer binds every concrete item factory found under it.
RP_REGISTRATION(Features, IFeatureBaseItemFactory) {
    registry.AddInterface<IFeatureBaseItemFactory>("IFeatureBaseItemFactory",
                                                   "Vesperin.Scripts.MVP.IFeatureBaseItemFactory");
}

}  // namespace Vesperin::Scripts::MVP
