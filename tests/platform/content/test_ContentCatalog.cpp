/*
 * Checks how the content catalog turns keys and labels into locations. Most tests load the catalog
 * of the fixture folder and compare the internal ids it returns, in order. Explicit entries,
 * GUIDs, files found under the root and generated "gen:" keys all go through the same lookup. The
 * last test feeds small JSON texts straight to the parser and checks the error messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentTestSupport.h"
#include "platform/content/ContentCatalog.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"

namespace Platform {
namespace {

using Testing::FixtureRoot;

// Reduces locations to their ids but keeps order and duplicates, so comparing with a list also
// checks the order.
std::vector<std::string> Ids(const std::vector<ContentLocation>& locations) {
    std::vector<std::string> out;
    for (const auto& l : locations) out.push_back(l.internalId);
    return out;
}

class ContentCatalogTest : public ::testing::Test {
protected:
    void SetUp() override { catalog = ContentCatalog::Load(FixtureRoot()); }
    std::shared_ptr<const ContentCatalog> catalog;
};

TEST_F(ContentCatalogTest, ResolvesExplicitGuidAndImplicitKeys) {
    struct Case {
        std::string key;
        std::vector<std::string> files;
    };
    // An empty file list means the key is well formed but unknown: Locate returns nothing and does
    // not throw. "Dup" shows that one key may give several locations, and the Level2 rows that a
    // file answers with and without its extension.
    const Case cases[] = {
        {"Hero", {"Art/hero_v2.png"}},
        {"6f1c2d3e-0a1b-4c5d-8e9f-0123456789ab", {"Art/hero_v2.png"}},
        // The explicit entry hides the implicit file of the same key.
        {"Levels/Level1", {"Levels/Level1_final.json"}},
        {"Levels/Level2", {"Levels/Level2.json"}},
        {"Levels/Level2.json", {"Levels/Level2.json"}},
        {"Resources/GameConfigs/ZQXConfig", {"Resources/GameConfigs/ZQXConfig.json"}},
        {"Dup", {"Art/hero_v2.png", "Levels/Level2.json"}},
        {"Sounds/Click", {"gen:sound/tone?hz=880&len=0.05"}},
        {"gen:sprite/circle?size=8", {"gen:sprite/circle?size=8"}},
        {"Missing/Thing", {}},
        {".hidden/skip", {}},
        {"catalog", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Ids(catalog->Locate(c.key)), c.files);
    }
    EXPECT_EQ(catalog->FileOf(*catalog->Find("Hero")), FixtureRoot() / "Art/hero_v2.png");
}

TEST_F(ContentCatalogTest, RefusesMalformedKeys) {
    // Unlike an unknown key, a malformed one throws, from Locate and Find alike.
    EXPECT_THROW(catalog->Locate("../outside"), InvalidKeyError);
    EXPECT_THROW(catalog->Find("/etc/passwd"), InvalidKeyError);
}

TEST_F(ContentCatalogTest, GroupsLocationsByLabelInCatalogOrder) {
    EXPECT_EQ(Ids(catalog->LocationsForLabel("levels")),
              (std::vector<std::string>{"Levels/Level1_final.json", "Levels/Level2.json"}));
    EXPECT_EQ(Ids(catalog->LocationsForLabel("ui")),
              (std::vector<std::string>{"gen:sound/tone?hz=880&len=0.05", "Sprites/button.png"}));
    // Keys come back as written in the catalog, not as the files they resolve to: Levels/Level1
    // here is Levels/Level1_final.json above. The label's unknown key Levels/Missing is left out
    // of both lists.
    EXPECT_EQ(catalog->KeysForLabel("levels"),
              (std::vector<std::string>{"Levels/Level1", "Levels/Level2"}));
    EXPECT_TRUE(catalog->LocationsForLabel("nothing").empty());
}

TEST(ContentCatalogFileTest, UnknownLabelKeyIsAWarningNotAFailure) {
    // The warning is written while loading, so the capture must start first. That is why this test
    // loads its own catalog instead of using the fixture's.
    ConsoleCapture capture;
    auto catalog = ContentCatalog::Load(FixtureRoot());
    EXPECT_TRUE(capture.Contains("label 'levels' names the unknown key 'Levels/Missing'"));
}

TEST(ContentCatalogFileTest, BadEntriesFailNamingTheEntry) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Entries are counted from 0, so in the second case the bad second entry is reported as entry
    // 1.
    const Case cases[] = {
        {R"({"entries": [{"key": "A"}]})", "entry 0 needs 'key' and 'file'"},
        {R"({"entries": [{"key": "A", "file": "x"}, {"key": 3, "file": "y"}]})",
         "entry 1 field 'key' must be a string"},
        {R"({"entries": [{"key": "A", "file": "../../etc/passwd"}]})", "'..' is not allowed"},
        {R"({"entries": [{"key": "/abs", "file": "x"}]})", "absolute"},
        {R"({"entries": [{"key": "A", "file": "x", "labels": "one"}]})", "'labels' must be a list"},
        {R"({"labels": {"l": "A"}})", "label 'l' must list keys"},
        {R"([])", "expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // Every text is valid JSON, so parse succeeds and the FormatError comes from FromJson.
            // The file name is passed in because the messages must quote it.
            ContentCatalog::FromJson(nlohmann::ordered_json::parse(c.json), FixtureRoot(), false,
                                     "test-catalog.json");
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("test-catalog.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace Platform
