/*
 * Registers the coin reward row and its table as two separate classes, the row with its key header
 * and both fields, the table with the name of its data.
 */
#include "CoinRewardBlueprint.h"

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "platform/core/ClassDeclaration.h"

namespace WorkedExample {

namespace QB = Quellspan::BlueprintReader;

// The record and its table are two classes, so two declarations.
RP_REGISTRATION(WorkedExample, CoinRewardRecord) {
    QB::AddBlueprintClass<CoinRewardRecord>(registry, "CoinRewardRecord",
                                            "WorkedExample.CoinRewardRecord")
        .Meta(QB::CsvHeaderKeyAttribute("Id"))
        .Field("Id", &CoinRewardRecord::Id)
        .Field("Coins", &CoinRewardRecord::Coins);
}

RP_REGISTRATION(WorkedExample, CoinRewardBlueprint) {
    // CoinReward is the base name of the CSV file that holds the rows, without folder or
    // extension.
    QB::AddBlueprintTable<CoinRewardBlueprint>(registry, "CoinRewardBlueprint",
                                               "WorkedExample.CoinRewardBlueprint",
                                               QB::BlueprintReaderAttribute("CoinReward"));
}

}  // namespace WorkedExample
