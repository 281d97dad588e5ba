/*
 * Checks the ad configuration layer and its dummy services by driving them directly and reading
 * back what they stored, logged or parsed. The dummy services get a recording log and run over an
 * in-memory key-value store, so a test can compare log lines, callback order and saved keys. The
 * settings tests pass JSON text or a resource path to the loader and follow the values through the
 * accessors, including the path named in a parse error. Placements made from names live in static
 * state shared by the whole program, so tests that create them finish by resetting it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "services/Core/AdsServices/DummyAdServices.h"
#include "services/ServiceImplementation/Configs/Ads/AdLocation.h"
#include "services/ServiceImplementation/Configs/Ads/AdPlacement.h"
#include "services/ServiceImplementation/Configs/Ads/AdSettings.h"
#include "services/ServiceImplementation/Configs/Common/SerializableDictionary.h"
#include "services/ServiceImplementation/Configs/Common/StrongToWeakDictionary.h"
#include "services/ServiceImplementation/IAPServices/IIapServices.h"
#include "tests/features/flow/RecordingLog.h"

namespace {

using namespace ServiceImplementation::Configs::Ads;
using namespace ServiceImplementation::Configs::Common;
using namespace Core::AdsServices;

// The dictionary does not keep its values alive: the two shared pointers here are the owners, and
// an entry dies with its owner. A stored null is a different state from an expired value, and the
// lookups below separate the two.
TEST(StrongToWeakDictionaryTest, ReleasedValuesDisappearAndNullValuesStay) {
    StrongToWeakDictionary<std::string, int> dict;
    auto kept = std::make_shared<int>(1);
    auto released = std::make_shared<int>(2);
    dict.Add("kept", kept);
    dict.Add("released", released);
    dict.Put("none", nullptr);
    // Add refuses a key that is present even when the value is the same object, while Put further
    // down replaces it quietly.
    EXPECT_THROW(dict.Add("kept", kept), Platform::DuplicateKeyError);

    released.reset();
    // Starts out non-null, so the null check after the failed lookup proves that the lookup clears
    // its output instead of leaving the old value there.
    std::shared_ptr<int> value = kept;
    EXPECT_FALSE(dict.TryGetValue("released", value));
    EXPECT_EQ(value, nullptr);
    EXPECT_TRUE(dict.TryGetValue("none", value)) << "a null value is alive";
    EXPECT_EQ(value, nullptr);
    EXPECT_FALSE(dict.TryGetValue("missing", value));
    // Three entries are stored but one has expired, so the enumeration yields two: "kept" and the
    // null one.
    ASSERT_EQ(dict.Pairs().size(), 2u);
    EXPECT_EQ(dict.Pairs()[0].first, "kept");
    EXPECT_EQ(*dict.Values()[0], 1);

    EXPECT_EQ(dict.Count(), 3u) << "the dead entry stays until a change culls it";
    // This key already exists, so the write adds nothing. The count falls from 3 to 2 because the
    // same call drops the expired entry.
    dict.Put("kept", kept);
    EXPECT_EQ(dict.Count(), 2u);
    EXPECT_TRUE(dict.Remove("none"));
    // The entry was culled by an earlier change, so there is nothing left to remove and the result
    // is false.
    EXPECT_FALSE(dict.Remove("released"));
    EXPECT_TRUE(dict.TryGetValue("kept", value));
    EXPECT_EQ(value, kept);
}

TEST(AdLocationTest, LocationsBecomePlacementsOfTheirName) {
    EXPECT_EQ(AdLocationExtension::ToAdPlacement(AdLocation::Default), AdPlacement::Default);
    EXPECT_EQ(AdLocation::LocationFromName("Level Complete"), AdLocation::LevelComplete);
    // Location names must match exactly, space included. An unknown name gives null, not a newly
    // made location.
    EXPECT_EQ(AdLocation::LocationFromName("Level_Complete"), nullptr);
    auto placement = AdLocationExtension::ToAdPlacement(AdLocation::LevelComplete);
    EXPECT_EQ(placement->Name(), "Level Complete")
        << "the location's own name, not the placement's";
    // The conversion goes by name, and the built-in placement is not found under "Level Complete",
    // so the result is a custom placement distinct from it. Startup below does resolve to its
    // built-in.
    EXPECT_NE(placement, AdPlacement::LevelComplete);
    EXPECT_EQ(AdLocationExtension::ToAdPlacement(AdLocation::Startup), AdPlacement::Startup);
    AdPlacement::ResetCustomPlacements();
}

// Each unequal pair differs in one dimension only, so a comparison that overlooked width or height
// would fail here.
TEST(BannerSizeTest, SizesCompareByWidthAndHeightAbsentOnesOnlyToAbsent) {
    EXPECT_EQ(BannerSize(320, 50), BannerSize(320, 50));
    EXPECT_FALSE(BannerSize(320, 50) == BannerSize(320, 100));
    EXPECT_FALSE(BannerSize(320, 50) == BannerSize(300, 50));
    std::optional<BannerSize> none, other, some = BannerSize(320, 50);
    EXPECT_TRUE(none == other);
    EXPECT_FALSE(none == some);
    EXPECT_TRUE(none != some);
}

class DummyAdServicesTest : public ::testing::Test {
protected:
    // Must stay declared above scoped: members are initialised in declaration order, and scoped
    // takes this pointer in its initialiser.
    std::shared_ptr<Platform::MemoryKeyValueStore> memory =
        std::make_shared<Platform::MemoryKeyValueStore>();
    // The ad service is handed only a log, so it reaches the key-value store through the current
    // one. This member makes that store the in-memory one, which lets a test look up saved keys in
    // memory.
    Platform::ScopedKeyValueStore scoped{memory};
    std::shared_ptr<FeatureTest::RecordingLog> log = std::make_shared<FeatureTest::RecordingLog>();
};

TEST_F(DummyAdServicesTest, RewardedGrantsBeforeItsLogLineAndRemoveAdsIsTheStoredKey) {
    DummyAdServiceIml ads(log);
    EXPECT_EQ(ads.AdPlatform(), "Dummy");
    EXPECT_TRUE(ads.IsInterstitialAdReady("x") && ads.IsRewardedAdReady("x"));
    std::vector<std::string> order;
    ads.ShowRewardedAd(
        "unlock_level",
        [&] { order.push_back("granted, lines " + std::to_string(log->lines.size())); },
        [&] { order.push_back("failed"); });
    EXPECT_EQ(order, std::vector<std::string>{"granted, lines 0"});
    ASSERT_EQ(log->lines.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The rest of the line is left open.
    EXPECT_EQ(log->lines[0].text.rfind("Dummy show Reward ad at unlock_level then do", 0), 0u);
    ads.ShowRewardedAd("btn_next_level", nullptr, nullptr);
    EXPECT_EQ(log->lines.size(), 2u) << "no callback: only the line";

    ads.ShowBannerAd(BannerAdsPosition::Top);
    ads.ShowInterstitialAd("btn_replay");
    EXPECT_EQ(log->lines[2].text, "Dummy show banner ad ay Top");
    EXPECT_EQ(log->lines[3].text, "Dummy show Interstitial ad at btn_replay");
    for (const auto& line : log->lines) EXPECT_EQ(line.kind, "log");

    EXPECT_FALSE(ads.IsRemoveAds());
    ads.RemoveAds();
    EXPECT_TRUE(ads.IsRemoveAds());
    // Reads the raw key from the store, which ties the removed state to the saved value and not to
    // a field of the service. Renaming the key or changing the value would lose the state already
    // saved on devices.
    EXPECT_EQ(memory->GetInt("EM_REMOVE_ADS"), -1);
    EXPECT_EQ(ads.GetDataPrivacyConsent(AdNetwork::AdMob), ConsentStatus::Granted);
}

// The answer is random, so the test checks a range. With 400 draws at one half the mean is 200 and
// the standard deviation 10; the limits 120 and 280 lie eight deviations away, which makes a
// chance failure negligible.
TEST_F(DummyAdServicesTest, TheDummyCollapsibleBannerIsThereHalfTheTime) {
    DummyCollapsibleBannerAdAdService banner(log);
    int present = 0;
    for (int i = 0; i < 400; ++i)
        present += banner.IsHasCollapsibleBannerAd(BannerAdsPosition::Bottom);
    EXPECT_GT(present, 120);
    EXPECT_LT(present, 280);
    DummyAOAAdServiceIml aoa(log);
    EXPECT_TRUE(aoa.IsAOAReady());
    aoa.ShowAOAAds();
    banner.HideCollapsibleBannerAd();
    // The whole log is compared, so this also shows that the 400 availability queries and the
    // readiness check wrote nothing.
    EXPECT_EQ(log->Texts(), (std::vector<std::string>{"Dummy show app open ad",
                                                      "Dummy hide collapsible banner ad"}));
}

TEST(ThirdPartiesConfigTest, TheSettingsAssetReadsItsNetworksIdsAndSwitches) {
    // The text mixes the accepted forms on purpose: an enum by name and another by number, and an
    // ad id as a plain string and as an object with one id per platform.
    auto config = ThirdPartiesConfig::FromJsonText(R"({"mAdvertisingSettings": {
        "enableBreakAds": true, "mBannerPosition": "TopRight", "bannerLoadStrategy": 2,
        "mAOAThreshHold": 3.5,
        "CustomInterstitialCappingTime": {"btn_replay": {"IosCapping": 9, "AndroidCapping": 0}},
        "mCollapsibleIgnoreRefreshOnScreens": ["WinPopupPresenter"],
        "mAdMob": {"mDefaultInterstitialAdId": "  inter-unit ",
                   "mDefaultRewardedAdId": {"mIosId": "ios-r", "mAndroidId": "android-r"},
                   "mMRECAdIds": {"BottomCenter": "mrec-bottom"},
                   "mCustomRewardedAdIds": {"unlock_level": "unlock-unit"}},
        "mAppLovin": {"mSDKKey": "key", "isAdaptiveBanner": false,
                      "amazonApplovinSetting": {"enableLogging": false}}}})");
    const auto& s = config->AdSettings();
    EXPECT_TRUE(s.EnableBreakAds());
    EXPECT_EQ(s.BannerPosition(), BannerAdsPosition::TopRight);
    EXPECT_EQ(s.BannerLoadStrategy(), BannerLoadStrategy::Manually);
    EXPECT_FLOAT_EQ(s.AOAThreshHold(), 3.5f);
    // The entry holds 9 for one platform and 0 for the other. Getting 0 shows that the test build
    // counts as Android, which also decides the rewarded id below.
    EXPECT_EQ(s.CustomInterstitialCappingTime.at("btn_replay").GetCappingTime(), 0);
    EXPECT_EQ(s.CollapsibleIgnoreRefreshOnScreens(), std::vector<std::string>{"WinPopupPresenter"});
    EXPECT_TRUE(s.CollapsibleRefreshOnScreenShow()) << "absent fields keep their defaults";
    // The plain string form is trimmed while loading: "  inter-unit " loses its outer spaces.
    EXPECT_EQ(s.mAdMob.DefaultInterstitialAdId().Id(), "inter-unit");
    EXPECT_EQ(s.mAdMob.DefaultRewardedAdId().Id(), "android-r");
    EXPECT_EQ(s.mAdMob.MRECAdIds().at(AdViewPosition::BottomCenter).Id(), "mrec-bottom");
    std::string id;
    // Both a default and a custom id are supplied. The placement has its own entry, so that one is
    // returned.
    EXPECT_TRUE(AdPlacementHelper::TryGetPlacementId(
        "unlock_level", &s.mAdMob.DefaultRewardedAdId(), &s.mAdMob.CustomRewardedAdIds(), id));
    EXPECT_EQ(id, "unlock-unit");
    EXPECT_FALSE(s.mAppLovin.IsAdaptiveBanner());
    EXPECT_FALSE(s.mAppLovin.AmazonApplovinSettings().enableLogging);
    // Only enableLogging was given in the nested object. Its sibling keeps the default, so a
    // partial object does not wipe the other fields.
    EXPECT_TRUE(s.mAppLovin.AmazonApplovinSettings().enableTesting);
    AdPlacement::ResetCustomPlacements();

    struct Case {
        const char* text;
        const char* path;
    };
    // Each text breaks one value in a different way: a string where a bool belongs, an unknown
    // enum name, and an unknown position used as a dictionary key. The error has to name the full
    // path down to that value.
    for (const Case c :
         {Case{R"({"mAdvertisingSettings": {"enableBreakAds": "yes"}})",
               "mAdvertisingSettings.enableBreakAds"},
          Case{R"({"mAdvertisingSettings": {"mBannerPosition": "Middle"}})",
               "mAdvertisingSettings.mBannerPosition"},
          Case{R"({"mAdvertisingSettings": {"mAdMob": {"mMRECAdIds": {"Left": "x"}}}})",
               "mAdvertisingSettings.mAdMob.mMRECAdIds.Left"}}) {
        try {
            ThirdPartiesConfig::FromJsonText(c.text);
            // Reached only when the loader accepts the broken text. Without it, a missing
            // exception would pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const Platform::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

}  // namespace

namespace {

TEST(ThirdPartiesConfigTest, TheShippedSettingsLoadAndAMissingFileKeepsTheDefaults) {
    using ServiceImplementation::Configs::Ads::ThirdPartiesConfig;
    // Has to exist before the load, since it is what collects the messages the load writes. Only
    // those of error level fail the test.
    Platform::ConsoleCapture console;
    auto shipped = ThirdPartiesConfig::LoadResource();
    for (const auto& line : console.Lines())
        EXPECT_NE(line.level, Platform::ConsoleLevel::Error) << line.text;
    const auto& admob = shipped->AdSettings().mAdMob;
    EXPECT_FALSE(admob.DefaultInterstitialAdId().Id().empty());
    EXPECT_FALSE(admob.DefaultRewardedAdId().Id().empty());
    EXPECT_TRUE(shipped->AdSettings().mAppLovin.SDKKey().empty())
        << "the mediation key is not shipped in the settings";

    // A missing resource neither throws nor gives null: the caller gets a usable configuration
    // with default values, and the console message is the only sign.
    auto missing = ThirdPartiesConfig::LoadResource("GameConfigs/NoSuchSettings");
    EXPECT_TRUE(console.Contains("No Resources/GameConfigs/NoSuchSettings.json"));
    EXPECT_FALSE(missing->AdSettings().EnableBreakAds());
    EXPECT_TRUE(missing->AdSettings().mAdMob.DefaultInterstitialAdId().Id().empty());
}

}  // namespace

namespace {

TEST(DummyIapServicesTest, EveryPurchaseCompletesInsideTheCallAtOneFixedPrice) {
    ServiceImplementation::IAPServices::DummyIapServices store;
    std::vector<std::string> calls;
    store.BuyProductID(
        "unknown.product", [&](std::string id) { calls.push_back("bought " + id); },
        [&](std::string error) { calls.push_back("failed " + error); });
    EXPECT_EQ(calls, std::vector<std::string>{"bought unknown.product"}) << "before the return";
    // The second argument is a price supplied by the caller, and the dummy store ignores it:
    // "0.99$" goes in and "$2.99" comes out.
    EXPECT_EQ(store.GetPriceById("remove_ads_pack", "0.99$"), "$2.99");
    EXPECT_TRUE(store.IsProductOwned("anything"));
    // Product data stays blank even for an id that has a price, so the two queries do not agree
    // with each other in the dummy store.
    const auto data = store.GetProductData("remove_ads_pack");
    EXPECT_TRUE(data.Id.empty());
    EXPECT_EQ(data.Price, 0);
    EXPECT_TRUE(data.CurrencyCode.empty());
    store.RestorePurchases([&] { calls.push_back("restored"); });
    EXPECT_EQ(calls.back(), "restored");
}

TEST(SerializablePairsTest, PairSequencesConvertInOrderAndAbsentStaysAbsent) {
    using namespace ServiceImplementation::Configs::Common;
    using Pair = SerializableKeyValuePair<std::string, int>;
    // The keys are deliberately out of alphabetical order, so a conversion that passed through a
    // sorted container would be caught.
    const std::optional<std::vector<Pair>> pairs = std::vector<Pair>{{"b", 2}, {"a", 1}};
    EXPECT_EQ(*SerializableKeyValuePairExtension::Keys(pairs),
              (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(*SerializableKeyValuePairExtension::Values(pairs), (std::vector<int>{2, 1}));
    const auto plain = SerializableKeyValuePairExtension::ToKeyValuePairs(pairs);
    EXPECT_EQ(plain->front(), (std::pair<std::string, int>{"b", 2}));
    EXPECT_EQ(SerializableKeyValuePairExtension::ToSerializableKeyValuePairs(plain)->back().Key(),
              "a");
    // An absent sequence gives an absent result, which callers can tell apart from a present but
    // empty one.
    EXPECT_FALSE(SerializableKeyValuePairExtension::Keys(std::optional<std::vector<Pair>>()));
    // The first ids differ and the hashes still agree, so the hash follows the id of the running
    // platform. Hashed containers need this wherever equality ignores the other id.
    EXPECT_EQ(std::hash<CrossPlatformId>()(CrossPlatformId("ios-a", "same")),
              std::hash<CrossPlatformId>()(CrossPlatformId("ios-b", "same")));
}

}  // namespace
