/*
 * Drives pause, resume and quit of an application and checks which signals go out, how they are
 * ordered against saving the user data, and how the time away is measured. The fixture binds the
 * services in a container, subscribes to three signals and appends a line of text per signal to
 * one shared list. Pause and quit lines carry the store's save count at that moment, so the order
 * of signal and save can be read from the strings. Time comes from a fake clock that the tests
 * advance by hand.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/ApplicationServices/ApplicationServiceInstaller.h"
#include "framework/Scripts/Utilities/ApplicationServices/MinimizeAppService.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"
#include "platform/di/SignalBusInstaller.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "tests/framework/foundation/FoundationFixture.h"

using namespace Tovarin::Scripts::Utilities::ApplicationServices;
using Tovarin::Scripts::Models::SoundSetting;
using Tovarin::Scripts::Utilities::LogService::ILogService;
using Tovarin::Scripts::Utilities::LogService::LogService;
using Tovarin::Scripts::Utilities::UserData::HandleLocalUserDataServices;
using Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices;

namespace {

class ApplicationServicesTest : public FoundationTest::FoundationFixture {
protected:
    ApplicationServicesTest() {
        // The fake clock goes in before the service is made: without an earlier pause the time
        // away counts from the service's creation, so that moment has to be read from this clock.
        Platform::DeviceClock::Set(clock);
        Platform::SignalBusInstaller::Install(container);
        container.Bind<ILogService, LogService>().AsSingle();
        container.Bind<IHandleUserDataServices, HandleLocalUserDataServices>().AsCached();
        ApplicationServiceInstaller::Install(container);
        container.Start();
        bus = container.Resolve<Platform::SignalBus>();
        // The count is read while the signal is being delivered. "saves=0" on a first pause
        // therefore means that the listeners ran before the save.
        bus->Subscribe<ApplicationPauseSignal>([this](const ApplicationPauseSignal& s) {
            events.push_back(std::string("pause ") + (s.PauseStatus ? "true" : "false") +
                             " saves=" + std::to_string(Store().SaveCount()));
        });
        bus->Subscribe<ApplicationQuitSignal>(
            [this] { events.push_back("quit saves=" + std::to_string(Store().SaveCount())); });
        bus->Subscribe<UpdateTimeAfterFocusSignal>([this](const UpdateTimeAfterFocusSignal& s) {
            events.push_back("away " + std::to_string(s.MinimizeTime));
        });
        service = container.Resolve<MinimizeAppService>();
    }
    // The device clock is process-wide state, so it is put back here; otherwise this test's clock
    // would stay in use after the test.
    ~ApplicationServicesTest() override { Platform::DeviceClock::Set(nullptr); }

    std::shared_ptr<Platform::FakeDeviceClock> clock =
        std::make_shared<Platform::FakeDeviceClock>(Platform::UtcTime(std::chrono::hours(10)));
    // Declared before the container, so it exists when the component is resolved and is destroyed
    // after the container.
    Platform::Application app;
    Platform::DiContainer container;
    std::shared_ptr<Platform::SignalBus> bus;
    std::shared_ptr<MinimizeAppService> service;
    std::vector<std::string> events;
};

TEST_F(ApplicationServicesTest, PauseSignalsThenSavesAndResumeReportsTimeAway) {
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetGameObject()->GetScene(), app.Scenes().PersistentScene());
    auto setting = container.Resolve<IHandleUserDataServices>()->Load<SoundSetting>().GetResult();
    // Changed in memory without a save, so the 0.5 found in the store below can come only from the
    // save on pause.
    setting->MusicValue->SetValue(0.5f);

    app.SetPaused(true);  // the engine's notification reaches the component
    EXPECT_EQ(Store().GetString("LD-SoundSetting").find("\"MusicValue\":0.5") != std::string::npos,
              true)
        << Store().GetString("LD-SoundSetting");
    clock->Advance(std::chrono::milliseconds(150500));
    // From 10:00 back to 02:00 a difference of dates would be negative. The expected 150.5 s shows
    // that the advance counts and the date does not.
    clock->SetUtc(Platform::UtcTime(std::chrono::hours(2)));  // the user turns the date back
    app.SetPaused(false);
    EXPECT_EQ(events, (std::vector<std::string>{"pause true saves=0", "pause false saves=1",
                                                "away 150.500000"}));
}

TEST_F(ApplicationServicesTest, TwoPausesSaveTwiceAndMeasureFromTheSecond) {
    // Neither these 5 s nor the 20 s between the pauses may appear in the result: the second pause
    // restarts the measurement, which leaves 3 s.
    clock->Advance(std::chrono::seconds(5));
    service->OnPause(true);
    clock->Advance(std::chrono::seconds(20));
    service->OnPause(true);
    clock->Advance(std::chrono::seconds(3));
    service->OnPause(false);
    EXPECT_EQ(Store().SaveCount(), 2);
    EXPECT_EQ(events.back(), "away 3.000000");
}

TEST_F(ApplicationServicesTest, ResumeWithoutPauseCountsFromCreationAndQuitSignalsFirst) {
    clock->Advance(std::chrono::seconds(7));
    service->OnPause(false);
    app.Quit();
    app.Run(1);  // the engine's quit notification comes as the run ends
    // The quit line still reads "saves=0" while the count afterwards is 1, so the quit signal
    // precedes its save. The resume saved nothing.
    EXPECT_EQ(events,
              (std::vector<std::string>{"pause false saves=0", "away 7.000000", "quit saves=0"}));
    EXPECT_EQ(Store().SaveCount(), 1);
}

}  // namespace
