/*
 * Tests the local user data store, which keeps each class as JSON text under "LD-" plus its short
 * name and holds live objects in a cache. Load asks the cache first, then the stored text, and
 * otherwise makes a new object and calls Init on it. Save puts an object in the cache and writes
 * it at once only when forced; SaveAll writes the whole cache and flushes once. Results are
 * checked against the fixture's key-value store and log lines, and a second store object over the
 * same key-value store plays the next launch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"
#include "platform/core/Errors.h"
#include "tests/framework/foundation/FoundationFixture.h"

using FoundationTest::Green;
using Tovarin::Scripts::Interfaces::ILocalData;
using Tovarin::Scripts::Models::SoundSetting;
using Tovarin::Scripts::Utilities::LogService::LogService;
using Tovarin::Scripts::Utilities::UserData::BaseHandleUserDataServices;
using Tovarin::Scripts::Utilities::UserData::HandleLocalUserDataServices;

namespace {

// Polymorphic, so a field declared as Reward can hold a CoinReward and the tests can cast back to
// find out which class was restored.
struct Reward {
    virtual ~Reward() = default;
    int amount = 0;
};
struct CoinReward : Reward {
    std::string currency = "coin";
};

// `inits` is not registered as a field, so it is not stored: it counts the Init calls on this very
// object and is 0 on one read from text.
struct Progress : ILocalData {
    int level = 0;
    std::vector<int> stars;
    std::shared_ptr<Reward> pending;
    int inits = 0;
    void Init() override {
        ++inits;
        level = 1;
    }
};
struct Wallet : ILocalData {
    int coins = 0;
    // 100 differs from the member's default of 0, so a test can tell an object that went through
    // Init from one that was only constructed.
    void Init() override { coins = 100; }
};
// Registered like the others but without the ILocalData interface, so the store has to turn it
// down.
struct NotData {
    virtual ~NotData() = default;
    int x = 0;
};
namespace Other {
// Same short name as ::Wallet: both share the key "LD-Wallet".
struct Wallet : ILocalData {
    void Init() override {}
};
}  // namespace Other

class UserDataStoreTest : public FoundationTest::FoundationFixture {
protected:
    UserDataStoreTest() {
        // Only fields registered here reach the JSON. The full name is what "$type" holds, and the
        // short name makes the storage key.
        Reg().Add<Reward>("Reward", "Game.Reward").Field("amount", &Reward::amount);
        Reg()
            .Add<CoinReward>("CoinReward", "Game.CoinReward")
            .Base<Reward>()
            .Field("currency", &CoinReward::currency);
        Reg()
            .Add<Progress>("Progress", "Game.Progress")
            .Interface<ILocalData>()
            .Field("level", &Progress::level)
            .Field("stars", &Progress::stars)
            .Field("pending", &Progress::pending);
        Reg()
            .Add<Wallet>("Wallet", "Game.Wallet")
            .Interface<ILocalData>()
            .Field("coins", &Wallet::coins);
        Reg().Add<NotData>("NotData", "Game.NotData").Field("x", &NotData::x);
        Reg().Add<Other::Wallet>("Wallet", "Other.Wallet").Interface<ILocalData>();
    }

    // Starts with an empty cache but reads the same key-value store, so whatever it finds must
    // have come from stored text.
    std::unique_ptr<HandleLocalUserDataServices> NewStore() {
        return std::make_unique<HandleLocalUserDataServices>(std::make_shared<LogService>());
    }
    const Platform::ClassInfo* Info(const char* fullName) { return Reg().FindByFullName(fullName); }
    template <class T>
    std::shared_ptr<T> LoadNow(HandleLocalUserDataServices& store) {
        auto task = store.Load<T>();
        // No frames are run here, so a task still pending on return would never finish. EXPECT is
        // used because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(task.IsCompleted()) << "the local store must finish inside the call";
        return task.GetResult();
    }

    // Built before the constructor body registers the classes above, so the store has to look
    // classes up when it loads and not when it is created.
    std::unique_ptr<HandleLocalUserDataServices> store = NewStore();
};

TEST_F(UserDataStoreTest, FirstLaunchCreatesAndInitsEachClassOnce) {
    // Progress is asked for twice. Results keep the order of the request, so the third slot holds
    // the same object as the first, and only two classes are logged.
    auto task = store->Load({Info("Game.Progress"), Info("Game.Wallet"), Info("Game.Progress")});
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    auto loaded = task.GetResult();
    ASSERT_EQ(loaded.size(), 3u);
    auto progress = std::dynamic_pointer_cast<Progress>(loaded[0]);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->inits, 1);
    EXPECT_EQ(progress->level, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<Wallet>(loaded[1])->coins, 100);
    EXPECT_EQ(loaded[2], loaded[0]);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{Green("Loaded LD-Progress"), Green("Loaded LD-Wallet")}));
    EXPECT_TRUE(Store().Keys().empty()) << "loading writes nothing";
}

TEST_F(UserDataStoreTest, SecondLoadReturnsTheCachedObjectSilently) {
    auto first = LoadNow<Progress>(*store);
    // Changes the text behind the cache's back: a second read would give level 9, while the cached
    // object keeps the 1 from Init.
    Store().SetString("LD-Progress", R"({"level": 9})");
    ClearLines();
    auto second = LoadNow<Progress>(*store);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->level, 1);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(store->Load({}).GetResult().empty());
}

TEST_F(UserDataStoreTest, StoredTextRoundTripsWithTypeNamesWhereClassesDiffer) {
    auto progress = LoadNow<Progress>(*store);
    progress->level = 4;
    progress->stars = {3, 2};
    auto reward = std::make_shared<CoinReward>();
    reward->amount = 50;
    reward->currency = "gem";
    progress->pending = reward;
    auto sound = LoadNow<SoundSetting>(*store);
    // 0.25 has an exact binary form, so the comparison after the trip through text can be exact.
    sound->MusicValue->SetValue(0.25f);
    sound->MuteSound->SetValue(true);
    ASSERT_TRUE(store->SaveAll().IsCompletedSuccessfully());

    // "$type" appears only on the reward, whose class differs from the declared Reward; the root
    // object needs none because the caller names its class. The derived class's own field comes
    // before the inherited one.
    EXPECT_EQ(Store().GetString("LD-Progress"),
              R"({"level":4,"stars":[3,2],"pending":{"$type":"Game.CoinReward","currency":"gem",)"
              R"("amount":50}})");

    auto next = NewStore();  // the next launch
    auto again = LoadNow<Progress>(*next);
    EXPECT_EQ(again->inits, 0) << "Init never runs after a load";
    EXPECT_EQ(again->level, 4);
    EXPECT_EQ(again->stars, (std::vector<int>{3, 2}));
    auto coin = std::dynamic_pointer_cast<CoinReward>(again->pending);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->currency, "gem");
    auto soundAgain = LoadNow<SoundSetting>(*next);
    EXPECT_EQ(soundAgain->MusicValue->Value(), 0.25f);
    EXPECT_TRUE(soundAgain->MuteSound->Value());
    EXPECT_TRUE(soundAgain->MasterVolume->Value());
}

TEST_F(UserDataStoreTest, SaveWithoutForceOnlyCachesUntilSaveAll) {
    auto wallet = std::make_shared<Wallet>();
    wallet->coins = 7;
    ASSERT_TRUE(store->Save(wallet, false).IsCompletedSuccessfully());
    EXPECT_FALSE(Store().HasKey("LD-Wallet"));
    EXPECT_EQ(Store().SaveCount(), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(LoadNow<Wallet>(*store), wallet) << "the saved object is the cached one";

    // Progress is only loaded, never passed to Save, yet SaveAll writes it too, because loading
    // put it in the cache.
    auto progress = LoadNow<Progress>(*store);
    ClearLines();
    ASSERT_TRUE(store->SaveAll().IsCompletedSuccessfully());
    EXPECT_EQ(Store().GetString("LD-Wallet"), R"({"coins":7})");
    EXPECT_TRUE(Store().HasKey("LD-Progress"));
    EXPECT_EQ(Store().SaveCount(), 1) << "one flush for everything";
    // Cache order is insertion order.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{Green("Saved LD-Wallet"), Green("Saved LD-Progress"),
                                        Green("Saved all data")}));
}

TEST_F(UserDataStoreTest, ForcedSaveReplacesTheCachedObject) {
    auto a = LoadNow<Wallet>(*store);
    auto b = std::make_shared<Wallet>();
    b->coins = 42;
    ClearLines();
    ASSERT_TRUE(store->Save(b, true).IsCompletedSuccessfully());
    EXPECT_EQ(Store().GetString("LD-Wallet"), R"({"coins":42})");
    EXPECT_EQ(Store().SaveCount(), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{Green("Saved LD-Wallet")}));
    // `a` was the cached object until the forced save put `b` in its place, so this change must
    // not reach the store.
    a->coins = 1;
    ASSERT_TRUE(store->SaveAll().IsCompletedSuccessfully());
    EXPECT_EQ(Store().GetString("LD-Wallet"), R"({"coins":42})");
}

TEST_F(UserDataStoreTest, SaveAllOfAnEmptyCacheStillFlushes) {
    ASSERT_TRUE(store->SaveAll().IsCompletedSuccessfully());
    // The flush does not depend on there being anything to write.
    EXPECT_EQ(Store().SaveCount(), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{Green("Saved all data")}));
}

TEST_F(UserDataStoreTest, NullTextAndNonDataClassesCacheNothing) {
    // "null" is valid JSON, so it counts as a failed load and not as unreadable text: no fresh
    // object is made and no copy is set aside.
    Store().SetString("LD-Wallet", "null");
    auto loaded =
        store->Load({Info("Game.Wallet"), Info("Game.NotData"), Info("Game.Progress")}).GetResult();
    // A failed class leaves a null in its own slot and does not stop the ones after it.
    EXPECT_EQ(loaded[0], nullptr);
    EXPECT_EQ(loaded[1], nullptr);
    EXPECT_NE(loaded[2], nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"E:Failed to load data LD-Wallet",
                                                 "E:Failed to load data LD-NotData",
                                                 Green("Loaded LD-Progress")}));
    // Mapped to nothing for good: no new read, no new line; SaveAll writes the null literal.
    Store().SetString("LD-Wallet", R"({"coins":5})");
    ClearLines();
    EXPECT_EQ(LoadNow<Wallet>(*store), nullptr);
    EXPECT_TRUE(Lines().empty());
    ASSERT_TRUE(store->SaveAll().IsCompletedSuccessfully());
    EXPECT_EQ(Store().GetString("LD-Wallet"), "null");
}

TEST_F(UserDataStoreTest, UnreadableTextIsKeptAsideAndTheClassStartsFresh) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The first text does not parse at all; the others parse but cannot become a Wallet. All four
    // must take the same way out.
    const Case cases[] = {
        {R"({"coins": )", "malformed JSON"},
        {R"({"coins": "many"})", "member of the wrong shape"},
        {R"({"$type": "Evil.Payload", "coins": 1})", "class the registry does not know"},
        {R"({"$type": "Game.Progress"})", "class that is no Wallet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Also removes the copy set aside by the previous case, which could otherwise pass for
        // this one's.
        Store().DeleteAll();
        Store().SetString("LD-Wallet", c.text);
        // A healthy neighbour in the same request, to show that one bad text does not spoil the
        // rest of the load.
        Store().SetString("LD-Progress", R"({"level": 3})");
        // A new store for each case: one that already held a Wallet would answer from its cache
        // and never read the bad text.
        auto fresh = NewStore();
        ClearLines();
        auto task = fresh->Load({Info("Game.Wallet"), Info("Game.Progress")});
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        auto loaded = task.GetResult();
        auto wallet = std::dynamic_pointer_cast<Wallet>(loaded[0]);
        ASSERT_NE(wallet, nullptr);
        EXPECT_EQ(wallet->coins, 100) << "made fresh with Init()";
        EXPECT_EQ(std::dynamic_pointer_cast<Progress>(loaded[1])->level, 3);
        EXPECT_EQ(Store().GetString("LD-Wallet.corrupt"), c.text);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 3u);
        // rfind with position 0 looks only at the start of the line, so this is a prefix test; the
        // rest of the message is free to vary.
        EXPECT_EQ(lines[0].rfind("E:Failed to read stored data LD-Wallet", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("LD-Wallet.corrupt"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], Green("Loaded LD-Wallet"));
        // The next save replaces the bad text but never the copy.
        ASSERT_TRUE(fresh->SaveAll().IsCompletedSuccessfully());
        EXPECT_EQ(Store().GetString("LD-Wallet"), R"({"coins":100})");
        EXPECT_EQ(Store().GetString("LD-Wallet.corrupt"), c.text);
    }
}

TEST_F(UserDataStoreTest, SameShortNameOfAnotherClassIsAnInvalidCast) {
    auto wallet = LoadNow<Wallet>(*store);
    // Both classes map to "LD-Wallet", so the cache answers with a ::Wallet, which is no
    // Other::Wallet. The error is kept in the task and does not come out of the Load call itself.
    auto task = store->Load<Other::Wallet>();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), Platform::InvalidCastError);
    EXPECT_EQ(BaseHandleUserDataServices::KeyOf<Other::Wallet>(), "LD-Wallet");
}

// Only the flush fails; setting values still works as in the base class.
class FailingStore : public Platform::MemoryKeyValueStore {
public:
    bool Save() override { return false; }
};

TEST_F(UserDataStoreTest, FailedFlushFailsTheSaveWithoutASuccessLine) {
    // Takes the place of the current key-value store until the end of the test. `store` was built
    // earlier and still meets the failure, so it must use whichever key-value store is current
    // when it saves.
    Platform::ScopedKeyValueStore failing(std::make_shared<FailingStore>());
    LoadNow<Wallet>(*store);
    ClearLines();
    auto task = store->SaveAll();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), Platform::IoError);
    // The value was set before the flush failed, so its own line is there, but the closing "Saved
    // all data" is not.
    EXPECT_EQ(Lines(), (std::vector<std::string>{Green("Saved LD-Wallet")}));
}

TEST_F(UserDataStoreTest, CacheFieldIsReachableByNameThroughTheRegistry) {
    auto progress = LoadNow<Progress>(*store);
    const Platform::ClassInfo& base = Reg().Get<BaseHandleUserDataServices>();
    const Platform::FieldInfo* field = base.FindField("userDataCache");
    ASSERT_NE(field, nullptr);
    // The field is private, yet code elsewhere reaches it by the name "userDataCache", so renaming
    // it or changing its registration would break that access.
    EXPECT_FALSE(field->IsPublic());

    // What the feature layer's loader does: put its bound instance in place of the loaded one.
    auto bound = std::make_shared<Progress>();
    bound->level = 12;
    // The cast needs the exact Cache type and yields a copy, so the edit below touches only that
    // copy until SetField puts it back into the store.
    auto cache = std::any_cast<BaseHandleUserDataServices::Cache>(
        Reg().GetField(Reg().Ref(store.get()), "userDataCache"));
    cache["LD-Progress"] = bound;
    Reg().SetField(Reg().Ref(store.get()), "userDataCache", cache);
    EXPECT_EQ(LoadNow<Progress>(*store), bound);
}

}  // namespace
