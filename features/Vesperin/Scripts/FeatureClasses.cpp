/*
 * Fills one registry by calling the registration function of each area in a fixed sequence,
 * services first and the declared list last. Nothing is kept between calls; all results go into
 * the registry passed in.
 */
#include "features/Vesperin/Scripts/FeatureClasses.h"

#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticEventFactory.h"
#include "features/Vesperin/Scripts/Analytics/FeatureAnalyticEvents.h"
#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "features/Vesperin/Scripts/Models/FeatureModelClasses.h"
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignalClasses.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"
#include "services/ServiceClasses.h"

namespace Vesperin::Scripts {

// Every RP_REGISTRATION(Features, ...) of the feature library, sorted by class name.
RP_DECLARED_LIST(Features);

void RegisterFeatureClasses(Platform::Registry& registry) {
    ServiceImplementation::RegisterServiceClasses(registry);
    Signals::RegisterFeatureSignalClasses(registry);
    registry.AddInterface<Rewards::IRewardRecord>("IRewardRecord",
                                                  "Vesperin.Scripts.Rewards.IRewardRecord");
    Blueprints::RegisterFeatureBlueprintClasses(registry);
    Models::RegisterFeatureModelClasses(registry);
    Rewards::FeatureRewardHandler::Register(registry);
    Analytics::RegisterFeatureAnalyticEventClasses(registry);
    Analytics::RegisterFeatureAnalyticFactoryClasses(registry);
    // A class declared with RP_REGISTRATION(Features, ...) arrives through this list and needs no
    // call of its own above. Naming it in both places would register it twice, which throws.
    RP_RUN_DECLARED_LIST(Features, registry);
}

}  // namespace Vesperin::Scripts
