// The feature layer's small services on a booted framework: the toast, the flying reward on the
// virtual clock, haptics behind the vibration setting and preloading from the preload table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "features/Vesperin/Scripts/Blueprints/FeatureBlueprints.h"
#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingControllers.h"
#include "features/Vesperin/Scripts/Models/FeatureSettingData.h"
#include "features/Vesperin/Scripts/Services/FeatureFlyingAnimationController.h"
#include "features/Vesperin/Scripts/Services/FeatureToastController.h"
#include "features/Vesperin/Scripts/Services/Preload/FeaturePreLoadServices.h"
#include "features/Vesperin/Scripts/Services/Vibration/FeatureVibrateServices.h"
#include "features/Vesperin/Scripts/Signals/FeatureSignals.h"
#include "framework/Scripts/AssetLibrary/GameAssets.h"
#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/IScreenManager.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/RootUICanvas.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolManager.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"
#include "platform/device/Haptics.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace Vesperin::Scripts;
using Services::FeatureFlyingAnimationController;
using Services::FeatureToastController;
using Services::ToastPosition;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::IScreenManager;
using Tovarin::Scripts::UIModule::ScreenFlow::Managers::RootUICanvas;

// Appends the feature class list to the framework's own options. The list is part of the options
// because the host is constructed from them, and components such as FeatureToastController are
// added to objects later.
Platform::EngineHostOptions Options() {
    auto options = Tovarin::Scripts::FrameworkHostOptions();
    options.classLists.push_back(RegisterFeatureClasses);
    return options;
}

// Each test gets its own started host, a canvas with an overlay child, and a flying controller
// built on the screen manager and asset library resolved from that host. The constructor does this
// work, so a test body can use all of it at once and only adds the objects it needs.
class FeatureServicesTest : public ::testing::Test {
protected:
    FeatureServicesTest() : host(Options()) {
        // The binding is handed over before Start, and the container is resolved from only after
        // it.
        host.Project().AddInstaller([](Platform::DiContainer& c) {
            c.Bind<Tovarin::Scripts::Models::SoundSetting>().AsCached();
        });
        host.Start();
        canvasObject = Platform::GameObject::Create("Canvas");
        canvasObject->AddComponent<Platform::RectTransform>();
        canvasObject->AddComponent<Platform::Canvas>();
        auto* overlayObject = Platform::GameObject::Create("Overlay", canvasObject->GetTransform());
        overlayObject->AddComponent<Platform::RectTransform>();
        overlay = overlayObject->GetTransform();
        auto* root = canvasObject->AddComponent<RootUICanvas>();
        // The overlay is assigned before the screen manager receives the root canvas, so the
        // manager never sees a root without it. Flying items are later looked for under this same
        // transform.
        root->rootUIOverlayTransform = overlay;
        screens = host.Container().Resolve<IScreenManager>();
        screens->SetRootUICanvas(root);
        assets = host.Container().Resolve<Tovarin::Scripts::AssetLibrary::IGameAssets>();
        flying = std::make_shared<FeatureFlyingAnimationController>(screens, assets);
    }
    // The random source is static and outlives the fixture. Clearing it here also covers a test
    // that a failed ASSERT ends early, so fixed draws cannot leak into the next test.
    ~FeatureServicesTest() override { Platform::Random::SetSource(nullptr); }

