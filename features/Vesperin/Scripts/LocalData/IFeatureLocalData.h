#pragma once
// The feature layer's contracts of persisted data:
// - IFeatureLocalData: a persisted data class (also an ILocalData) that names the one controller
//   class allowed to receive its instance (ControllerType), or none (an invalid TypeId), in which
//   case it is bound for everyone.
// - IFeatureControllerData: marker of a data controller. A controller registers the member that
//   holds its data (a std::shared_ptr of exactly the data class) as a registry field, so the
//   loader can find the instance it holds.
// - IFeatureIgnoreCreateLocalDataFromReflection: marker of a data class whose loaded object is not
//   copied into the bound instance (like the store's IIgnoreCreateFromReflection).
#include "platform/di/TypeId.h"

namespace Vesperin::Scripts::LocalData {

class IFeatureLocalData {
public:
    virtual ~IFeatureLocalData() = default;
    virtual Platform::TypeId ControllerType() const = 0;
};

class IFeatureControllerData {
public:
    virtual ~IFeatureControllerData() = default;
};

class IFeatureIgnoreCreateLocalDataFromReflection {
public:
    virtual ~IFeatureIgnoreCreateLocalDataFromReflection() = default;
};

}  // namespace Vesperin::Scripts::LocalData
