/*
 * Turns quest table rows into journal entries and moves them from given to started. One base class
 * holds the shared logic, and the provider of each quest type adds its table lookup. Requests
 * arrive through QuestProviderServices, which routes them by type, while Initialize runs a
 * provider's own setup and then the re-linking of stored entries. Quest state lives in the journal
 * behind the quest manager, so a provider keeps just its table, its contexts and its lifetime.
 */
#include "modules/QuestModule/Providers/QuestProviders.h"

#include <functional>

#include "modules/QuestModule/QuestManager.h"
#include "platform/async/Awaitables.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"

namespace QuestModule {

using DataState = Vesperin::Scripts::Services::FeatureDataState;

BaseQuestProvider::BaseQuestProvider(
    std::shared_ptr<QuestModule::QuestManager> questManager,
    std::shared_ptr<Blueprints::QuestContextBlueprint> questContextBlueprint,
    std::vector<std::shared_ptr<IQuestContext>> contexts,
    std::shared_ptr<DataState> featureDataState)
    : QuestManager(std::move(questManager)),
      FeatureDataState(std::move(featureDataState)),
      questContextBlueprint(std::move(questContextBlueprint)) {
    // Contexts are indexed by type. Null entries are skipped, and when two share a type the later
    // one replaces the earlier.
    for (auto& context : contexts) {
        // The move takes effect in the assignment itself, after ContextType() has been read
        // through the pointer.
        if (context) questContexts[context->ContextType()] = std::move(context);
    }
}

void BaseQuestProvider::GiveNewQuest(const std::string& questId, const std::string& providerId,
                                     QuestModule::QuestProviderType questProviderType) {
    // A request meant for another type is ignored without an error.
    if (questProviderType != QuestProviderType()) return;
    // The row is looked up before the journal is touched, so an unknown id fails with nothing
    // changed.
    auto row = GetQuestRecord(questId, providerId);
    QuestManager->CheckToAddNewQuest(questId, providerId, questProviderType, row);
    // CheckToAddNewQuest hands back an existing entry as it is, hence the separate status write.
    // If the quest id is held under another provider id, SetQuestStatus finds no match and changes
    // nothing.
    QuestManager->SetQuestStatus(providerId, questId, QuestStatus::NotStarted);
}

// Starting does not need an earlier give: a missing entry is made on the way.
void BaseQuestProvider::CheckToStartQuest(const std::string& questId,
                                          const std::string& providerId) {
    auto row = GetQuestRecord(questId, providerId);
    QuestManager->CheckToAddNewQuest(questId, providerId, QuestProviderType(), row);
    // Another provider id holds this quest id: nothing of ours to start.
    auto quest = QuestManager->GetQuest(questId, providerId);
    // Letting only NotStarted through means a repeated start neither pulls a finished quest back
    // nor sets up its contexts twice.
    if (!quest || quest->QuestStatus != QuestStatus::NotStarted) return;
    quest->QuestStatus = QuestStatus::InProgress;
    // A newly made entry already has its first task InProgress, so the contexts looked up are
    // those its row names for InProgress.
    if (!quest->TaskProgress.empty()) SetupContext(*quest->TaskProgress.front());
}

void BaseQuestProvider::SetupContext(const Data::TaskLog& taskLog) {
    // A task not yet linked to its row, or whose row names nothing for the current status, has no
    // contexts to set up.
    if (!taskLog.TaskRecord) return;
    auto state = taskLog.TaskRecord->TaskSates.Find(taskLog.TaskStatus);
    if (!state) return;
    for (const auto& contextId : state->QuestContextIds) {
        // Each context id in a task row must exist in the context table, since the row is used at
        // once.
        auto row = questContextBlueprint->GetDataById(contextId);
        auto it = questContexts.find(row->QuestContextType);
        // A context type with no handler bound is passed over, and the remaining ids are still
        // handled.
        if (it != questContexts.end()) it->second->SetupContext(*row);
    }
}

// Returns without waiting for the load; the rest of the start-up carries on in the detached task.
void BaseQuestProvider::Initialize() {
    Run().Forget();
}

// InitInternal has to finish before the re-linking starts, so entries it adds are in the journal
// when LoadRecord walks it.
Platform::Task<> BaseQuestProvider::Run() {
    auto init = InitInternal();
    co_await init;
    auto load = QuestManager->LoadRecord(*this, Lifetime());
    co_await load;
}

// Default for providers with no start-up work: Run goes straight on to the re-linking.
Platform::Task<> BaseQuestProvider::InitInternal() {
    co_return;
}

MainQuestProvider::MainQuestProvider(
    std::shared_ptr<QuestModule::QuestManager> questManager,
    std::shared_ptr<Blueprints::QuestContextBlueprint> questContextBlueprint,
    std::vector<std::shared_ptr<IQuestContext>> contexts,
    std::shared_ptr<DataState> featureDataState,
    std::shared_ptr<Blueprints::MainQuestBlueprint> table)
    : BaseQuestProvider(std::move(questManager), std::move(questContextBlueprint),
                        std::move(contexts), std::move(featureDataState)),
      table_(std::move(table)) {}

// The quest id alone picks the row; the provider id plays no part in the lookup.
std::shared_ptr<Blueprints::QuestRecord> MainQuestProvider::GetQuestRecord(
    const std::string& questId, const std::string&) {
    return table_->GetDataById(questId);
}

SideQuestProvider::SideQuestProvider(
    std::shared_ptr<QuestModule::QuestManager> questManager,
    std::shared_ptr<Blueprints::QuestContextBlueprint> questContextBlueprint,
    std::vector<std::shared_ptr<IQuestContext>> contexts,
    std::shared_ptr<DataState> featureDataState,
    std::shared_ptr<Blueprints::SideQuestBlueprint> table)
    : BaseQuestProvider(std::move(questManager), std::move(questContextBlueprint),
                        std::move(contexts), std::move(featureDataState)),
      table_(std::move(table)) {}

std::shared_ptr<Blueprints::QuestRecord> SideQuestProvider::GetQuestRecord(
    const std::string& questId, const std::string&) {
    return table_->GetDataById(questId);
}

AchievementProvider::AchievementProvider(
    std::shared_ptr<QuestModule::QuestManager> questManager,
    std::shared_ptr<Blueprints::QuestContextBlueprint> questContextBlueprint,
    std::vector<std::shared_ptr<IQuestContext>> contexts,
    std::shared_ptr<DataState> featureDataState,
    std::shared_ptr<Blueprints::AchievementBlueprint> table)
    : BaseQuestProvider(std::move(questManager), std::move(questContextBlueprint),
                        std::move(contexts), std::move(featureDataState)),
      table_(std::move(table)) {}

std::shared_ptr<Blueprints::QuestRecord> AchievementProvider::GetQuestRecord(
    const std::string& questId, const std::string&) {
    return table_->GetDataById(questId);
}

Platform::Task<> AchievementProvider::InitInternal() {
    // The predicate holds its own shared pointer to the flags and does not reach through this
    // provider while it waits.
    auto state = FeatureDataState;
    std::function<bool()> loaded = [state] { return state->IsBlueprintAndLocalDataLoaded(); };
    // The loop below reads the table and writes the journal, so both must be loaded first. The
    // token ties the wait to the provider's disposal.
    co_await Platform::WaitUntil(loaded, Lifetime());
    for (const auto& [id, row] : *table_) {
        // Give comes before start because CheckToStartQuest acts on NotStarted entries alone. A
        // row new to the journal gets an entry at NotStarted and leaves this pass InProgress.
        GiveNewQuest(id, ProviderId, QuestModule::QuestProviderType::Achievement);
        CheckToStartQuest(id, ProviderId);
    }
}

QuestProviderServices::QuestProviderServices(
    std::vector<std::shared_ptr<IQuestProvider>> providers) {
    // One provider per type: nulls are skipped and a later provider of the same type replaces an
    // earlier one.
    for (auto& provider : providers) {
        if (provider) questProviders[provider->QuestProviderType()] = std::move(provider);
    }
}

void QuestProviderServices::GiveQuestToUser(const std::string& questId,
                                            const std::string& providerId,
                                            QuestModule::QuestProviderType questProviderType) {
    auto it = questProviders.find(questProviderType);
    if (it != questProviders.end())
        it->second->GiveNewQuest(questId, providerId, questProviderType);
}

void QuestProviderServices::StartQuest(QuestModule::QuestProviderType questProviderType,
                                       const std::string& questId, const std::string& providerId) {
    auto it = questProviders.find(questProviderType);
    if (it == questProviders.end()) {
        // The message carries the enum's number, so a missing Side provider reads "No quest
        // provider of type 1".
        throw Platform::KeyNotFoundError("No quest provider of type " +
                                         std::to_string(static_cast<int>(questProviderType)));
    }
    it->second->CheckToStartQuest(questId, providerId);
}

namespace {
template <class P>
void RegisterProvider(Platform::Registry& registry, const char* name) {
    // The template keyword is required because the builder's type depends on P.
    registry.Add<P>(name, std::string("QuestModule.") + name)
        .template Base<BaseQuestProvider>()
        .template Interface<IQuestProvider>()
        .Meta(Platform::BindingRecipe::Of<P>());
}
}  // namespace

RP_REGISTRATION(Modules, AchievementProvider) {
    // The interfaces and base classes common to all providers are registered once, in this block;
    // the Main and Side blocks add just their own class.
    registry.AddInterface<IQuestProvider>("IQuestProvider", "QuestModule.IQuestProvider");
    registry.AddInterface<IQuestContext>("IQuestContext", "QuestModule.IQuestContext");
    registry.Add<BaseQuestProvider>("BaseQuestProvider", "QuestModule.BaseQuestProvider")
        .Interface<IQuestProvider>();
    registry.Add<BaseQuestContext>("BaseQuestContext", "QuestModule.BaseQuestContext")
        .Interface<IQuestContext>();
    RegisterProvider<AchievementProvider>(registry, "AchievementProvider");
}
RP_REGISTRATION(Modules, MainQuestProvider) {
    RegisterProvider<MainQuestProvider>(registry, "MainQuestProvider");
}
RP_REGISTRATION(Modules, SideQuestProvider) {
    RegisterProvider<SideQuestProvider>(registry, "SideQuestProvider");
}

}  // namespace QuestModule