    // Makes a child of the canvas and places it by x and y; the z of the position is ignored. Each
    // call also steps one frame, so two calls move the clock by two frames before a test starts
    // measuring.
    Platform::RectTransform* Rect(const char* name, Platform::Vector3 at, Platform::Vector2 size) {
        auto* object = Platform::GameObject::Create(name, canvasObject->GetTransform());
        auto* rect = object->AddComponent<Platform::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition({at.x, at.y});
        host.RunFrames(1);  // the canvas takes the screen's size
        return rect;
    }
    // Items flying now: the active children of the overlay root.
    std::vector<Platform::GameObject*> Flying() const {
        // Collects the items in child order into a new vector. The name is matched as a prefix, so
        // a suffix does no harm, while other overlay children are left out. An inactive item stops
        // counting even if it is still parented here.
        std::vector<Platform::GameObject*> out;
        for (auto* child : overlay->Children())
            if (child->GetGameObject()->ActiveSelf() &&
                child->GetGameObject()->Name().find("FeatureFlyingAnimationItem") == 0)
                out.push_back(child->GetGameObject());
        return out;
    }
    // Content loads end on a worker: frames are stepped, yielding, until the task is done.
    void RunUntil(const std::function<bool()>& done) {
        // The condition is checked before each frame, so nothing is stepped when it already holds.
        // After 100000 frames the loop gives up silently, so a caller has to check the result
        // itself; a load that never ends then shows as a failed expectation and not as a hang.
        for (int i = 0; i < 100000 && !done(); ++i) {
            host.RunFrames(1);
            std::this_thread::yield();
        }
    }
    // Unscaled time keeps measured intervals independent of the time scale that the toast test
    // sets to zero.
    double Now() { return host.App().UnscaledTime(); }

    // The host is declared first and so destroyed last: the controller, the asset library and the
    // screen manager give up their references while it still exists.
    Platform::EngineHost host;
    Platform::GameObject* canvasObject = nullptr;
    Platform::Transform* overlay = nullptr;
    std::shared_ptr<IScreenManager> screens;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> assets;
    std::shared_ptr<FeatureFlyingAnimationController> flying;
};

// --- toast -----------------------------------------------------------------------------------

TEST_F(FeatureServicesTest, ASecondToastReplacesTheFirstFromItsOwnOffsetOnUnscaledTime) {
    // Top and Bottom are the two anchors the toast can be parented to, and the toast object itself
    // starts inactive, so it is ShowToast that has to switch it on.
    auto* root = Platform::GameObject::Create("Toasts", canvasObject->GetTransform());
    auto* toast = root->AddComponent<FeatureToastController>();
    auto* top = Platform::GameObject::Create("Top", root->GetTransform());
    auto* bottom = Platform::GameObject::Create("Bottom", root->GetTransform());
    auto* toastObject = Platform::GameObject::Create("Toast", root->GetTransform());
    auto* label = toastObject->AddComponent<Platform::Text>();
    toastObject->SetActive(false);
    toast->topObj = top;
    toast->bottomObj = bottom;
    toast->toastObj = toastObject;
    toast->txtToast = label;

    host.App().SetTimeScale(0);  // the toast does not care
    toast->ShowToast("first", 0, 0, ToastPosition::Bottom);
    // Thirty frames are half a second here, which makes a frame 1/60 s. The first toast is still
    // floating when the second one is shown.
    host.RunFrames(30);
    const float firstY = toastObject->GetTransform()->LocalPosition().y;
    EXPECT_GT(firstY, 20.0f) << "half a second into the float";

    toast->ShowToast("second", 5, -40, ToastPosition::Top);
    // No frame has run since the second call, so text, parent and offset must all be set inside
    // ShowToast itself and not by the first animation step.
    EXPECT_EQ(label->GetText(), "second");
    EXPECT_EQ(toastObject->GetTransform()->Parent(), top->GetTransform());
    EXPECT_FLOAT_EQ(toastObject->GetTransform()->LocalPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(toastObject->GetTransform()->LocalPosition().y, -40.0f);
    host.RunFrames(1);
    // One frame may lift the toast by less than 10 units from -40. Had it continued from the first
    // toast's height, which was above 20, it would fail the upper bound.
    const float y = toastObject->GetTransform()->LocalPosition().y;
    EXPECT_GT(y, -40.0f);
    EXPECT_LT(y, -30.0f) << "the second starts again from its offset, not where the first was";
    // This makes 46 frames since the second toast, and 66 after the next step, so a toast lasts
    // somewhere between the two. The first began 30 frames earlier and would have ended between
    // frames 16 and 36 of the second, which is before this check; an end callback left running
    // would have hidden the object by now.
    host.RunFrames(45);
    EXPECT_TRUE(toastObject->ActiveSelf()) << "the first one's end does not hide the second";
    host.RunFrames(20);
    EXPECT_FALSE(toastObject->ActiveSelf());
    // The float ends at a fixed height of 100. If the end were relative to the starting offset of
    // -40, it would be 60.
    EXPECT_FLOAT_EQ(toastObject->GetTransform()->LocalPosition().y, 100.0f);
}

// --- flying reward ---------------------------------------------------------------------------

struct FixedDraws : Platform::Random::ISource {
    // Selects which end of the integer range is drawn; the float draw does not look at it.
    bool highest = false;
    // The upper bound is exclusive: a draw from 5 to 10 gives 5 or, with highest set, 9. An empty
    // range returns the minimum first, so 3 to 3 gives 3 and not 2.
    int Range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        return highest ? maxExclusive - 1 : minInclusive;
    }
    // The midpoint makes scattered positions predictable; a range of -100 to 100 gives 0.
    float Range(float minInclusive, float maxInclusive) override {
        return (minInclusive + maxInclusive) / 2;
    }
};

