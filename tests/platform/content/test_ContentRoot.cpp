/*
 * Tests where content may be read from and how resources are loaded from there. Keys are first
 * checked as text, then resolved under the root, and links that lead out of it are refused. The
 * root is process-wide: it comes from RP_CONTENT_DIR or is found from the program's folder, and
 * tests that change it put the default back. Resource loads return an empty optional for a missing
 * file but throw on a refused path or malformed JSON.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ContentTestSupport.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/Resources.h"

namespace Platform {
namespace {

using Testing::FixtureRoot;
using Testing::ScopedContentRoot;

TEST(ContentRootTest, RefusesKeysThatCouldLeaveTheRoot) {
    struct Case {
        std::string key;
        std::string reason;
    };
    // Backslashes and drive letters count as path syntax on every platform, so the same keys are
    // refused everywhere. "Levels/.." is refused although it would only lead to the root itself.
    // The last key needs its explicit length of 10, or the string would end at the NUL and become
    // the harmless "Levels/a".
    const Case cases[] = {
        {"", "empty"},
        {"/etc/passwd", "absolute"},
        {"\\Windows\\win.ini", "absolute"},
        {"C:/Windows/win.ini", "absolute"},
        {"..", "'..'"},
        {"../secrets.json", "'..'"},
        {"Levels/../../secrets", "'..'"},
        {"Levels\\..\\..\\secrets", "'..'"},
        {"Levels/..", "'..'"},
        {std::string("Levels/a\0b", 10), "NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            ContentRoot::Resolve(c.key);
            ADD_FAILURE() << "accepted";
        } catch (const InvalidKeyError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Content key '"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

TEST(ContentRootTest, ResolvesRelativeKeysUnderTheRoot) {
    ScopedContentRoot scope(FixtureRoot());
    EXPECT_EQ(ContentRoot::Resolve("Levels/Level2.json"), FixtureRoot() / "Levels/Level2.json");
    // Dots inside a name are not a parent step.
    EXPECT_EQ(ContentRoot::Resolve("a..b/c"), FixtureRoot() / "a..b/c");
    EXPECT_EQ(ContentRoot::ResourcesDir(), FixtureRoot() / "Resources");
}

TEST(ContentRootTest, RefusesALinkThatPointsOutsideTheRoot) {
    auto dir =
        std::filesystem::temp_directory_path() /
        ("rp_content_link_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an aborted earlier run may have left, as creating a link that already exists
    // would throw.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "root");
    std::filesystem::create_directories(dir / "outside");
    std::ofstream(dir / "outside" / "secret.txt") << "secret";
    // The key used below has no '..' and is relative, so it passes the text check. Only following
    // the link shows that it leaves the root.
    std::filesystem::create_directory_symlink(dir / "outside", dir / "root" / "escape");

    EXPECT_THROW(ContentRoot::Resolve("escape/secret.txt", dir / "root"), InvalidKeyError);
    std::filesystem::remove_all(dir);
}

TEST(ContentRootTest, DefaultIsFoundFromTheProgramsFolderNotTheCheckout) {
    // The build copies content/ to the top of its tree; this program sits below it.
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    const auto expected = std::filesystem::path(RP_BUILD_DIR) / "content";
    // Stops here if the build did not copy the content, so that a wrong root is not blamed for it.
    ASSERT_TRUE(std::filesystem::is_directory(expected / "Resources"));
    ContentRoot::ResetToDefault();
    EXPECT_EQ(ContentRoot::Get(), expected) << "program " << program;

    ::setenv("RP_CONTENT_DIR", FixtureRoot().c_str(), 1);
    ContentRoot::ResetToDefault();
    EXPECT_EQ(ContentRoot::Get(), FixtureRoot());
    ::unsetenv("RP_CONTENT_DIR");
    // The variable takes effect through a reset, so removing it needs one too. This also leaves
    // the default root for later tests.
    ContentRoot::ResetToDefault();
    EXPECT_EQ(ContentRoot::Get(), expected);
}

TEST(ResourcesTest, LoadsByPathWithoutExtension) {
    ScopedContentRoot scope(FixtureRoot());
    auto config = Resources::LoadJson("GameConfigs/ZQXConfig");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ((*config)["configVersion"], "1.0");
    // Field order of the file is kept.
    EXPECT_EQ(config->begin().key(), "configVersion");

    EXPECT_EQ(Resources::LoadText("Notes/hello"), "hello resources\n");
    // Tables are CSV; the byte-order mark is not part of the text.
    EXPECT_EQ(Resources::LoadText("BlueprintData/Level"), "Id,Name\n1,First\n");
    // The file exists, but only as text: LoadJson finds no JSON file of that name and returns
    // empty instead of trying to parse it.
    EXPECT_FALSE(Resources::LoadJson("Notes/hello").has_value());
    EXPECT_FALSE(Resources::LoadText("GameConfigs/Missing").has_value());
    EXPECT_TRUE(Resources::Exists("GameConfigs/ZQXConfig"));
}

TEST(ResourcesTest, MalformedJsonNamesTheFile) {
    ScopedContentRoot scope(FixtureRoot());
    try {
        // A file that exists but cannot be parsed throws, so it is not mistaken for a missing one.
        Resources::LoadJson("Broken");
        FAIL() << "parsed";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.json"), std::string::npos) << e.what();
    }
}

TEST(ResourcesTest, ANumberTooLargeForADoubleIsMalformedText) {
    // A double ends near 1.8e308. The JSON library reports such a number with a different
    // exception than a syntax error, and both must arrive as FormatError.
    EXPECT_THROW(ParseJsonText(R"({"components": 8e661})", "Prefabs/Saw.json"), FormatError);
}

TEST(ResourcesTest, RefusesPathsOutsideTheResourcesFolder) {
    ScopedContentRoot scope(FixtureRoot());
    // The limit is the Resources folder, not the content root: this path and ../Art/hero_v2.png
    // stay inside the root and are still refused.
    EXPECT_THROW(Resources::LoadText("../catalog"), InvalidKeyError);
    EXPECT_THROW(Resources::LoadJson("/etc/passwd"), InvalidKeyError);
    EXPECT_THROW(Resources::LoadBytes("../Art/hero_v2.png"), InvalidKeyError);
}

}  // namespace
}  // namespace Platform
