#pragma once
// TransactionInstaller: the cost kinds, in this order, each to its interfaces and itself (cached):
// CoinCost, IAPCost, LocalAdsCost, AdsCost; then FeatureTransactionService (single, made at
// start). The transaction data and its controller come with the persisted data. The condition
// kinds would bind once tables and data are loaded; there are none.
namespace Platform {
class DiContainer;
}

namespace Shop {

struct TransactionInstaller {
    static void Install(Platform::DiContainer& container);
};

}  // namespace Shop