// Fixed draws pin both ends of the count exactly, then a seeded run of the real generator checks
// that nothing falls outside them.
TEST_F(FeatureServicesTest, TheCountIsDrawnFromMinToBelowMax) {
    auto* start = Rect("Start", {0, 0, 0}, {200, 100});
    auto* target = Rect("Target", {300, 400, 0}, {50, 50});
    auto draws = std::make_shared<FixedDraws>();
    Platform::Random::SetSource(draws);
    struct Case {
        int min, max;
        bool highest;
        size_t expected;
    };
    for (const Case& c : {Case{5, 10, false, 5}, Case{5, 10, true, 9}, Case{3, 3, true, 3}}) {
        draws->highest = c.highest;
        auto task = flying->PlayAnimation(start, c.min, c.max, 0.3f, target, "", 0.2f);
        // Completion is part of the condition so that a task that fails before spawning ends the
        // wait at once, and the count check below reports it.
        RunUntil([&] { return !Flying().empty() || task.IsCompleted(); });
        EXPECT_EQ(Flying().size(), c.expected) << c.min << ".." << c.max;
        // The task completes when the first item lands, so the overlay must be empty as well.
        // Otherwise late items of this case would be counted in the next one.
        RunUntil([&] { return task.IsCompleted() && Flying().empty(); });
        EXPECT_TRUE(task.IsCompletedSuccessfully());
    }

    // A null source brings back the built-in generator, and the fixed seed makes the twelve counts
    // repeat from run to run.
    Platform::Random::SetSource(nullptr);
    Platform::Random::InitState(7);
    std::set<size_t> seen;
    for (int run = 0; run < 12; ++run) {
        auto task = flying->PlayAnimation(start, 5, 10, 0.1f, target, "", 0.2f);
        RunUntil([&] { return !Flying().empty() || task.IsCompleted(); });
        seen.insert(Flying().size());
        RunUntil([&] { return task.IsCompleted() && Flying().empty(); });
    }
    // The set is ordered, so its first and last elements are the smallest and largest counts seen.
    // Only the bounds are checked; twelve draws need not reach both ends.
    EXPECT_GE(*seen.begin(), 5u);
    EXPECT_LE(*seen.rbegin(), 9u);
}

