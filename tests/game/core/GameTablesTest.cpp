// The game's tables: the Level table's line layout, the sound, tuning and figure tables, and
// the shipped tables and level prefab read as the game reads them.
#include <gmock/gmock.h>

#include <fstream>
#include <set>
#include <sstream>

#include "GameFixture.h"
#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintAttributes.h"
#include "game/Scripts/Blueprints/GameTables.h"
#include "platform/content/ContentCatalog.h"
#include "platform/core/Json.h"

namespace GameTest {
namespace {

using ::testing::ElementsAre;
namespace B = Game::Scripts::Blueprints;
namespace QB = Quellspan::BlueprintReader;

// Starts from the RP_SOURCE_DIR macro, not from the working directory, so the shipped files are
// found wherever the test binary is started.
std::filesystem::path ShippedContent() {
    return std::filesystem::path(RP_SOURCE_DIR) / "content";
}

// Binary mode hands the parser the file's bytes with their line endings unchanged. A file that
// cannot be opened gives an empty string and no exception, so a wrong path shows up only in what
// the caller does with the text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
std::string ShippedTable(const std::string& name) {
    return ReadFile(ShippedContent() / "Resources" / "BlueprintData" / (name + ".csv"));
}

// Returns the keys in the map's own iteration order, so comparing them with ElementsAre pins the
// order of the rows as well as their presence.
template <class M>
std::vector<std::string> Keys(const M& map) {
    std::vector<std::string> keys;
    for (const auto& [key, row] : map) keys.push_back(key);
    return keys;
}

class GameTablesTest : public GameFixture {};

TEST_F(GameTablesTest, LinesFeedEverySubTableWhoseKeyCellIsFilled) {
    // Counting cells from 0, cell 5 is the delay, and the sub-table keys stand in cells 8
    // (starter), 12 (chained) and 16 (win), each followed by source id, behaviour key and value.
    LoadLevels(
        "1,i1,1,p1,\"a,b\",1.5,,,s1,Src,k1,v1,,,,,w1,W,kw,vw\n"
        ",,,,,2,,,,,,,c1,C,kc,vc,,,,\n"
        ",,,,,,,,,,,,,,,,,,,\n"
        ",,,,,x,,,s2,,k2,,c2,,kc2,,w2,,kw2,\n"
        "2,i2,5,p2,,,,,,,,,,,,,,,,\n");
    // Five lines give two records: a line whose first cell is empty continues the record above it,
    // and the all-blank third line neither ends record 1 nor adds to it.
    ASSERT_EQ(levels->size(), 2u);
    auto one = (*levels)["1"];
    EXPECT_EQ(one->Order, 1);
    EXPECT_THAT(one->ObjectLists, ElementsAre("a", "b"));
    // The record's own line fills the level's StartDelay and its starter row's.
    EXPECT_FLOAT_EQ(one->GetStartDelay(), 1.5f);
    // The row keeps the cell's raw text, hence the string comparison; the level's GetStartDelay
    // above gives a float.
    EXPECT_EQ(one->StarterBehaviourAction.Find("s1")->StartDelay, "1.5");
    // The second line has a delay of 2 but no starter key, so it makes no starter row. The fourth
    // has the delay "x" and still makes s2: the key cell alone decides, and a bad delay does not
    // stop the load.
    EXPECT_THAT(Keys(one->StarterBehaviourAction), ElementsAre("s1", "s2"));
    EXPECT_THAT(Keys(one->BehaviourAction), ElementsAre("c1", "c2"));
    EXPECT_THAT(Keys(one->WinBehaviourAction), ElementsAre("w1", "w2"));
    auto c1 = one->BehaviourAction.Find("c1");
    EXPECT_EQ(c1->DoBehaviourSourceId, "C");
    EXPECT_EQ(c1->DoBehaviourActionId, "kc");
    EXPECT_EQ(c1->DoBehaviourValue, "vc");
    EXPECT_EQ(one->WinBehaviourAction.Find("w1")->WinBehaviourSourceId, "W");
    EXPECT_EQ((*levels)["2"]->StarterBehaviourAction.size(), 0u);
    EXPECT_FLOAT_EQ((*levels)["2"]->GetStartDelay(), 0.0f);
    // Unlike std::map, the table's index operator throws for an unknown key and does not insert an
    // empty row.
    EXPECT_THROW((*levels)["3"], Platform::KeyNotFoundError);
}

// Spaces around the number and a leading sign are accepted, but the rest of the text must be a
// number as a whole: "1.5s" gives 0 and not 1.5. "nan" also gives 0, which matters because a NaN
// delay would compare false with any time.
TEST_F(GameTablesTest, DelayTextsThatAreNotNumbersReadAsZero) {
    for (auto [text, value] : std::vector<std::pair<std::string, float>>{{"0.25", 0.25f},
                                                                         {" 2 ", 2.0f},
                                                                         {"", 0},
                                                                         {"abc", 0},
                                                                         {"1.5s", 0},
                                                                         {"nan", 0},
                                                                         {"-1", -1.0f},
                                                                         {"+3", 3.0f}}) {
        EXPECT_FLOAT_EQ(B::ParseDelay(text), value) << text;
    }
}

TEST_F(GameTablesTest, AKeyGivenTwiceInOneSubTableFailsTheLoad) {
    // Both lines belong to record 1 and both put s1 in the starter key cell, so the second would
    // replace the first if the load did not throw.
    EXPECT_THROW(LoadLevels("1,i,1,p,,,,,s1,,k,,,,,,,,,\n,,,,,,,,s1,,k,,,,,,,,,\n"),
                 Platform::DuplicateKeyError);
}

TEST_F(GameTablesTest, ASoundRowPicksOneOfItsClips) {
    B::SoundBlueprint sounds;
    // The quotes make "a,b,c" one cell, which is then split into three clips. Id 99 has an empty
    // cell, so its row exists but holds no clip.
    sounds.Deserialize("Id,Value\n8,Sounds/Win\n10,\"a,b,c\"\n99,\n");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sounds["8"]->GetRandomSound(), "Sounds/Win");
    std::set<std::string> seen;
    // If each clip comes up one time in three, the chance that 200 draws miss one of them is about
    // 3 * (2/3)^200, far below one in a billion, so the random pick does not make this check
    // flaky.
    for (int i = 0; i < 200; ++i) seen.insert(sounds["10"]->GetRandomSound());
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    // The two failures stay apart: a row without clips is found and throws only when a clip is
    // asked for, while an unknown id already throws at the lookup.
    EXPECT_THROW(sounds["99"]->GetRandomSound(), Platform::InvalidOperationError);
    EXPECT_THROW(sounds["7"], Platform::KeyNotFoundError);
}

TEST_F(GameTablesTest, TheTablesCarryTheirFileNames) {
    auto& reg = Platform::Registry::Instance();
    for (auto [info, name] : std::vector<std::pair<const Platform::ClassInfo*, std::string>>{
             {&reg.Get<B::LevelBlueprint>(), "Level"},
             {&reg.Get<B::SoundBlueprint>(), "CommonSound"},
             {&reg.Get<B::MiscParamBlueprint>(), "MiscParam"},
             {&reg.Get<B::AgentBlueprint>(), "AgentBlueprint"}}) {
        const auto* attribute = info->GetMeta<QB::BlueprintReaderAttribute>();
        // An assertion and not an expectation, because the next two lines dereference the
        // attribute; the streamed name tells which table failed.
        ASSERT_NE(attribute, nullptr) << name;
        EXPECT_EQ(attribute->DataPath, name);
        EXPECT_FALSE(attribute->IsLoadFromResource);
    }
}

TEST_F(GameTablesTest, TheShippedTablesRead) {
    B::MiscParamBlueprint misc;
    misc.Deserialize(ShippedTable("MiscParam"));
    EXPECT_FLOAT_EQ(misc.TapThreshold, 0.2f);
    EXPECT_FLOAT_EQ(misc.TimeSceneTransitionIn, 0.3f);
    EXPECT_FLOAT_EQ(misc.TimeSceneTransitionOut, 0.25f);
    EXPECT_FLOAT_EQ(misc.RangeShowRate, 3.0f);
    // Only the sign is pinned here, so this amount can be tuned in the table without touching the
    // test, unlike the four exact values above.
    EXPECT_GT(misc.HeadScaleAmount, 0.0f);

    B::AgentBlueprint agent;
    agent.Deserialize(ShippedTable("AgentBlueprint"));
    EXPECT_FALSE(agent.SkeletonTextureExplode.empty());

    // Every sound id the game names has a row whose clips are in the content catalog.
    B::SoundBlueprint sounds;
    sounds.Deserialize(ShippedTable("CommonSound"));
    auto shippedCatalog = Platform::ContentCatalog::Load(ShippedContent());
    // This list is kept by hand: an id the game starts to use is checked only once it is added
    // here.
    for (const char* id : {"44", "8",  "10", "11", "13", "16", "17", "18", "19", "20", "22",
                           "23", "28", "30", "33", "35", "38", "39", "40", "42", "43", "53"}) {
        // Find answers null for a missing id where the index operator throws, so the failure can
        // name the id and the test stops before the row is dereferenced.
        auto row = sounds.Find(id);
        ASSERT_NE(row, nullptr) << id;
        // An empty clip list would make GetRandomSound throw when the sound is played, so having
        // the row is not enough.
        ASSERT_FALSE(row->Value.empty()) << id;
        for (const auto& clip : row->Value)
            EXPECT_TRUE(shippedCatalog->Contains(clip)) << id << " " << clip;
    }

    levels->Deserialize(ShippedTable("Level"));
    auto one = (*levels)["1"];
    EXPECT_EQ(one->Order, 1);
    EXPECT_EQ(one->LevelPrefab, "levels/level01");
    EXPECT_EQ(one->StarterBehaviourAction.size(), 7u);
    EXPECT_EQ(one->WinBehaviourAction.size(), 3u);
    EXPECT_EQ(one->StarterBehaviourAction.Find("s7")->StartDelay, "0.5");
    EXPECT_EQ(one->WinBehaviourAction.Find("w2")->WinBehaviourValue, "53,1,false");

    // Every non-empty source id of the level's rows names an object of its prefab.
    auto prefab = Platform::Json::parse(ReadFile(ShippedContent() / "levels" / "level01.json"));
    std::set<std::string> ids;
    // A std::function, because the lambda has to call itself for the children. Nodes without
    // "components" or "children" fall back to an empty array, which also ends the recursion at the
    // leaves.
    std::function<void(const Platform::Json&)> walk = [&](const Platform::Json& node) {
        for (const auto& c : node.value("components", Platform::Json::array()))
            if (c.value("type", "") == "MappingObjectFromBlueprint")
                ids.insert(c["fields"]["ObjectId"].get<std::string>());
        for (const auto& child : node.value("children", Platform::Json::array())) walk(child);
    };
    walk(prefab);
    for (const auto& [key, row] : one->StarterBehaviourAction) {
        // An empty source id is allowed and means the row has no source object, so there is
        // nothing to look up in the prefab.
        if (!row->StarterSourceId.empty()) {
            // An expectation and not an assertion, so one run lists every starter row whose source
            // is missing.
            EXPECT_TRUE(ids.count(row->StarterSourceId)) << key;
        }
    }
    for (const auto& [key, row] : one->WinBehaviourAction) {
        if (!row->WinBehaviourSourceId.empty()) {
            EXPECT_TRUE(ids.count(row->WinBehaviourSourceId)) << key;
        }
    }
}

}  // namespace
}  // namespace GameTest
