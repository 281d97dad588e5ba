/*
 * Runs feature components inside a booted engine host and checks their visible effect, then loads
 * the shipped settings asset. Each test creates its own host from the same options, so no objects
 * carry over. Components act when their object is activated or as frames are run, so the order of
 * those steps is part of each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "features/Vesperin/Scripts/Components/FeatureAutoRotate.h"
#include "features/Vesperin/Scripts/Components/FeatureGameVersion.h"
#include "features/Vesperin/Scripts/Configs/GameFeaturesSetting.h"
#include "features/Vesperin/Scripts/FeatureClasses.h"
#include "features/Vesperin/Scripts/LocalData/FeatureLocalDataInstaller.h"
#include "framework/Scripts/Installer/FrameworkSetup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/host/EngineHost.h"
#include "platform/ui/Text.h"

using namespace Vesperin::Scripts::Components;

namespace {

// The feature classes and local data installer are appended to the framework's own lists, which
// stay in place ahead of them.
Platform::EngineHostOptions Options() {
    Platform::EngineHostOptions options = Tovarin::Scripts::FrameworkHostOptions();
    options.classLists.push_back(Vesperin::Scripts::RegisterFeatureClasses);
    options.installers.push_back(Vesperin::Scripts::LocalData::FeatureLocalDataInstaller::Install);
    return options;
}

TEST(FeatureComponentsTest, TheVersionLabelShowsTheBuildInfoAndHidesItsObject) {
    Platform::EngineHost host(Options());
    host.RunFrames(1);
    auto* object = Platform::GameObject::Create("Version");
    // The object is inactive while it is put together so that BuildInfo is set before the
    // component wakes. Activating it writes the label and hides the object again within the same
    // call, as no frame runs before the checks.
    object->SetActive(false);
    auto* label = object->AddComponent<Platform::Text>();
    auto* version = object->AddComponent<FeatureGameVersion>();
    version->BuildInfo = "Build 7";
    object->SetActive(true);
    EXPECT_EQ(label->GetText(), "Build 7");
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_NE(FeatureGameVersion::DefaultBuildInfo().find("Build"), std::string::npos);
}

TEST(FeatureComponentsTest, AutoRotateTurnsFiftyDegreesASecondAboutZ) {
    Platform::EngineHost host(Options());
    host.RunFrames(1);
    auto* object = Platform::GameObject::Create("Spinner");
    object->AddComponent<FeatureAutoRotate>();
    // One frame lets the new component start before the first angle is read, so only the next 30
    // frames are measured: 50 degrees a second for 0.5 seconds is 25. The starting angle is still
    // small, so the difference does not cross 360. The tolerance absorbs the rounding of 30 small
    // steps.
    host.RunFrames(1);
    const float start = object->GetTransform()->LocalEulerAngles().z;
    host.RunFrames(30);  // half a second at 60 Hz
    EXPECT_NEAR(object->GetTransform()->LocalEulerAngles().z - start, 25.0f, 0.01f);
}

TEST(FeatureComponentsTest, TheShippedFeatureSettingsAssetLoads) {
    Platform::EngineHost host(Options());
    auto setting = Vesperin::Scripts::Configs::GameFeaturesSetting::LoadResource();
    // Asserted because the checks below dereference the setting.
    ASSERT_NE(setting, nullptr);
    EXPECT_FALSE(setting->enableIAP);
    EXPECT_TRUE(setting->autoRequestATT);
}

}  // namespace