TEST_F(FeatureServicesTest, ItemsLeaveOneAfterAnotherAndGoBackToThePoolOnArrival) {
    auto* start = Rect("Start", {-100, -200, 0}, {200, 100});
    auto* target = Rect("Target", {150, 380, 0}, {50, 50});
    auto draws = std::make_shared<FixedDraws>();
    Platform::Random::SetSource(draws);
    const float timeAnim = 0.4f;
    // Equal minimum and maximum give exactly four items whatever the source draws.
    auto task = flying->PlayAnimation(start, 4, 4, timeAnim, target, "", 0.2f);
    RunUntil([&] { return !Flying().empty(); });
    ASSERT_EQ(Flying().size(), 4u);
    // The zero point for all timings below is the first frame on which the items are visible, so
    // the time spent loading does not count.
    const double spawned = Now();
    const auto from = start->GetTransform()->Position();
    const auto to = target->GetTransform()->Position();
    for (auto* item : Flying()) {
        const auto p = item->GetTransform()->Position();
        // The x tolerance is half the 200-unit width plus 10. For y it is half the 100-unit height
        // plus 10, and a fifth of the start's own y for the punch.
        EXPECT_NEAR(p.x, from.x, 110) << "over the start rectangle, punched";
        EXPECT_NEAR(p.y, from.y, 60 + 0.2 * std::abs(from.y));
    }

    // Arrival times, item by item, in steps of 5 ms.
    std::map<Platform::GameObject*, double> arrived;
    // A negative value means the task has not been seen to complete; the first frame on which it
    // has is kept.
    double taskDone = -1;
    // The list is copied once because Flying() drops an item as soon as it arrives, and arrivals
    // are what the loop looks for.
    const auto items = Flying();
    // The cap is 400 frames of 5 ms, or 2 s. The last item is due at 0.25 + 4 x 0.08 + 0.4 = 0.97
    // s, so a run that hits the cap has lost an item.
    for (int i = 0; i < 400 && arrived.size() < items.size(); ++i) {
        host.App().RunFrame(0.005);
        if (taskDone < 0 && task.IsCompleted()) taskDone = Now();
        for (auto* item : items)
            if (!item->ActiveSelf() && !arrived.count(item)) {
                // Going inactive counts as arrival. Each item is recorded once, on that very
                // frame, while its position still shows where the flight ended.
                arrived[item] = Now();
                EXPECT_NEAR(item->GetTransform()->Position().x, to.x, 1);
                EXPECT_NEAR(item->GetTransform()->Position().y, to.y, 1);
            }
    }
    ASSERT_EQ(arrived.size(), 4u);
    std::vector<double> times;
    for (const auto& [item, at] : arrived) times.push_back(at - spawned);
    // The map is ordered by pointer, which says nothing about the order of departure, so the times
    // are sorted before they are compared by index.
    std::sort(times.begin(), times.end());
    // Punch wait 0.25 s, then item i leaves (i + 1) x 0.08 s later and flies timeAnim. Each
    // chained wait may end one 5 ms frame late.
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], 0.25 + 0.08 * static_cast<double>(i + 1) + timeAnim,
                    0.005 * static_cast<double>(i + 4))
            << i;
    // The gap between two neighbours may differ from 0.08 s by two 5 ms frames and 1 ms of
    // rounding.
    EXPECT_LT(times[1] - times[0], 0.08 + 0.011);
    EXPECT_GT(times[1] - times[0], 0.08 - 0.011);
    // The first landing is due at 0.25 + 0.08 + 0.4 = 0.73 s.
    EXPECT_NEAR(taskDone - spawned, 0.25 + 0.08 + timeAnim, 0.02)
        << "the task ends as the first item lands, before the others";
    auto* pool = Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    // An inactive object alone does not prove recycling, so the pool itself is asked.
    for (auto* item : items) EXPECT_FALSE(pool->IsSpawned(item)) << "recycled";
}

// A missing end point is a quiet, successful no-op, while an item key that cannot be loaded makes
// the task end without success. Neither may leave an object behind.
TEST_F(FeatureServicesTest, NoEndOrABadItemKeySpawnsNothing) {
    auto* start = Rect("Start", {0, 0, 0}, {200, 100});
    // No target and no flying-animation view on the canvas: done at once.
    auto none = flying->PlayAnimation(start, 5, 10, 0.3f, nullptr, "", 0.2f);
    // No frame is stepped before this check, so the task has to be complete when PlayAnimation
    // returns.
    EXPECT_TRUE(none.IsCompletedSuccessfully());
    auto noStart = flying->PlayAnimation(nullptr, 5, 10, 0.3f, start, "", 0.2f);
    EXPECT_TRUE(noStart.IsCompletedSuccessfully());

    auto bad = flying->PlayAnimation(start, 5, 10, 0.3f, start, "Views/NoSuchItem", 0.2f);
    RunUntil([&] { return bad.IsCompleted(); });
    ASSERT_TRUE(bad.IsCompleted());
    EXPECT_FALSE(bad.IsCompletedSuccessfully());
    // A few more frames give a late spawn or a deferred destroy time to show before the overlay is
    // checked.
    host.RunFrames(3);
    EXPECT_TRUE(Flying().empty());
    EXPECT_TRUE(overlay->Children().empty()) << "not even the temporary collider";
}

