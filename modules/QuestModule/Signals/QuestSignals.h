#pragma once
// The quest module's signals, declared by QuestInstaller.
//   TrackingQuestSignal       something happened that quests count (type, optional id, value)
//   RefreshQuestViewSignal    a quest was paid; quest views redraw
//   ShowQuestInfoPopupSignal  declared for games that show quest info; nothing here fires it
#include <memory>
#include <string>

#include "modules/QuestModule/Blueprints/QuestBlueprints.h"

namespace QuestModule::Signals {

struct TrackingQuestSignal {
    TrackingQuestSignal() = default;
    TrackingQuestSignal(std::string requirementType, std::string requirementId,
                        int requirementValue)
        : RequirementType(std::move(requirementType)),
          RequirementId(std::move(requirementId)),
          RequirementValue(requirementValue) {}

    std::string RequirementType;
    std::string RequirementId;
    int RequirementValue = 0;
};

struct RefreshQuestViewSignal {};

struct ShowQuestInfoPopupSignal {
    std::shared_ptr<Blueprints::QuestRecord> QuestRecord;
    std::string NpcId;
};

}  // namespace QuestModule::Signals
