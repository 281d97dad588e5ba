#pragma once
// The coin rewards table, Resources/BlueprintData/CoinReward.csv: one row per reward id.
#include <string>

#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"

namespace WorkedExample {

struct CoinRewardRecord {
    std::string Id;
    int Coins = 0;
};

class CoinRewardBlueprint
    : public Quellspan::BlueprintReader::GenericBlueprintReaderByRow<std::string,
                                                                     CoinRewardRecord> {};

}  // namespace WorkedExample