// --- haptics ---------------------------------------------------------------------------------

TEST_F(FeatureServicesTest, HapticsPlayOnlyWhileVibrationIsOn) {
    // The settings are built by hand and not taken from the container, so the test holds the very
    // object that it later toggles.
    auto data = std::make_shared<Models::FeatureUserSettingData>();
    auto settings = std::make_shared<Models::FeatureUserSettingDataControllerData>(
        data, std::make_shared<Tovarin::Scripts::Models::SoundSetting>());
    auto* device = host.App().Services().Get<Platform::Haptics>();
    Services::FeatureVibrateServices haptics(settings);
    // The flag is false, yet the calls below still reach the device: it does not gate playback,
    // only the vibration setting does.
    EXPECT_FALSE(haptics.hapticsSupported);

    using P = Services::IFeatureVibrationPresetType;
    haptics.PlayPresetType(P::LightImpact);
    haptics.PlayEmphasis(0.5f, 0.7f);
    haptics.PlayConstant(0.2f, 0.3f, 1.5f);
    // Nothing has switched vibration on, so the three recorded calls also show that fresh setting
    // data has it on.
    ASSERT_EQ(device->Calls().size(), 3u);
    EXPECT_EQ(device->Calls()[0].kind, "preset");
    EXPECT_EQ(device->Calls()[0].preset, 4);
    EXPECT_EQ(device->Calls()[1].kind, "emphasis");
    EXPECT_FLOAT_EQ(device->Calls()[2].duration, 1.5f);
    try {
        // A cast can carry a value that names no preset. While vibration is on such a value
        // throws, and the message has to name the parameter.
        haptics.PlayPresetType(static_cast<P>(9));
        ADD_FAILURE() << "9 is not a preset";
    } catch (const Platform::OutOfRangeError& e) {
        EXPECT_NE(std::string(e.what()).find("vibrationPresetType"), std::string::npos);
    }
    EXPECT_THROW(haptics.PlayPresetType(static_cast<P>(-2)), Platform::OutOfRangeError);
    // Still three calls, so a bad preset is rejected before anything is sent to the device.
    EXPECT_EQ(device->Calls().size(), 3u);

    // The method takes no value and flips the setting, which here turns the default on into off.
    settings->SetVibrationOnOff();
    device->ClearCalls();
    haptics.PlayPresetType(P::HeavyImpact);
    // The same kind of bad value does not throw now: the setting is checked before the preset's
    // range.
    haptics.PlayPresetType(static_cast<P>(42));
    haptics.PlayEmphasis(1, 1);
    haptics.PlayConstant(1, 1, 1);
    EXPECT_TRUE(device->Calls().empty());
}

// --- preloading ------------------------------------------------------------------------------

class RecordingAssets : public Tovarin::Scripts::AssetLibrary::GameAssets {
public:
    // Notes the request as scene, type and key joined by colons, and returns an empty handle. No
    // content is read, so the preload test needs no files behind its keys.
    Tovarin::Scripts::AssetLibrary::AssetHandle<> LoadAssetOfTypeAsync(
        const std::string& key, const Tovarin::Scripts::AssetLibrary::AssetType& type, bool,
        const std::string& targetScene) override {
        calls.push_back(targetScene + ":" + type.name + ":" + key);
        return {};
    }
    // Kept in call order, because the tests compare the order of loading too.
    std::vector<std::string> calls;
};

