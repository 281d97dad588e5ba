#include <gtest/gtest.h>
#include <zip.h>

#include <map>

#include "platform/core/Errors.h"
#include "platform/net/Files.h"
#include "platform/net/ZipArchive.h"
#include "tests/platform/storage/TempFolder.h"

using namespace Platform;

namespace {

// Writes a zip with these entries in this order (a name ending in "/" is a folder).
void MakeZip(const std::filesystem::path& file,
             const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        if (name.back() == '/') {
            ASSERT_GE(zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

TEST(ZipArchive, ListsEntriesInOrderAndReadsThemAsText) {
    TempFolder folder;
    auto file = folder / "Blueprints_v1.zip";
    MakeZip(file, {{"tables/", ""},
                   {"tables/Level.csv", "Id,Name\n1,First\n"},
                   {"Shop.csv", "\xEF\xBB\xBFId\n7\n"},
                   {"notes.txt", std::string(100000, 'n')}});
    ZipArchive zip = ZipArchive::Open(file);
    const auto& entries = zip.Entries();
    ASSERT_EQ(entries.size(), 4u);
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& e : entries) names.emplace_back(e.FullName, e.Name);
    EXPECT_EQ(names,
              (std::vector<std::pair<std::string, std::string>>{{"tables/", "tables"},
                                                                {"tables/Level.csv", "Level.csv"},
                                                                {"Shop.csv", "Shop.csv"},
                                                                {"notes.txt", "notes.txt"}}));
    EXPECT_TRUE(entries[0].IsDirectory);
    EXPECT_FALSE(entries[1].IsDirectory);
    EXPECT_EQ(zip.ReadText(entries[1]), "Id,Name\n1,First\n");
    EXPECT_EQ(zip.ReadText(entries[2]), "Id\n7\n");  // the byte-order mark is not text
    EXPECT_EQ(zip.ReadBytes(entries[3]).size(), 100000u);
    EXPECT_EQ(entries[3].Size, 100000u);
    ASSERT_TRUE(zip.Find("Shop.csv").has_value());
    EXPECT_FALSE(zip.Find("shop.csv").has_value());

    // The archive can move to a worker.
    ZipArchive moved = std::move(zip);
    EXPECT_EQ(moved.ReadText(moved.Entries()[2]), "Id\n7\n");
}

TEST(ZipArchive, OpenFailures) {
    TempFolder folder;
    EXPECT_THROW(ZipArchive::Open(folder / "missing.zip"), IoError);
    Files::WriteAllText(folder / "text.zip", "this is not a zip archive at all");
    EXPECT_THROW(ZipArchive::Open(folder / "text.zip"), FormatError);
}

TEST(ZipArchive, DamagedEntryFailsToRead) {
    TempFolder folder;
    auto file = folder / "damaged.zip";
    // Bytes that do not compress, so the entry's data is long and easy to hit.
    std::string payload(4000, '\0');
    uint32_t seed = 12345;
    for (char& c : payload) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    MakeZip(file, {{"a.csv", payload}});
    std::string bytes = Files::ReadAllBytes(file);
    auto at = bytes.find("a.csv") + 2000;
    for (size_t i = at; i < at + 8; ++i) bytes[i] = static_cast<char>(~bytes[i]);
    Files::WriteAllBytes(file, bytes);
    ZipArchive zip = ZipArchive::Open(file);
    EXPECT_THROW(zip.ReadBytes(zip.Entries().at(0)), FormatError);
}

TEST(ZipArchive, ExtractStaysInsideTheTargetFolder) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"a.csv", true},
        {"dir/b.csv", true},
        {"dir/", true},
        {"a..b.csv", true},
        {"../evil.csv", false},
        {"dir/../../evil", false},
        {"/etc/evil", false},
        {"..", false},
        {"dir\\..\\..\\evil", false},
        {"C:/evil", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZipArchive::IsSafeEntryName(c.name), c.safe) << c.name;

    TempFolder folder;
    MakeZip(folder / "good.zip", {{"dir/", ""}, {"dir/b.csv", "b"}, {"a.csv", "a"}});
    ZipArchive::Open(folder / "good.zip").ExtractTo(folder / "out");
    EXPECT_EQ(Files::ReadAllText(folder / "out" / "dir" / "b.csv"), "b");
    EXPECT_EQ(Files::ReadAllText(folder / "out" / "a.csv"), "a");

    // One bad name refuses the whole archive before anything is written.
    MakeZip(folder / "bad.zip", {{"first.csv", "1"}, {"../escaped.csv", "x"}});
    EXPECT_THROW(ZipArchive::Open(folder / "bad.zip").ExtractTo(folder / "out2"), IoError);
    EXPECT_FALSE(std::filesystem::exists(folder / "out2"));
    EXPECT_FALSE(std::filesystem::exists(folder / "escaped.csv"));
}

}  // namespace
