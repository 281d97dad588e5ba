// The localisation hook (keys back unchanged, language changes relayed to every listener, the
// last service made is the instance), the localised label, and the region tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/Localization/BaseLocalizedText.h"
#include "framework/Scripts/Utilities/Localization/LocalizationService.h"
#include "framework/Scripts/Utilities/Localization/RegionHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"

namespace FoundationTest {
namespace {

using Tovarin::Scripts::Utilities::LocalizationService;
using Utilities::BaseLocalizedText;
using Utilities::Utils::RegionHelper;

// The name is lowered and searched for as a part of each language entry in turn. The first hit
// gives a language code, and that code gives the country, with "us" when it has no pair. Since the
// first hit wins, a short name can land on an earlier entry than the one meant, so the order of
// the table is part of the behaviour.
TEST(RegionHelperTest, LanguageNamesGiveTheCountryOfTheirFirstPair) {
    struct Case {
        const char* lang;
        const char* country;
    };
    const Case cases[] = {
        {"English", "us"},
        {"German", "de"},
        {"Japanese", "jp"},
        {"FRENCH", "fr"},
        {"Norwegian Nynorsk", "no"},  // the code "nn" has a pair
        {"Afar", "us"},               // "aa" has no pair
        {"ChineseSimplified", "us"},  // in no entry: "en", then "us"
        {"Norwegian", "us"},          // "norwegian" (nb) comes before "norwegian nynorsk"
        {"", "us"},                   // in every entry: "ab", which has no pair
        {"Chinese", "cn"},
        {"catalan;", "es"},  // stored spellings match as they are
        {"volapã¼k", "us"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegionHelper::GetCountryCodeByLang(c.lang), c.country) << c.lang;
}

TEST(RegionHelperTest, TablesKeepTheirSizesAndTheEuAndEeaMatchIsExact) {
    EXPECT_EQ(RegionHelper::ListCountryCode.size(), 104u);
    // Names and codes are matched by position, so both lists must have the same length and order:
    // the last name, "zhuang, chuang", goes with the last code, "za". A new language has to be
    // inserted at the same index in both.
    EXPECT_EQ(RegionHelper::ListLang.size(), 182u);
    EXPECT_EQ(RegionHelper::ListLangCode.size(), 182u);
    EXPECT_EQ(RegionHelper::ListEUCountryCode.size(), 27u);
    EXPECT_EQ(RegionHelper::ListEEACountryCode.size(), 3u);
    EXPECT_EQ(RegionHelper::ListLang.front(), "abkhaz");
    EXPECT_EQ(RegionHelper::ListLang.back(), "zhuang, chuang");
    EXPECT_EQ(RegionHelper::ListLangCode.back(), "za");

    // Unlike the language lookup, this one does not lower its input, so callers must pass
    // lower-case codes. An empty code is in neither list.
    EXPECT_TRUE(RegionHelper::IsEUAndEEACountry("no"));
    EXPECT_FALSE(RegionHelper::IsEUAndEEACountry("NO"));
    EXPECT_TRUE(RegionHelper::IsEUAndEEACountry("de"));
    EXPECT_TRUE(RegionHelper::IsEUAndEEACountry("li"));
    EXPECT_FALSE(RegionHelper::IsEUAndEEACountry("us"));
    EXPECT_FALSE(RegionHelper::IsEUAndEEACountry(""));
}

TEST(LocalizationServiceTest, KeysComeBackUnchangedAndTheLastServiceIsTheInstance) {
    // Holds only if no service is alive when the test starts, so other tests must destroy theirs.
    EXPECT_EQ(LocalizationService::Instance(), nullptr);
    auto first = std::make_unique<LocalizationService>();
    EXPECT_EQ(LocalizationService::Instance(), first.get());
    EXPECT_EQ(first->GetTextWithKey("btn_play"), "btn_play");
    EXPECT_EQ(first->GetTextWithKey(""), "");
    first->ChangeLanguage("German");  // no listeners: nothing happens
    auto task = first->GetFontAsset();
    // The task is already finished when it is returned, so reading the result needs no frames. The
    // result is a null font, which callers must expect.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), nullptr);
    {
        // The newer service takes the instance over while the first is still alive. When it ends,
        // the instance becomes null and does not fall back to the first.
        LocalizationService second;
        EXPECT_EQ(LocalizationService::Instance(), &second);
    }
    EXPECT_EQ(LocalizationService::Instance(), nullptr) << "a destroyed service is no instance";
}

TEST(LocalizationServiceTest, ALanguageChangeReachesEachListenerOnceEvenWhenTheyChangeTheList) {
    LocalizationService service;
    std::vector<std::string> seen;
    // Both handles are declared before the first listener because it captures them by reference.
    // The handle of "b" is filled in later, but before any language change runs the callback.
    int second = 0;
    int added = 0;
    service.AddOnLanguageChange([&] {
        seen.push_back("a");
        service.RemoveOnLanguageChange(second);
        // The check adds "late" just once although this listener runs twice. It relies on a real
        // handle never being 0.
        if (added == 0) added = service.AddOnLanguageChange([&] { seen.push_back("late"); });
    });
    second = service.AddOnLanguageChange([&] { seen.push_back("b"); });
    // During this change "a" removes "b" and adds "late", yet "b" is still called and "late" is
    // not. Edits to the list take effect from the next change.
    service.ChangeLanguage("French");
    EXPECT_THAT(seen, ::testing::ElementsAre("a", "b")) << "the walk keeps the list it began";
    seen.clear();
    // Here "a" removes "b" a second time. An unknown handle merely returns false, as checked
    // below, so the repeated call does no harm.
    service.ChangeLanguage("French");
    EXPECT_THAT(seen, ::testing::ElementsAre("a", "late"));
    EXPECT_FALSE(service.RemoveOnLanguageChange(second));
    EXPECT_EQ(service.ListenerCount(), 2u);
}

TEST(LocalizedTextTest, ALabelKeepsItsTextAndColourAcrossALanguageChange) {
    Platform::Application app;
    LocalizationService service;
    auto* go = Platform::GameObject::Create("Title");
    // The object stays inactive while it is put together, so the localised component starts only
    // on activation, when the label already has the text and colour it picks up.
    go->SetActive(false);
    auto* label = go->AddComponent<Platform::Text>();
    label->SetText("title_key");
    label->SetColor(Platform::Color(0.2f, 0.4f, 0.6f, 1));
    auto* localized = go->AddComponent<BaseLocalizedText>();
    go->SetActive(true);
    EXPECT_EQ(localized->txtText.Get(), label);
    EXPECT_EQ(localized->LastKey(), "title_key");
    EXPECT_EQ(service.ListenerCount(), 1u);

    label->SetText("changed by hand");
    // The key was stored on activation, so text written straight to the label is lost at the next
    // language change. Lasting changes have to go through SetTextWithLocalization.
    service.ChangeLanguage("German");
    EXPECT_EQ(label->GetText(), "title_key") << "the last key is shown again";
    EXPECT_EQ(label->GetColor(), Platform::Color(0.2f, 0.4f, 0.6f, 1));

    localized->SetTextWithLocalization("other", Platform::Color::Red());
    EXPECT_EQ(label->GetText(), "other");
    EXPECT_EQ(label->GetColor(), Platform::Color::Red());
    // A clear colour means that no colour was given, and the comparison allows a small tolerance:
    // an alpha of 0.000001 still counts as clear, so the label stays red.
    localized->SetTextWithLocalization("near_clear", Platform::Color(0, 0, 0, 1e-6f));
    EXPECT_EQ(label->GetColor(), Platform::Color::Red()) << "almost transparent black is none";

    // Destroying the object must also remove its listener. Otherwise the language change after it
    // would call into a component that no longer exists.
    Platform::GameObject::DestroyImmediate(go);
    EXPECT_EQ(service.ListenerCount(), 0u);
    service.ChangeLanguage("English");
}

}  // namespace
}  // namespace FoundationTest
