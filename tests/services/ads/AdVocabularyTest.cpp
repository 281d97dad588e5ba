/*
 * Pins down the small value types that the ad code shares: serializable dictionaries, ad ids,
 * placements, positions and signals. Most checks concern edges, such as mismatched arrays, blank
 * ids, oversized times, unknown names and enum values out of range, where a fallback is chosen
 * instead of an error. Placement lookups by name can add to a static registry, so the placement
 * test resets it between its two halves and again at the end.
 */
#include <gtest/gtest.h>

#include "services/Core/AdsServices/AdTypes.h"
#include "services/Core/AdsServices/AdsSignals.h"
#include "services/ServiceImplementation/Configs/Ads/AdPlacement.h"
#include "services/ServiceImplementation/Configs/Common/SerializableDictionary.h"
#include "services/ServiceImplementation/Configs/Common/Util.h"

namespace {

using namespace ServiceImplementation::Configs::Ads;
using namespace ServiceImplementation::Configs::Common;
using namespace Core::AdsServices;

TEST(SerializableDictionaryTest, StoresAsArraysAndLoadsBackWithLaterDuplicatesWinning) {
    StringStringSerializableDictionary dict;
    dict["a"] = "1";
    dict["b"] = "2";
    // Copies the map into two parallel arrays, where the key and value at one index belong
    // together. Loading needs both arrays set before OnAfterDeserialize rebuilds the map.
    dict.OnBeforeSerialize();
    EXPECT_EQ(*dict.keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*dict.values, (std::vector<std::string>{"1", "2"}));
    StringStringSerializableDictionary loaded;
    loaded.keys = dict.keys;
    loaded.values = dict.values;
    loaded.OnAfterDeserialize();
    EXPECT_EQ(loaded, dict);
    EXPECT_FALSE(loaded.keys.has_value()) << "the arrays are dropped after loading";

    StringStringSerializableDictionary dup;
    dup.keys = std::vector<std::string>{"a", "a"};
    dup.values = std::vector<std::string>{"1", "2"};
    // The pairs are applied in index order: "a" first receives "1", then "2" overwrites it,
    // leaving one entry.
    dup.OnAfterDeserialize();
    ASSERT_EQ(dup.size(), 1u);
    EXPECT_EQ(dup["a"], "2");

    SerializableStorageDictionary<std::string, int> broken;
    broken["kept"] = 7;
    // Three keys against two values cannot be paired. The load gives up before touching the map,
    // so 7 survives, and it keeps the arrays, unlike a successful load.
    broken.keys = std::vector<std::string>{"x", "y", "z"};
    broken.values = std::vector<SerializableStorage<int>>{{1}, {2}};
    broken.OnAfterDeserialize();
    EXPECT_EQ(broken.size(), 1u) << "mismatched arrays change nothing";
    EXPECT_EQ(broken.keys->size(), 3u);
}

TEST(AdIdTest, IdsAreTrimmedAndCompareByTheRunningPlatformsId) {
    EXPECT_EQ(AdId("ios", "  unit-1 ").Id(), "unit-1");
    // An id of spaces only ends up empty, and the placement lookup below treats such an id as not
    // found.
    EXPECT_EQ(AdId("ios", "   ").Id(), "");
    EXPECT_EQ(AdId("ios-a", "same"), AdId("ios-b", "same"));
    EXPECT_EQ(AdId("ios-a", "same").ToString(), "same");
    EXPECT_EQ(Util::AutoTrimId(std::nullopt), "");
    // The product is far beyond 64 bits, so the conversion clamps to the largest value. A plain
    // cast of such a double would be undefined.
    EXPECT_EQ(Util::ToMilliseconds(1.0e300), std::numeric_limits<std::int64_t>::max());
    // 0.0025 seconds is 2.5 milliseconds. Rounding half to even gives 2, where rounding half up
    // would give 3.
    EXPECT_EQ(Util::ToMilliseconds(0.0025), 2) << "ties to even";
}

TEST(AdPlacementTest, NamesResolveToOnePlacementAndIdsNeverFallBackToTheDefault) {
    EXPECT_EQ(AdPlacement::PlacementWithName(""), AdPlacement::Default);
    EXPECT_EQ(AdPlacement::PlacementWithName("Home_Screen"), AdPlacement::HomeScreen);
    // The built-in name has an underscore, so this spelling is unknown and creates a new
    // placement. The next lookup must return that same object, because placements are compared by
    // pointer.
    auto made = AdPlacement::PlacementWithName("HomeScreen");
    EXPECT_NE(made, AdPlacement::HomeScreen);
    EXPECT_EQ(AdPlacement::PlacementWithName("HomeScreen"), made);
    EXPECT_EQ(AdPlacement::GetPrintableName(AdPlacement::Default), "[Default]");
    EXPECT_EQ(AdPlacement::GetPrintableName(nullptr), "null");
    EXPECT_EQ(AdPlacement::GetAllPlacements().front(), AdPlacement::Default);
    AdPlacement::ResetCustomPlacements();

    const AdId defaultId("", "default-unit");
    Dictionary_AdPlacement_AdId custom;
    custom["btn_next_level"] = AdId("", "next-unit");
    custom["blank"] = AdId("", "   ");
    struct Case {
        const char* place;
        bool found;
        const char* id;
    };
    // A placement with no entry of its own reports failure and does not borrow the default id. The
    // blank entry exists, but its id trims to nothing and so also counts as missing.
    for (const Case c : {Case{"", true, "default-unit"}, Case{"btn_next_level", true, "next-unit"},
                         Case{"btn_replay", false, ""}, Case{"blank", false, ""}}) {
        // A leftover value shows that a failed lookup empties the output, so a caller cannot go on
        // with an id from an earlier call.
        std::string id = "stale";
        EXPECT_EQ(AdPlacementHelper::TryGetPlacementId(c.place, &defaultId, &custom, id), c.found)
            << c.place;
        EXPECT_EQ(id, c.id) << c.place;
    }
    std::string id;
    // The table of custom ids may be null, which simply means that there are none.
    EXPECT_FALSE(AdPlacementHelper::TryGetPlacementId("x", &defaultId, nullptr, id));
    AdPlacement::ResetCustomPlacements();
}

TEST(AdPositionTest, OutOfRangePositionsMapToCentreAndBottom) {
    EXPECT_EQ(AdViewPositionExtensions::ToAdMobAdPosition(AdViewPosition::TopCenter),
              AdMobAdPosition::Top);
    EXPECT_EQ(AdViewPositionExtensions::ToAdMobAdPosition(AdViewPosition::CenterRight),
              AdMobAdPosition::Center);
    // A value outside the enum still maps to something. The fallbacks differ by type: view
    // positions go to the centre, banner positions to the bottom.
    EXPECT_EQ(AdViewPositionExtensions::ToAdMobAdPosition(static_cast<AdViewPosition>(9)),
              AdMobAdPosition::Center);
    EXPECT_EQ(BannerAdsPositionExtensions::ToAdMobAdPosition(BannerAdsPosition::TopRight),
              AdMobAdPosition::TopRight);
    EXPECT_EQ(BannerAdsPositionExtensions::ToAdMobAdPosition(static_cast<BannerAdsPosition>(6)),
              AdMobAdPosition::Bottom);
}

// Signals are plain carriers, so each constructor argument must come back unchanged from its
// field. Arguments of the same type could be swapped without a compile error, which is why they
// get distinct values.
TEST(AdSignalsTest, SignalsKeepTheirPlacementAndValues) {
    RewardedAdShowFailedSignal failed("", "no fill",
                                      AdInfo("admob_sdk", "u", "Rewarded", "", "", 0, "USD"));
    EXPECT_EQ(failed.Placement, "");
    EXPECT_EQ(failed.Message, "no fill");
    EXPECT_EQ(failed.AdInfo.Currency, "USD");
    InterstitialAdLoadFailedSignal loadFailed("p", "timeout", 120);
    EXPECT_EQ(loadFailed.LoadingMilis, 120);
}

}  // namespace
