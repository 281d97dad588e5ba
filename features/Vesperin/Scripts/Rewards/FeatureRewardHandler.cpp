/*
 * Turns reward records into changes to the player's inventory or ad state. The handler's
 * constructor builds a map from reward type to executor, and AddRewards looks up each record there
 * and hands it to the matching executor with an optional start rectangle for the animation.
 * AddRewardsWithPackId first reports the pack to the reward data controller, then converts its
 * rows to records and takes the same path. Register describes these types to the registry, with
 * binding recipes for the concrete ones.
 */
#include "features/Vesperin/Scripts/Rewards/FeatureRewardHandler.h"

#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Vesperin::Scripts::Rewards {

namespace {
// The inventory finishes at once; a failure (a row missing from a table) reaches the caller.
template <class T>
void RunNow(Platform::Task<T> task) {
    // GetResult is called for the failure it may raise, not for its value, which is dropped. A
    // task that is still pending is detached instead, so the grant is not waited for.
    if (task.IsCompleted()) {
        task.GetResult();
    } else {
        task.Forget();
    }
}
}  // namespace

void FeatureAddCurrencyExecutor::ReceiveReward(const IRewardRecord& rewardRecord,
                                               Platform::RectTransform* startPosAnimation) {
    // The currency goes in before the flight starts, so a grant that fails at once throws past the
    // animation and no coins fly for it.
    RunNow(inventory_->AddCurrency(rewardRecord.GetRewardValue(), rewardRecord.GetRewardId()));
    AnimationCurrency(rewardRecord.GetRewardId(), startPosAnimation);
}

void FeatureAddCurrencyExecutor::AnimationCurrency(const std::string& currencyId,
                                                   Platform::RectTransform* startPosAnimation) {
    inventory_->AnimationFlyCurrency(currencyId, startPosAnimation, "", 6, 10, 1.0f, 0.3f);
}

void FeatureAddItemExecutor::ReceiveReward(const IRewardRecord& rewardRecord,
                                           Platform::RectTransform* /*startPosAnimation*/) {
    RunNow(inventory_->AddItem(rewardRecord, Models::FeatureItemData::Status::Owned));
}

void FeatureRemoveAdsRewardExecutor::ReceiveReward(const IRewardRecord& /*rewardRecord*/,
                                                   Platform::RectTransform* /*startPosAnimation*/) {
    // Only the reward type matters here: a row with value 1 and a row with value 5 have the same
    // effect.
    if (adsServices_) adsServices_->RemoveAds();
}

FeatureRewardHandler::FeatureRewardHandler(
    std::vector<std::shared_ptr<IFeatureRewardExecutorBase>> executors,
    std::shared_ptr<Models::FeatureRewardDataControllerData> rewardDataController)
    : featureRewardDataControllerData(std::move(rewardDataController)) {
    for (auto& executor : executors) {
        // The type is copied out first because the insertion below moves the executor, and the
        // message of the exception needs the type too.
        const std::string type = executor->RewardType();
        // Without this check insert_or_assign would silently replace the first executor of the
        // type with the second.
        if (rewardIdToRewardExecutor.find(type) != rewardIdToRewardExecutor.end()) {
            throw Platform::DuplicateKeyError(
                "An item with the same key has already been added. Key: " + type);
        }
        rewardIdToRewardExecutor.insert_or_assign(type, std::move(executor));
    }
}

void FeatureRewardHandler::AddRewards(const std::vector<std::shared_ptr<IRewardRecord>>& rewards,
                                      Platform::GameObject* source) {
    // The rectangle is looked up once and shared by the whole batch, so each animation of one call
    // starts from the same place.
    Platform::RectTransform* start =
        source != nullptr ? source->GetComponent<Platform::RectTransform>() : nullptr;
    for (const auto& reward : rewards) {
        // Null records are skipped like unknown types. Records granted before a later one throws
        // stay granted, as nothing is rolled back.
        if (!reward) continue;
        auto it = rewardIdToRewardExecutor.find(reward->GetRewardType());
        if (it == rewardIdToRewardExecutor.end()) continue;
        it->second->ReceiveReward(*reward, start);
    }
}

void FeatureRewardHandler::AddRewardsWithPackId(
    const std::string& packId,
    const std::vector<std::shared_ptr<Blueprints::FeatureRewardBlueprintData>>& rows,
    Platform::GameObject* source) {
    // The pack is recorded before anything is granted, so it stays recorded even when an executor
    // throws further down.
    featureRewardDataControllerData->AddOwnerPack(packId, rows);
    std::vector<std::shared_ptr<IRewardRecord>> rewards;
    rewards.reserve(rows.size());
    // Rows are dereferenced without a check, so the caller must not pass null entries, although
    // AddRewards itself accepts null records.
    for (const auto& row : rows) {
        rewards.push_back(
            std::make_shared<RewardRecord>(row->RewardId, row->RewardType, row->RewardValue));
    }
    AddRewards(rewards, source);
}

void FeatureRewardHandler::Register(Platform::Registry& registry) {
    const std::string ns = "Vesperin.Scripts.Rewards.";
    registry.AddInterface<IFeatureRewardExecutorBase>("IFeatureRewardExecutorBase",
                                                      ns + "IFeatureRewardExecutorBase");
    // This base is abstract, so it is registered without a binding recipe; the concrete executors
    // below carry one.
    registry
        .Add<FeatureRewardExecutorBase>("FeatureRewardExecutorBase",
                                        ns + "FeatureRewardExecutorBase")
        .Interface<IFeatureRewardExecutorBase>();
    registry
        .Add<FeatureAddCurrencyExecutor>("FeatureAddCurrencyExecutor",
                                         ns + "FeatureAddCurrencyExecutor")
        .Base<FeatureRewardExecutorBase>()
        .Interface<IFeatureRewardExecutorBase>()
        .Meta(Platform::BindingRecipe::Of<FeatureAddCurrencyExecutor>());
    registry.Add<FeatureAddItemExecutor>("FeatureAddItemExecutor", ns + "FeatureAddItemExecutor")
        .Base<FeatureRewardExecutorBase>()
        .Interface<IFeatureRewardExecutorBase>()
        .Meta(Platform::BindingRecipe::Of<FeatureAddItemExecutor>());
    registry
        .Add<FeatureRemoveAdsRewardExecutor>("FeatureRemoveAdsRewardExecutor",
                                             ns + "FeatureRemoveAdsRewardExecutor")
        .Base<FeatureRewardExecutorBase>()
        .Interface<IFeatureRewardExecutorBase>()
        .Meta(Platform::BindingRecipe::Of<FeatureRemoveAdsRewardExecutor>());
    registry.Add<FeatureRewardHandler>("FeatureRewardHandler", ns + "FeatureRewardHandler")
        .Meta(Platform::BindingRecipe::Of<FeatureRewardHandler>());
}

}  // namespace Vesperin::Scripts::Rewards
