#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/net/Files.h"
#include "platform/net/Md5.h"
#include "platform/net/TextDecoding.h"
#include "platform/storage/UserDataFolder.h"
#include "tests/platform/storage/TempFolder.h"

using namespace Platform;

namespace {

TEST(Md5, KnownDigestsInBothCases) {
    struct Case {
        std::string bytes;
        const char* upper;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {std::string(1000000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        EXPECT_EQ(Md5::HexUpper(c.bytes), c.upper);
        std::string lower = c.upper;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(Md5::HexLower(c.bytes), lower);
        auto file = folder / "file.bin";
        Files::WriteAllBytes(file, c.bytes);  // larger than one read buffer for the last case
        EXPECT_EQ(Md5::FileHexUpper(file), c.upper);
    }
}

TEST(Md5, MissingOrUnreadableFileThrows) {
    TempFolder folder;
    EXPECT_THROW(Md5::OfFile(folder / "missing.zip"), IoError);
    EXPECT_THROW(Md5::OfFile(folder.Path()), IoError);  // a folder has no content to hash
}

TEST(Files, WriteReplacesWholeFileAndReadsBack) {
    TempFolder folder;
    auto file = folder / "a" / "b" / "data.json";
    EXPECT_FALSE(Files::Exists(file));
    Files::WriteAllText(file, "first, and longer than the second");
    Files::WriteAllText(file, "second");
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_FALSE(Files::Exists(folder / "a"));  // a folder is not a file
    EXPECT_EQ(Files::ReadAllText(file), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "a" / "b"), {}), 1);
    EXPECT_TRUE(Files::Delete(file));
    EXPECT_FALSE(Files::Delete(file));
    EXPECT_THROW(Files::ReadAllBytes(file), IoError);
}

TEST(Files, FailedWriteLeavesTheOldFile) {
    TempFolder folder;
    auto file = folder / "kept.txt";
    Files::WriteAllText(file, "old");
    // The target's name is taken by a folder that holds something, so the rename fails.
    auto blocked = folder / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_THROW(Files::WriteAllText(blocked, "new"), IoError);
    EXPECT_EQ(Files::ReadAllText(file), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST(Files, DataAndApplicationFolders) {
    TempFolder folder;
    UserDataFolder::SetOverride(folder / "data");
    EXPECT_EQ(Files::PersistentDataPath(), folder / "data");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data"));
    UserDataFolder::ClearOverride();
    EXPECT_TRUE(std::filesystem::exists(Files::ApplicationPath() / "test_platform_net"));
}

TEST(TextDecoding, ByteOrderMarks) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"plain", "a\xC3\xA9", "a\xC3\xA9"},
        {"utf-8 mark", "\xEF\xBB\xBFId", "Id"},
        {"utf-16 le",
         "\xFF\xFE"
         "A\0\xE9\0"s,
         "A\xC3\xA9"},
        {"utf-16 be", "\xFE\xFF\0A\0\xE9"s, "A\xC3\xA9"},
        {"utf-16 le pair", "\xFF\xFE=\xD8\0\xDE"s, "\xF0\x9F\x98\x80"},
        {"utf-16 lone surrogate", "\xFF\xFE\0\xDC"s, "\xEF\xBF\xBD"},
        {"utf-32 le",
         "\xFF\xFE\0\0"
         "A\0\0\0"s,
         "A"},
        {"utf-32 be", "\0\0\xFE\xFF\0\0\0A"s, "A"},
        {"mark only", "\xEF\xBB\xBF", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TextDecoding::ToUtf8(c.bytes), c.text) << c.name;
}

}  // namespace
