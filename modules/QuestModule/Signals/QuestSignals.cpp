/*
 * Registers the three quest signal types with the platform registry, each under a short name and a
 * dotted full name, and binds data members to field names. The names are plain strings, so
 * renaming a C++ member does not change its registered name.
 */
#include "modules/QuestModule/Signals/QuestSignals.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

namespace QuestModule::Signals {

RP_REGISTRATION(Modules, TrackingQuestSignal) {
    registry
        .Add<TrackingQuestSignal>("TrackingQuestSignal", "QuestModule.Signals.TrackingQuestSignal")
        .Field("RequirementType", &TrackingQuestSignal::RequirementType)
        .Field("RequirementId", &TrackingQuestSignal::RequirementId)
        .Field("RequirementValue", &TrackingQuestSignal::RequirementValue);
}

RP_REGISTRATION(Modules, RefreshQuestViewSignal) {
    registry.Add<RefreshQuestViewSignal>("RefreshQuestViewSignal",
                                         "QuestModule.Signals.RefreshQuestViewSignal");
}

// Only NpcId is registered as a field; the registry is not told about the shared QuestRecord
// pointer.
RP_REGISTRATION(Modules, ShowQuestInfoPopupSignal) {
    registry
        .Add<ShowQuestInfoPopupSignal>("ShowQuestInfoPopupSignal",
                                       "QuestModule.Signals.ShowQuestInfoPopupSignal")
        .Field("NpcId", &ShowQuestInfoPopupSignal::NpcId);
}

}  // namespace QuestModule::Signals
