#pragma once
// A reward row: what to grant (RewardId), how (RewardType, the key of the executor that grants
// it) and how much (RewardValue). IRewardRecord is what the reward handler reads; quest and shop
// rewards implement it or are converted into a RewardRecord.
#include <string>

namespace Vesperin::Scripts::Rewards {

class IRewardRecord {
public:
    virtual ~IRewardRecord() = default;
    virtual const std::string& GetRewardId() const = 0;
    virtual void SetRewardId(std::string value) = 0;
    virtual const std::string& GetRewardType() const = 0;
    virtual void SetRewardType(std::string value) = 0;
    virtual int GetRewardValue() const = 0;
    virtual void SetRewardValue(int value) = 0;
};

struct RewardRecord : IRewardRecord {
    RewardRecord() = default;
    RewardRecord(std::string rewardId, std::string rewardType, int rewardValue)
        : RewardId(std::move(rewardId)),
          RewardType(std::move(rewardType)),
          RewardValue(rewardValue) {}

    const std::string& GetRewardId() const override { return RewardId; }
    void SetRewardId(std::string value) override { RewardId = std::move(value); }
    const std::string& GetRewardType() const override { return RewardType; }
    void SetRewardType(std::string value) override { RewardType = std::move(value); }
    int GetRewardValue() const override { return RewardValue; }
    void SetRewardValue(int value) override { RewardValue = value; }

    std::string RewardId;
    std::string RewardType;
    int RewardValue = 0;
};

}  // namespace Vesperin::Scripts::Rewards
