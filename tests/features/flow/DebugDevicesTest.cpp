/*
 * Covers the debugging aids that depend on whether this device is on a stored list. One group
 * matches an id against the comma-separated list and checks which log service the container ends
 * up with. The other builds the developer console with its tool on one object, feeds touches or
 * the console key and runs frames to see the console toggle. The list lives in a key-value store,
 * which the tests either pass in or set as the current one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "features/Vesperin/Scripts/Debug/FeatureDebugDevices.h"
#include "features/Vesperin/Scripts/Debug/FeatureDummyLog.h"
#include "features/Vesperin/Scripts/Debug/FeatureToolRuntime.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "platform/devconsole/DevConsole.h"
#include "platform/device/Device.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/input/KeyInput.h"
#include "platform/input/PointerInput.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"

namespace {

using Tovarin::Scripts::Utilities::LogService::ILogService;
using Tovarin::Scripts::Utilities::LogService::LogService;
using Vesperin::Scripts::Debug::FeatureDebugDevices;
using Vesperin::Scripts::Debug::FeatureDummyLog;
using Vesperin::Scripts::Debug::FeatureToolRuntime;

// The list is cut at commas and each piece is compared whole. A blank after a comma belongs to the
// piece, so "a, b" does not contain b. An empty id is not listed even when ",," gives empty
// pieces, and an id with a comma in it cannot match.
TEST(DebugDevices, PiecesBetweenCommasMatchOnlyExactly) {
    struct Case {
        const char* list;
        const char* id;
        bool listed;
    };
    for (const Case c : {Case{"", "b", false}, Case{"a,b", "b", true}, Case{"a, b", "b", false},
                         Case{"b", "b", true}, Case{"a,b,", "b", true}, Case{"ab", "a", false},
                         Case{"B", "b", false}, Case{",,", "", false}, Case{"a,b", "a,b", false}})
        EXPECT_EQ(FeatureDebugDevices::IsListed(c.list, c.id), c.listed)
            << "'" << c.list << "' / '" << c.id << "'";
}

class DeviceLogTest : public ::testing::Test {
protected:
    DeviceLogTest() {
        store = std::make_shared<Platform::MemoryKeyValueStore>();
        // The real log is bound first, as an app would have it, so the tests can see whether the
        // device check replaces it.
        container.Bind<ILogService, LogService>().FromInstance(std::make_shared<LogService>());
    }
    std::shared_ptr<Platform::MemoryKeyValueStore> store;
    Platform::DiContainer container;
};

TEST_F(DeviceLogTest, WithNoStoredListTheLogDiscardsEverything) {
    // The check runs before the container starts, so that what is resolved afterwards is already
    // the chosen log.
    EXPECT_FALSE(FeatureDebugDevices::UseLogServiceForDevice(container, *store));
    container.Start();
    EXPECT_NE(std::dynamic_pointer_cast<FeatureDummyLog>(container.Resolve<ILogService>()),
              nullptr);
}

TEST_F(DeviceLogTest, AListedDeviceKeepsTheBoundLog) {
    // The id is taken from the same store that the check receives, so both work with the same
    // value.
    const std::string id = Platform::Device::UniqueIdentifier(*store);
    // The device stands second in the list, which shows that later pieces are compared too.
    store->SetString("DebugDevices", "someone-else," + id);
    EXPECT_TRUE(FeatureDebugDevices::UseLogServiceForDevice(container, *store));
    container.Start();
    EXPECT_NE(std::dynamic_pointer_cast<LogService>(container.Resolve<ILogService>()), nullptr);

    store->SetString("DebugDevices", "someone-else, " + id);
    EXPECT_FALSE(FeatureDebugDevices::IsDebugDevice(*store)) << "a blank after the comma";
}

class GestureTest : public ::testing::Test {
protected:
    GestureTest() {
        store = std::make_shared<Platform::MemoryKeyValueStore>();
        // MakeTool passes no store, so the tool finds the device list through the current one.
        // That is global state, cleared again in the destructor.
        Platform::KeyValueStore::SetCurrent(store);
        pointer = &Platform::PointerInput::Install(app);
        keys = &Platform::KeyInput::Install(app);
    }
    ~GestureTest() override { Platform::KeyValueStore::SetCurrent(nullptr); }

    // The console is added before the tool, which has to find it on its own object. A second call
    // points console at the newer one.
    FeatureToolRuntime* MakeTool() {
        auto* object = Platform::GameObject::Create("DeveloperConsole");
        console = object->AddComponent<Platform::DevConsole>();
        return object->AddComponent<FeatureToolRuntime>();
    }
    // Runs a frame after each touch, so the fingers arrive one after another while the earlier
    // ones stay down.
    void FingerDown(int finger) {
        pointer->FeedTouchDown(finger, {100.0f + 40 * finger, 700});
        app.RunFrame(1.0 / 60);
    }

    Platform::Application app;
    std::shared_ptr<Platform::MemoryKeyValueStore> store;
    Platform::PointerInput* pointer = nullptr;
    Platform::KeyInput* keys = nullptr;
    Platform::DevConsole* console = nullptr;
};

TEST_F(GestureTest, FourFingersDoNothingAndTheFifthGoingDownToggles) {
    auto* tool = MakeTool();
    EXPECT_EQ(tool->Console(), console);
    for (int finger = 0; finger < 4; ++finger) FingerDown(finger);
    EXPECT_FALSE(console->IsActive());
    // The toggle comes with the fifth finger; with four down the console stayed closed.
    FingerDown(4);
    EXPECT_TRUE(console->IsActive());
    app.RunFrame(1.0 / 60);  // held fingers are no new gesture
    EXPECT_TRUE(console->IsActive());

    // The fingers are lifted and a frame is run, so that the next touches count as newly down and
    // not as held.
    for (int finger = 0; finger < 5; ++finger) pointer->FeedTouchUp(finger, {0, 0});
    app.RunFrame(1.0 / 60);
    // Five fingers landing in one frame are the gesture too.
    for (int finger = 0; finger < 5; ++finger) pointer->FeedTouchDown(finger, {50, 50});
    app.RunFrame(1.0 / 60);
    // The second gesture closes the console, so the gesture toggles and does not just open.
    EXPECT_FALSE(console->IsActive());
}

TEST_F(GestureTest, TheConsoleKeyStandsForTheGesture) {
    MakeTool();
    keys->PressConsoleKey();
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(console->IsActive());
    // Each press is good for one toggle; no release has to be fed in between.
    keys->PressConsoleKey();
    app.RunFrame(1.0 / 60);
    EXPECT_FALSE(console->IsActive());
}

TEST_F(GestureTest, TheConsoleIsReadOnlyUnlessTheDeviceIsListed) {
    MakeTool();
    EXPECT_TRUE(console->IsReadOnly());
    store->SetString("DebugDevices", Platform::Device::UniqueIdentifier(*store));
    // A new tool is made after the list has changed, and the check below looks at the console that
    // came with it.
    MakeTool();
    EXPECT_FALSE(console->IsReadOnly());
}

}  // namespace
