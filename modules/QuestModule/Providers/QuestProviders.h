#pragma once
// Quest providers: one per QuestProviderType, each over its table. A provider gives a quest
// (makes its journal entry from the row, or finds the existing one, and sets it NotStarted) and
// starts it (a NotStarted entry becomes InProgress and its first task's contexts are set up).
// At start each provider runs InitInternal, then has the quest manager re-link its stored
// entries to its rows once tables and player data are loaded.
//   MainQuestProvider     "MainQuest"    Main
//   SideQuestProvider     "SideQuest"    Side
//   AchievementProvider   "Achievement"  Achievement; at each start gives and starts every row
//                                        with the provider id "Achievement"
// A quest id missing from the table fails with the table's "Blueprint ... doesn't contain Id".
//
// Quest contexts (IQuestContext) are hooks a game binds to react when a task reaches a status;
// the task row's TaskSates name the "QuestContext" rows to hand them. This game binds none.
#include <memory>
#include <string>
#include <vector>

#include "features/Vesperin/Scripts/Services/FeatureDataState.h"
#include "modules/QuestModule/Blueprints/QuestBlueprints.h"
#include "modules/QuestModule/Data/QuestJournal.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Task.h"
#include "platform/core/OrderedMap.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"

namespace QuestModule {

class QuestManager;

class IQuestContext {
public:
    virtual ~IQuestContext() = default;
    virtual std::string ContextType() const = 0;
    virtual void SetupContext(const Blueprints::QuestContextRecord& data) = 0;
};

class BaseQuestContext : public IQuestContext {
public:
    void SetupContext(const Blueprints::QuestContextRecord&) override {}
};

class IQuestProvider {
public:
    virtual ~IQuestProvider() = default;
    virtual QuestModule::QuestProviderType QuestProviderType() const = 0;
    virtual std::shared_ptr<Blueprints::QuestRecord> GetQuestRecord(
        const std::string& questId, const std::string& providerId) = 0;
    virtual void GiveNewQuest(const std::string& questId, const std::string& providerId,
                              QuestModule::QuestProviderType questProviderType) = 0;
    virtual void CheckToStartQuest(const std::string& questId, const std::string& providerId) = 0;
};

class BaseQuestProvider : public IQuestProvider,
                          public Platform::IInitializable,
                          public Platform::IDisposableHook {
public:
    using Interfaces = Platform::Interfaces<IQuestProvider>;

    BaseQuestProvider(
        std::shared_ptr<QuestModule::QuestManager> questManager,
        std::shared_ptr<Blueprints::QuestContextBlueprint> questContextBlueprint,
        std::vector<std::shared_ptr<IQuestContext>> contexts,
        std::shared_ptr<Vesperin::Scripts::Services::FeatureDataState> featureDataState);

    void GiveNewQuest(const std::string& questId, const std::string& providerId,
                      QuestModule::QuestProviderType questProviderType) final;
    void CheckToStartQuest(const std::string& questId, const std::string& providerId) override;
    // Hands the "QuestContext" rows named for the task's current status to their contexts.
    virtual void SetupContext(const Data::TaskLog& taskLog);

    void Initialize() final;
    void Dispose() override { lifetime_.Cancel(); }

    std::shared_ptr<QuestModule::QuestManager> QuestManager;
    std::shared_ptr<Vesperin::Scripts::Services::FeatureDataState> FeatureDataState;

protected:
    virtual Platform::Task<> InitInternal();
    // Ends (cancelled) when the provider is disposed.
    Platform::CancellationToken Lifetime() const { return lifetime_.Token(); }

    std::shared_ptr<Blueprints::QuestContextBlueprint> questContextBlueprint;
    Platform::OrderedMap<std::string, std::shared_ptr<IQuestContext>> questContexts;

private:
    Platform::Task<> Run();
    Platform::CancellationSource lifetime_;
};

class MainQuestProvider : public BaseQuestProvider {
public:
    MainQuestProvider(
        std::shared_ptr<QuestModule::QuestManager> questManager,
        std::shared_ptr<Blueprints::QuestContextBlueprint> questContextBlueprint,
        std::vector<std::shared_ptr<IQuestContext>> contexts,
        std::shared_ptr<Vesperin::Scripts::Services::FeatureDataState> featureDataState,
        std::shared_ptr<Blueprints::MainQuestBlueprint> table);
    QuestModule::QuestProviderType QuestProviderType() const override {
        return QuestModule::QuestProviderType::Main;
    }
    std::shared_ptr<Blueprints::QuestRecord> GetQuestRecord(const std::string& questId,
                                                            const std::string& providerId) override;

private:
    std::shared_ptr<Blueprints::MainQuestBlueprint> table_;
};

class SideQuestProvider : public BaseQuestProvider {
public:
    SideQuestProvider(
        std::shared_ptr<QuestModule::QuestManager> questManager,
        std::shared_ptr<Blueprints::QuestContextBlueprint> questContextBlueprint,
        std::vector<std::shared_ptr<IQuestContext>> contexts,
        std::shared_ptr<Vesperin::Scripts::Services::FeatureDataState> featureDataState,
        std::shared_ptr<Blueprints::SideQuestBlueprint> table);
    QuestModule::QuestProviderType QuestProviderType() const override {
        return QuestModule::QuestProviderType::Side;
    }
    std::shared_ptr<Blueprints::QuestRecord> GetQuestRecord(const std::string& questId,
                                                            const std::string& providerId) override;

private:
    std::shared_ptr<Blueprints::SideQuestBlueprint> table_;
};

class AchievementProvider : public BaseQuestProvider {
public:
    static constexpr const char* ProviderId = "Achievement";

    AchievementProvider(
        std::shared_ptr<QuestModule::QuestManager> questManager,
        std::shared_ptr<Blueprints::QuestContextBlueprint> questContextBlueprint,
        std::vector<std::shared_ptr<IQuestContext>> contexts,
        std::shared_ptr<Vesperin::Scripts::Services::FeatureDataState> featureDataState,
        std::shared_ptr<Blueprints::AchievementBlueprint> table);
    QuestModule::QuestProviderType QuestProviderType() const override {
        return QuestModule::QuestProviderType::Achievement;
    }
    std::shared_ptr<Blueprints::QuestRecord> GetQuestRecord(const std::string& questId,
                                                            const std::string& providerId) override;
    void SetupContext(const Data::TaskLog&) override {}

protected:
    Platform::Task<> InitInternal() override;

private:
    std::shared_ptr<Blueprints::AchievementBlueprint> table_;
};

// Routes give and start requests to the provider of a type.
class QuestProviderServices {
public:
    explicit QuestProviderServices(std::vector<std::shared_ptr<IQuestProvider>> providers);

    // Does nothing when no provider of the type is bound.
    void GiveQuestToUser(const std::string& questId, const std::string& providerId,
                         QuestModule::QuestProviderType questProviderType);
    // The type must have a provider (KeyNotFoundError otherwise).
    void StartQuest(QuestModule::QuestProviderType questProviderType, const std::string& questId,
                    const std::string& providerId);

private:
    Platform::OrderedMap<QuestModule::QuestProviderType, std::shared_ptr<IQuestProvider>>
        questProviders;
};

}  // namespace QuestModule
