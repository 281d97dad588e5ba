#pragma once
// Fired when the player earns coins. A project signal: the root bus declares it.
namespace WorkedExample {

struct CoinsEarnedSignal {
    int Coins = 0;
};

}  // namespace WorkedExample
