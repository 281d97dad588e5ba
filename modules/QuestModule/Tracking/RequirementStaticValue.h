/*
 * Holds requirement-type keys as shared, writable strings, so that code can name a type without
 * repeating its text. The tracking service compares a signal's type with a quest row's by exact
 * text, so case and underscores count.
 */
#pragma once
// The requirement-type keys the module knows (settable; the module reads only
// CompleteASideQuest). Requirement types are free text: the game's "play_level", "watch_ad" and
// "play_minutes" need no entry here.
#include <string>

namespace QuestModule {

// Being inline, each string has one copy in the whole program and needs no .cpp definition. They
// are not const and have no lock: later readers see an assignment, while text already copied into
// a signal, row or counter stays as it was and no longer equals the changed key.
struct RequirementStaticValue {
    static inline std::string KillEnemy = "kill_enemy";
    static inline std::string EarnCurrency = "earn_currency";
    static inline std::string CollectItem = "collect_item";
    static inline std::string SpendCurrency = "spend_currency";
    static inline std::string UnlockNewBuilding = "unlock_new_building";
    static inline std::string EquipInventoryItem = "equip_inventory_item";
    static inline std::string BuildBuilding = "build_building";
    static inline std::string UpgradeBuilding = "upgrade_building";
    static inline std::string OwnBuilding = "own_building";
    static inline std::string UnlockRegion = "unlock_region";
    static inline std::string SpendConsumable = "spend_consumable";
    static inline std::string SaveWorker = "save_worker";
    static inline std::string OwnWorker = "own_worker";
    static inline std::string EquipWorkerOnMining = "equip_worker_on_mining";
    static inline std::string MarkResourceForWorker = "mark_resource_for_worker";
    static inline std::string BuildTownCenter = "build_town_center";
    static inline std::string UpgradeTowerCenter = "upgrade_town_center";
    static inline std::string CompleteASideQuest = "complete_side_quest";
    static inline std::string OwnerItem = "owner_item";
    static inline std::string CompleteDungeon = "complete_dungeon";
    static inline std::string AssignJobForWorker = "assign_job_for_worker";
    static inline std::string UpgradeItem = "upgrade_item";
};

}  // namespace QuestModule