TEST_F(FeatureServicesTest, PreloadingFollowsTheFirstMatchingRecordOfEachPhase) {
    auto table = std::make_shared<Blueprints::FeaturePreloadBlueprint>();
    // Rows are matched in table order. The quoted cell holds a comma-separated list and becomes
    // two keys, and empty cells become no request.
    table->Deserialize(
        "Id,SourceScene,IsManuallyLoadOnly,IsStartLoad,TargetScene,ListGameObject,ListTextures,"
        "ListSprite,ListScriptableObject,ListTextAssets,ListAudioClips\n"
        "start,0.LoadingScene,false,true,1.MainScene,\"Views/A,Views/B\",Tex/T,Spr/S,Data/D,"
        "Text/X,Snd/Y\n"
        "start_again,0.LoadingScene,false,true,1.MainScene,Views/Ignored,,,,,\n"
        "finish,0.LoadingScene,FALSE,TRUE ,1.MainScene,,,,,,\n"
        "finish_real,0.LoadingScene,false,false,1.MainScene,,,,,Text/Done,\n"
        "manual,1.MainScene,true,true,2.Gameplay,Views/Level,,,,,\n"
        "later,1.MainScene,false,true,2.Gameplay,Views/Level,,,,,\n");
    // A bus of its own keeps the host's services from hearing these signals. The signals are
    // declared before Initialize, which subscribes to them.
    auto bus = std::make_shared<Platform::SignalBus>();
    using namespace Tovarin::Scripts::UIModule::ScreenFlow::Signals;
    bus->DeclareSignal<StartLoadingNewSceneSignal>();
    bus->DeclareSignal<FinishLoadingNewSceneSignal>();
    bus->DeclareSignal<Signals::FeatureManuallyPreloadSignal>();
    auto recorder = std::make_shared<RecordingAssets>();
    Services::FeaturePreLoadServices preload(bus, recorder, table);
    preload.Initialize();

    // Both "start" and "start_again" fit this scene pair and phase, but only the first is used, so
    // Views/Ignored is not requested. Requests follow the table's columns, and the scriptable
    // object list is loaded as Json.
    bus->Fire(StartLoadingNewSceneSignal{{"0.LoadingScene"}, {"1.MainScene"}, "0.LoadingScene"});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{
                                   "1.MainScene:GameObject:Views/A",
                                   "1.MainScene:GameObject:Views/B", "1.MainScene:Texture2D:Tex/T",
                                   "1.MainScene:Sprite:Spr/S", "1.MainScene:Json:Data/D",
                                   "1.MainScene:TextAsset:Text/X", "1.MainScene:AudioClip:Snd/Y"}));

    // The finish phase: "TRUE " is a start record, so the first finish record is the real one.
    recorder->calls.clear();
    bus->Fire(FinishLoadingNewSceneSignal{{"0.LoadingScene"}, {"1.MainScene"}, "1.MainScene"});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"1.MainScene:TextAsset:Text/Done"}));

    // A first match that is manual-only hides the later one; an unknown pair and an all-empty
    // record make no call either.
    recorder->calls.clear();
    // For this pair "manual" comes before "later" and ends the search although it requests
    // nothing. The next signal reverses the scenes, and no row has that pair.
    bus->Fire(StartLoadingNewSceneSignal{{"1.MainScene"}, {"2.Gameplay"}, "1.MainScene"});
    bus->Fire(StartLoadingNewSceneSignal{{"2.Gameplay"}, {"1.MainScene"}, "2.Gameplay"});
    auto empty = std::make_shared<Blueprints::FeaturePreloadBlueprint>();
    empty->Deserialize(
        "Id,SourceScene,IsManuallyLoadOnly,IsStartLoad,TargetScene,ListGameObject,ListTextures,"
        "ListSprite,ListScriptableObject,ListTextAssets,ListAudioClips\n"
        "empty,A,false,true,B,,,,,,\n");
    // This second service is not initialized, so it hears no signals and adds nothing to the
    // shared recorder; the check calls it directly.
    Services::FeaturePreLoadServices emptyPreload(bus, recorder, empty);
    emptyPreload.CheckToPreload("A", "B", true);
    EXPECT_TRUE(recorder->calls.empty());

    // By hand: the signal's own lists, without the table.
    Signals::FeatureManuallyPreloadSignal manual;
    manual.TargetScene = "2.Gameplay";
    // The lists are filled audio first, yet the game object is expected first: the order comes
    // from the service and not from the sender.
    manual.ListAudioClips = {"Snd/Z"};
    manual.ListGameObject = {"Views/G"};
    bus->Fire(manual);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"2.Gameplay:GameObject:Views/G",
                                                         "2.Gameplay:AudioClip:Snd/Z"}));
    // Dispose must end the subscription; a handler still attached would raise the count from 2 to
    // 4.
    preload.Dispose();
    bus->Fire(manual);
    EXPECT_EQ(recorder->calls.size(), 2u);
}

}  // namespace
