/*
 * Checks how a config asset indexes its polymorphic game configs by class and finds them again,
 * and that a fresh player model starts blank. The fixture constructor registers the test classes
 * first, because the JSON reader resolves an entry's "$type" through that registry. Data then runs
 * from JSON text or a content folder through the reader to OnEnable, which builds the index behind
 * HasGameConfig and GetGameConfig. The content root is shared state that some tests redirect, so
 * the fixture destructor puts it back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/Scripts/Models/PlayerData.h"
#include "framework/Scripts/Models/ZQXConfig.h"
#include "platform/content/ContentRoot.h"
#include "platform/core/Errors.h"
#include "platform/core/ObjectJson.h"
#include "tests/framework/foundation/FoundationFixture.h"

namespace {

namespace Game {
struct BaseConfig : Models::IGameConfig {
    int value = 0;
};
struct DerivedConfig : BaseConfig {};
struct OtherConfig : Models::IGameConfig {
    std::string name;
};
}  // namespace Game

class ZQXConfigTest : public FoundationTest::FoundationFixture {
protected:
    ZQXConfigTest() {
        // Both names given here work as "$type": the lookup test uses the full
        // "Game.Configs.DerivedConfig" next to the short "OtherConfig".
        Reg()
            .Add<Game::BaseConfig>("BaseConfig", "Game.Configs.BaseConfig")
            .Interface<Models::IGameConfig>()
            .Field("value", &Game::BaseConfig::value);
        // Base brings in the "value" field registered above, so "value": 7 in a DerivedConfig
        // entry is filled without a second Field call.
        Reg()
            .Add<Game::DerivedConfig>("DerivedConfig", "Game.Configs.DerivedConfig")
            .Base<Game::BaseConfig>();
        Reg()
            .Add<Game::OtherConfig>("OtherConfig", "Game.Configs.OtherConfig")
            .Interface<Models::IGameConfig>()
            .Field("name", &Game::OtherConfig::name);
    }
    ~ZQXConfigTest() override { Platform::ContentRoot::ResetToDefault(); }

    std::shared_ptr<Models::ZQXConfig> Read(const char* text) {
        // Parsing alone builds no index, so OnEnable has to follow before any lookup. The
        // duplicate test relies on this split: its parse succeeds and its OnEnable throws.
        auto config = Platform::ObjectJson().FromText<Models::ZQXConfig>(text, "test");
        config->OnEnable();
        return config;
    }
};

TEST_F(ZQXConfigTest, AssetWithNoEntriesLoads) {
    Platform::ContentRoot::Set(std::filesystem::path(RP_TEST_DATA_DIR) / "foundation" /
                               "no-entries");
    auto config = Models::ZQXConfig::LoadResource();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->APIKey().size(), 14u);
    EXPECT_EQ(config->GameId().size(), 36u);
    // HasGameConfig misses silently while GetGameConfig logs its miss, which is why two failed
    // lookups leave one console line.
    EXPECT_FALSE(config->HasGameConfig<Game::OtherConfig>());
    EXPECT_EQ(config->GetGameConfig<Game::OtherConfig>(), nullptr);
    // Short name only, at info level, straight to the engine console.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"L:Don't find any game config with type = OtherConfig"}));
}

TEST_F(ZQXConfigTest, LookupMatchesTheExactClassOnly) {
    auto config = Read(R"({"gameConfigs": [
        {"$type": "Game.Configs.DerivedConfig", "value": 7},
        {"$type": "OtherConfig", "name": "n"}]})");
    // The index key is the entry's own class, so a stored DerivedConfig does not answer for its
    // base.
    EXPECT_EQ(config->GetGameConfig<Game::BaseConfig>(), nullptr);
    auto derived = config->GetGameConfig<Game::DerivedConfig>();
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->value, 7);
    EXPECT_EQ(config->GetGameConfig<Game::OtherConfig>()->name, "n");
    EXPECT_TRUE(config->HasGameConfig(typeid(Game::DerivedConfig)));
    EXPECT_FALSE(config->HasGameConfig<Game::BaseConfig>());
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"L:Don't find any game config with type = BaseConfig"}));
}

TEST_F(ZQXConfigTest, DuplicateEntryStopsTheIndexAtTheSecond) {
    auto config = Platform::ObjectJson().FromText<Models::ZQXConfig>(
        R"({"gameConfigs": [{"$type": "OtherConfig"}, {"$type": "BaseConfig"},
                            {"$type": "OtherConfig"}, {"$type": "DerivedConfig"}]})",
        "test");
    // The third entry repeats OtherConfig. Entries one and two are indexed by then and stay
    // usable; entry four, DerivedConfig, is not reached.
    EXPECT_THROW(config->OnEnable(), Platform::DuplicateKeyError);
    EXPECT_TRUE(config->HasGameConfig<Game::OtherConfig>());
    EXPECT_TRUE(config->HasGameConfig<Game::BaseConfig>());
    EXPECT_FALSE(config->HasGameConfig<Game::DerivedConfig>());
}

TEST_F(ZQXConfigTest, AssetErrorsNameTheFile) {
    Platform::ContentRoot::Set(RP_TEST_DATA_DIR "/foundation/content");
    // A missing asset gives null, whereas an asset that is there but cannot be read throws.
    EXPECT_EQ(Models::ZQXConfig::LoadResource("GameConfigs/Missing"), nullptr);
    try {
        Models::ZQXConfig::LoadResource("GameConfigs/UnknownType");
        FAIL() << "an unknown $type was accepted";
    } catch (const Platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("GameConfigs/UnknownType.json"), std::string::npos)
            << e.what();
    }
}

TEST(PlayerDataTest, FreshPlayerDataIsEmpty) {
    Tovarin::Scripts::Models::PlayerState state;
    const auto& data = *state.GetPlayerData();
    EXPECT_EQ(data.Email, "");
    EXPECT_EQ(data.Name, "");
    EXPECT_EQ(data.Avatar, "");
    EXPECT_EQ(data.AvatarTexture, nullptr);
    // Both calls must give the same object, or a change made through one pointer would be lost to
    // the next caller.
    EXPECT_EQ(state.GetPlayerData(), state.GetPlayerData());
}

}  // namespace
