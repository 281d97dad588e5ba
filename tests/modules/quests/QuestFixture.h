#pragma once
// The feature data fixture with the quest module on top: the quest tables from CSV text, a
// recording reward executor for "add_currency", QuestInstaller, and a manual frame loop for the
// providers' waits. Start() launches, marks tables and data loaded and steps a frame, as the
// loading screen does; Relaunch() starts again over the same store (a new run of the game).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"
#include "modules/ModuleClasses.h"
#include "modules/QuestModule/Blueprints/QuestBlueprints.h"
#include "modules/QuestModule/Installers/QuestInstaller.h"
#include "modules/QuestModule/Providers/QuestProviders.h"
#include "modules/QuestModule/QuestManager.h"
#include "modules/QuestModule/Signals/QuestSignals.h"
#include "platform/async/ManualLoop.h"
#include "tests/features/data/FeatureDataFixture.h"

namespace QuestTest {

namespace Q = QuestModule;
namespace QB = QuestModule::Blueprints;

inline const std::string kHeader =
    "Id,QuestDescription,QuestIcon,QuestType,QuestRewardId,QuestRewardType,QuestRewardValue,TaskId,"
    "Description,TaskName,TaskState,QuestContextIds,RequirementId,RequirementValue,RequirementType,"
    "TrackingType,TaskRewardId,TaskRewardType,TaskRewardValue\n";

struct QuestTables {
    std::string main =
        kHeader +
        // one task, "play_level" x 3, a context list for InProgress, a task and a quest reward
        "q_levels,Win three,icons/q,Daily,Coin,add_currency,100,t1,Win three levels,Win,InProgress,"
        "\"ctx_a,ctx_b\",,3,play_level,,Coin,add_currency,10\n"
        // the same judged on the lifetime cache
        "q_total,Total,icons/q,Daily,,,,t1,Win three in all,Total,,,,3,play_level,Total,,,\n"
        // three tasks, the second and third on continuation rows
        "q_chain,Chain,icons/q,Story,,,,A,First,A,,,,5,kill_enemy,,Coin,add_currency,1\n"
        ",,,,,,,B,Second,B,,,,1,never,,Coin,add_currency,2\n"
        ",,,,,,,C,Third,C,,,,1,never,,,,\n"
        // a requirement narrowed to one id
        "q_goblin,Goblins,icons/q,Story,,,,t1,Two goblins,G,,,goblin,2,kill_enemy,,,,\n"
        // a counter that can go below zero
        "q_score,Score,icons/q,Story,,,,t1,Score ten,S,,,,10,score,,,,\n"
        // two rows of one type in one task (the second on a continuation row)
        "q_two,Two rows,icons/q,Story,,,,t1,Two rows,T,,,,5,kill_enemy,,,,\n"
        ",,,,,,,,,,,,,6,kill_enemy,,,,\n"
        // counts claimed side quests of one id
        "q_side_watch,Side,icons/q,Story,,,,t1,Finish s_1,W,,,s_1,1,complete_side_quest,,,,\n";
    std::string side =
        kHeader +
        "s_1,Side one,icons/s,Side,Coin,add_currency,7,t1,Win one,S,,,,1,play_level,,,,\n";
    std::string achievement =
        kHeader +
        "ach_levels,Ten wins,icons/a,Wins,,,,t1,Ten wins,A,,,,10,play_level,Total,,,\n"
        "ach_ads,Five ads,icons/a,Ads,,,,t1,Five ads,A,,,,5,watch_ad,,,,\n";
    std::string context = "Id,QuestContextType,Data\nctx_a,npc,hello\nctx_b,map,there\n";
};

// Grants nothing: remembers every row handed to it.
struct RecordingExecutor : Vesperin::Scripts::Rewards::FeatureRewardExecutorBase {
    std::string RewardType() const override { return "add_currency"; }
    void ReceiveReward(const Vesperin::Scripts::Rewards::IRewardRecord& row,
                       Platform::RectTransform*) override {
        granted.push_back(row.GetRewardId() + ":" + std::to_string(row.GetRewardValue()));
    }
    std::vector<std::string> granted;
};

class QuestFixture : public FeatureDataTest::FeatureDataFixture {
protected:
    QuestFixture() { Q::RegisterModuleClasses(Platform::Registry::Instance()); }

    void BeforeDataInstall(Platform::DiContainer& c) override {
        BindQuestTable<QB::MainQuestBlueprint>(c, quests.main);
        BindQuestTable<QB::SideQuestBlueprint>(c, quests.side);
        BindQuestTable<QB::AchievementBlueprint>(c, quests.achievement);
        BindQuestTable<QB::QuestContextBlueprint>(c, quests.context);
        c.Bind<Vesperin::Scripts::Rewards::IFeatureRewardExecutorBase>()
            .FromInstance(executor)
            .AsCached();
        c.Bind<Vesperin::Scripts::Rewards::FeatureRewardHandler>().AsCached();
    }
    void AfterDataInstall(Platform::DiContainer& c) override {
        Q::Installers::QuestInstaller::Install(c);
    }

    // A run of the game: build, load the data, mark tables and data loaded, let providers link.
    void Start(bool markLoaded = true) {
        Launch();
        if (markLoaded) MarkLoaded();
    }
    void MarkLoaded() {
        auto state = Get<Vesperin::Scripts::Services::FeatureDataState>();
        state->SetIsBlueprintLoaded(true);
        state->SetIsLocalDataLoaded(true);
        loop.Step(2);
    }

    Q::QuestManager& Manager() { return *Get<Q::QuestManager>(); }
    Q::QuestProviderServices& Providers() { return *Get<Q::QuestProviderServices>(); }
    void Track(const std::string& type, const std::string& id, int value) {
        Bus().Fire(Q::Signals::TrackingQuestSignal(type, id, value));
    }
    // Gives and starts a main quest with the empty provider id, as the daily quests do.
    std::shared_ptr<Q::Data::QuestLog> StartMain(const std::string& questId) {
        Providers().GiveQuestToUser(questId, "", Q::QuestProviderType::Main);
        Providers().StartQuest(Q::QuestProviderType::Main, questId, "");
        return Manager().GetQuest(questId, "");
    }
    static std::vector<Q::QuestStatus> TaskStatuses(const Q::Data::QuestLog& quest) {
        std::vector<Q::QuestStatus> out;
        for (const auto& task : quest.TaskProgress) out.push_back(task->TaskStatus);
        return out;
    }

    Platform::ManualLoop loop;
    QuestTables quests;
    std::shared_ptr<RecordingExecutor> executor = std::make_shared<RecordingExecutor>();

private:
    template <class T>
    static void BindQuestTable(Platform::DiContainer& c, const std::string& csv) {
        auto table = std::make_shared<T>();
        table->Deserialize(csv);
        c.Bind<T>().FromInstance(table).AsCached();
    }
};

}  // namespace QuestTest
