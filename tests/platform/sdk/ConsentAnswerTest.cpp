// The consent stand-in keeps the user's answer in its answer file, so the next launch starts with
// it and shows no form; a file it cannot read counts as no answer and is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Console.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentInformation.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

using namespace Platform::Sdk;
using Consent::ConsentInformation;
using Consent::ConsentOutcome;

class ConsentAnswerTest : public ::testing::Test {
protected:
    // One launch: a fresh network and consent stand-in over the same answer file, asked as the
    // game asks at start. The form is answered by its script or, in a window, by a button.
    struct Launch {
        std::shared_ptr<AdNetwork> network;
        std::shared_ptr<ConsentInformation> consent;
        bool done = false;
    };
    Launch Start(std::optional<bool> scripted, bool button = true) {
        Launch launch;
        launch.network = std::make_shared<AdNetwork>(AdNetworkOptions{}, [] { return 0.0; });
        Consent::ConsentScenario scenario;
        scenario.answer = scripted.value_or(true);
        launch.consent = std::make_shared<ConsentInformation>(launch.network, scenario,
                                                              scripted.has_value(), file);
        auto* consent = launch.consent.get();
        bool* done = &launch.done;
        consent->Update({}, [consent, done](const std::optional<Consent::FormError>& error) {
            ASSERT_FALSE(error);
            consent->LoadAndShowConsentFormIfRequired(
                [done](const std::optional<Consent::FormError>& formError) {
                    EXPECT_FALSE(formError);
                    *done = true;
                });
        });
        for (int i = 0; i < 4; ++i) launch.network->Update();
        if (!scripted && consent->IsFormShowing()) consent->Answer(button);
        return launch;
    }
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    TempFolder folder;
    std::filesystem::path file = folder / "consent.json";
};

TEST_F(ConsentAnswerTest, TheAnswerIsKeptAndTheNextLaunchAsksNoMore) {
    struct Case {
        const char* name;
        std::optional<bool> scripted;  // none: answered by a button in a window
        bool button;
        ConsentOutcome outcome;
        const char* consent;
    };
    const Case cases[] = {
        {"headless, the script consents", true, true, ConsentOutcome::Granted, "granted"},
        {"headless, the script declines", false, true, ConsentOutcome::Denied, "denied"},
        {"a window, consent tapped", std::nullopt, true, ConsentOutcome::Granted, "granted"},
        {"a window, do not consent tapped", std::nullopt, false, ConsentOutcome::Denied, "denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        auto first = Start(c.scripted, c.button);
        EXPECT_TRUE(first.done);
        EXPECT_EQ(first.consent->FormsShown(), 1);
        EXPECT_EQ(first.consent->Outcome(), c.outcome);
        ASSERT_TRUE(std::filesystem::exists(file));

        // The second launch would tap the other button: it never gets the chance.
        auto second =
            Start(c.scripted ? std::optional<bool>(!*c.scripted) : std::nullopt, !c.button);
        EXPECT_EQ(second.network->Consent(), c.consent) << "known before any request";
        EXPECT_TRUE(second.done);
        EXPECT_EQ(second.consent->FormsShown(), 0);
        EXPECT_FALSE(second.consent->IsFormShowing());
        EXPECT_EQ(second.consent->Outcome(), c.outcome);
    }
}

TEST_F(ConsentAnswerTest, AnUnreadableFileIsReportedAndTheFormAsksAgain) {
    for (const char* text : {"{\"answer\": \"gran", "[]", "{\"answer\": \"maybe\"}", "{}", ""}) {
        SCOPED_TRACE(text);
        Write(text);
        Platform::ConsoleCapture console;
        auto launch = Start(true);
        ASSERT_EQ(console.Lines().size(), 1u);
        EXPECT_EQ(console.Lines()[0].level, Platform::ConsoleLevel::Error);
        EXPECT_NE(console.Lines()[0].text.find(file.string()), std::string::npos);
        EXPECT_EQ(launch.consent->FormsShown(), 1);
        EXPECT_EQ(launch.consent->Outcome(), ConsentOutcome::Granted);
        // The new answer replaces the bad file.
        EXPECT_EQ(Start(false).consent->FormsShown(), 0);
    }
}

TEST_F(ConsentAnswerTest, ResetForgetsTheKeptAnswer) {
    auto first = Start(true);
    ASSERT_TRUE(std::filesystem::exists(file));
    first.consent->Reset();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Start(false).consent->FormsShown(), 1);
}

TEST_F(ConsentAnswerTest, WithoutAFileNothingIsKept) {
    auto network = std::make_shared<AdNetwork>(AdNetworkOptions{}, [] { return 0.0; });
    ConsentInformation consent(network);
    consent.Update({}, [&consent](const std::optional<Consent::FormError>&) {
        consent.LoadAndShowConsentFormIfRequired([](const std::optional<Consent::FormError>&) {});
    });
    for (int i = 0; i < 4; ++i) network->Update();
    EXPECT_EQ(consent.Outcome(), ConsentOutcome::Granted);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
