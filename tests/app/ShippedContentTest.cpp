// The shipped configuration asset reads with every program class registered.
#include <gtest/gtest.h>

#include "app/ProgramSetup.h"
#include "framework/Scripts/Models/ZQXConfig.h"
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintConfig.h"
#include "platform/host/EngineHost.h"

// Loads the configuration asset on a test host and checks the settings the tables depend on; the
// classes are registered first because the asset is read with them.
TEST(ShippedContent, ConfigurationAssetHasTheTableSettings) {
    Platform::EngineHost host(Platform::EngineHost::ForTests());
    RagdollPuzzle::RegisterProgramClasses();
    auto config = Models::ZQXConfig::LoadResource();
    ASSERT_NE(config, nullptr);
    // Only the lengths are compared, so another key of the same size would pass.
    EXPECT_EQ(config->APIKey().size(), 14u);
    EXPECT_EQ(config->GameId().size(), 36u);
    auto tables = config->GetGameConfig<Quellspan::BlueprintControlFlow::BlueprintConfig>();
    ASSERT_NE(tables, nullptr);
    EXPECT_TRUE(tables->IsResourceMode());
    EXPECT_EQ(tables->ResourceBlueprintPath(), "BlueprintData/");
}
