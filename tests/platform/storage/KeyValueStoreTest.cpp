/*
 * Runs the same typed get, set and delete checks against a memory store and a SQLite store through
 * IKeyValueStore, then checks persistence, failed saves, damaged files and a killed writer on the
 * SQLite store alone. Persistence is judged by opening a second store on the same path, so what it
 * returns must have come through the file. File tests work inside a TempFolder, which has to
 * outlive the stores opened in it. The last tests change process-wide state (environment
 * variables, the folder override, the current store) and undo it before they end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/UserDataFolder.h"
#include "tests/platform/storage/TempFolder.h"

using namespace Platform;

namespace {

// Binary mode and stream-buffer iterators keep whitespace and NUL bytes as they are. A file that
// cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// bytes are written out before the caller opens the file again.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Both implementations must behave the same between saves.
struct StoreKind {
    // Becomes the suffix of the generated test name, where gtest accepts only letters, digits and
    // underscores and no duplicates.
    const char* name;
    std::function<std::unique_ptr<IKeyValueStore>(const TempFolder&)> make;
};

class AnyStore : public ::testing::TestWithParam<StoreKind> {
protected:
    // Must stay declared before the store: members are built in this order and destroyed in
    // reverse, so the folder exists when the store opens its file and is removed only after the
    // store has closed.
    TempFolder folder;
    std::unique_ptr<IKeyValueStore> store = GetParam().make(folder);
};

TEST_P(AnyStore, TypedValuesWithDefaultsAndTypeRule) {
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetFloat("missing", 1.5f), 1.5f);

    store->SetString("text", "h\xC3\xA9llo");
    store->SetInt("int", -42);
    // 0.1f has no exact binary form, so the exact comparison below fails if storing the value
    // rounds it any further.
    store->SetFloat("float", 0.1f);
    EXPECT_EQ(store->GetString("text"), "h\xC3\xA9llo");
    EXPECT_EQ(store->GetInt("int"), -42);
    EXPECT_EQ(store->GetFloat("float"), 0.1f);

    // A getter of another type answers its default, never a conversion.
    EXPECT_EQ(store->GetInt("text", 3), 3);
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetInt("float", 9), 9);

    // A setter replaces value and type.
    store->SetString("int", "now text");
    EXPECT_EQ(store->GetInt("int", 5), 5);
    EXPECT_EQ(store->GetString("int"), "now text");
}

TEST_P(AnyStore, HasDeleteAndDeleteAll) {
    store->SetString("a", "");
    store->SetInt("b", 1);
    EXPECT_TRUE(store->HasKey("a"));  // an empty text is still a value
    // The comparison depends on order. The keys were set in alphabetical order, so this does not
    // tell insertion order from sorted order.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b"}));
    store->DeleteKey("a");
    // Deleting an absent key must be harmless; the checks that follow show that "b" is untouched.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    // Writing again after DeleteAll shows that it empties the store without making it unusable.
    store->SetInt("c", 2);
    EXPECT_EQ(store->GetInt("c"), 2);
    EXPECT_TRUE(store->Save());
}

// Each TEST_P body runs once per kind, on a new fixture and so on an empty store. A further
// implementation of the interface needs only one more StoreKind here to be held to the same rules.
INSTANTIATE_TEST_SUITE_P(
    Stores, AnyStore,
    ::testing::Values(
        StoreKind{"Memory",
                  [](const TempFolder&) { return std::make_unique<MemoryKeyValueStore>(); }},
        StoreKind{"Sqlite",
                  [](const TempFolder& f) {
                      return std::make_unique<SqliteKeyValueStore>(f / "store.sqlite");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteKeyValueStore, SaveSurvivesReopen) {
    TempFolder folder;
    auto file = folder / "nested" / "store.sqlite";  // the folder is created
    // Longer than SQLite's largest page (65536 bytes), so the value has to span pages whatever the
    // page size is.
    std::string big(100000, 'x');
    {
        SqliteKeyValueStore store(file);
        store.SetString("json", R"({"a":1})");
        store.SetString("big", big);
        // The length is given explicitly because building the string from the literal alone would
        // stop at the NUL and store just "a".
        store.SetString("nul", std::string("a\0b", 3));
        store.SetInt("int", 2147483647);
        store.SetFloat("float", 3.14159f);
        store.SetInt("gone", 1);
        ASSERT_TRUE(store.Save());
        // The key is already in the file from the first save, so the second save has to remove a
        // stored entry and not merely forget a buffered one.
        store.DeleteKey("gone");
        // Written as a subtraction because 2147483648 does not fit in an int. With the earlier
        // 2147483647, both ends of the 32-bit range go through a save.
        store.SetInt("int", -2147483647 - 1);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    SqliteKeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetString("json"), R"({"a":1})");
    EXPECT_EQ(reopened.GetString("big"), big);
    EXPECT_EQ(reopened.GetString("nul"), std::string("a\0b", 3));
    EXPECT_EQ(reopened.GetInt("int"), -2147483647 - 1);
    EXPECT_EQ(reopened.GetFloat("float"), 3.14159f);
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST(SqliteKeyValueStore, WritesReachTheFileOnlyOnSaveOrClose) {
    TempFolder folder;
    auto file = folder / "store.sqlite";
    // Held by pointer so that the test can destroy the writer at a chosen moment while the folder
    // still exists.
    auto writer = std::make_unique<SqliteKeyValueStore>(file);
    writer->SetInt("kept", 1);
    ASSERT_TRUE(writer->Save());
    writer->SetInt("buffered", 2);
    writer->DeleteKey("kept");
    EXPECT_TRUE(writer->HasUnsavedChanges());
    {
        // Opened while the writer is still alive, this store must see the last saved state: "kept"
        // present although its deletion is pending, "buffered" absent. The block closes it before
        // the writer saves for the last time.
        SqliteKeyValueStore reader(file);
        EXPECT_TRUE(reader.HasKey("kept"));
        EXPECT_FALSE(reader.HasKey("buffered"));
    }
    writer.reset();  // destruction saves what was buffered
    SqliteKeyValueStore reader(file);
    EXPECT_FALSE(reader.HasKey("kept"));
    EXPECT_EQ(reader.GetInt("buffered"), 2);
}

TEST(SqliteKeyValueStore, DeleteAllThenSetIsSavedAsOneChange) {
    TempFolder folder;
    auto file = folder / "store.sqlite";
    {
        SqliteKeyValueStore store(file);
        store.SetInt("old", 1);
        ASSERT_TRUE(store.Save());
        store.DeleteAll();
        // The order inside the buffer matters: clearing after this write would lose "new", and
        // dropping the clear would leave "old" in the file.
        store.SetInt("new", 2);
        ASSERT_TRUE(store.Save());
    }
    SqliteKeyValueStore reopened(file);
    EXPECT_EQ(reopened.Keys(), std::vector<std::string>{"new"});
}

// A save that cannot take the write lock fails, says so and keeps every buffered write.
TEST(SqliteKeyValueStore, FailedSaveKeepsChangesForTheNextSave) {
    TempFolder folder;
    auto file = folder / "store.sqlite";
    // With no busy timeout the save gives up at once. Waiting would be pointless here, since the
    // lock is held by this same thread.
    SqliteKeyValueStore store(file, /*busyTimeoutMs=*/0);
    store.SetString("a", "1");
    ASSERT_TRUE(store.Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away, without having to change anything in the
    // database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetString("a", "2");
    store.SetString("b", "3");
    {
        ConsoleCapture capture;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(capture.Contains("Saving the key/value store"));
    }
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetString("a"), "2");
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Nothing is set again before this retry, so both values found by the reopened store must have
    // survived the failed save in the buffer.
    EXPECT_TRUE(store.Save());
    SqliteKeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetString("a"), "2");
    EXPECT_EQ(reopened.GetString("b"), "3");
}

TEST(SqliteKeyValueStore, UnreadableFileIsMovedAsideAndReported) {
    struct Case {
        const char* name;
        // Produces the content of the broken file. It gets a scratch path because the damaged case
        // first has to build a real database; the other case ignores it.
        std::function<std::string(const std::filesystem::path& scratch)> bytes;
    };
    const Case cases[] = {
        {"not a database", [](const auto&) { return std::string("this is no store\n", 17); }},
        {"damaged pages",
         [](const std::filesystem::path& scratch) {
             {
                 // 200 values of 200 characters make at least 40000 bytes, so there is plenty of
                 // data past offset 4096 to spoil.
                 SqliteKeyValueStore good(scratch);
                 for (int i = 0; i < 200; ++i)
                     good.SetString("key" + std::to_string(i), std::string(200, 'v'));
                 good.Save();
             }
             // Fold the log back in so the damage is in the main file, then spoil the pages
             // behind the header.
             sqlite3* db = nullptr;
             sqlite3_open(scratch.c_str(), &db);
             sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             std::string bytes = ReadBytes(scratch);
             // The first 4096 bytes stay intact, so the file still has a valid SQLite header and
             // the damage shows only when later pages are read.
             for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\x5a';
             return bytes;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        auto file = folder / "store.sqlite";
        // The scratch database has a different name from the store because SQLite names its
        // companion files after the database; leftovers of the scratch one cannot be taken for
        // those of store.sqlite.
        std::string broken = c.bytes(folder / "scratch.sqlite");
        WriteBytes(file, broken);

        // Must exist before the store, because the damage is found and reported while the store is
        // being constructed.
        ConsoleCapture capture;
        SqliteKeyValueStore store(file);
        ASSERT_TRUE(store.MovedAside().has_value());
        EXPECT_EQ(ReadBytes(*store.MovedAside()), broken);  // nothing lost
        // An ASSERT, since the next line indexes the first entry.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, ConsoleLevel::Error);
        EXPECT_TRUE(capture.Contains(store.MovedAside()->string()));
        EXPECT_TRUE(store.Keys().empty());

        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        // If the broken content were still at the original path, this second open would move it
        // aside again.
        SqliteKeyValueStore reopened(file);
        EXPECT_FALSE(reopened.MovedAside().has_value());
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
    }
}

// A process killed at any point of a save loop leaves the last complete save readable, never a
// mix of two saves.
TEST(SqliteKeyValueStore, KillDuringSaveLoopLeavesLastCompleteSave) {
    TempFolder folder;
    auto file = folder / "store.sqlite";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The fork comes before any store is opened: an SQLite connection must not be carried from one
    // process into another.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        SqliteKeyValueStore store(file);
        for (int round = 1;; ++round) {
            // The round number and the 13 texts go into one save, so they must always agree. The
            // letter follows the round (1 gives 'b', 26 gives 'a'), so neighbouring rounds differ
            // in each text and a mixture would show.
            store.SetInt("round", round);
            for (int k = 0; k < 13; ++k)
                store.SetString("text" + std::to_string(k), std::string(2000, 'a' + round % 26));
            // _exit ends the child without running destructors or returning into the test runner.
            // The parent would notice either exit code, as it expects death by signal.
            if (!store.Save()) _exit(3);
            // Sent only after Save has succeeded, so a number in the pipe stands for a completed
            // save.
            if (write(pipeFds[1], &round, sizeof round) != sizeof round) _exit(4);
        }
    }
    // While the parent held a write end, the draining read below would never see the end of the
    // pipe and would block for ever.
    close(pipeFds[1]);
    // The reads block until round 40 is confirmed, so the kill lands in the middle of a busy loop.
    // If the child exits early, read returns 0 and the assertion ends the test.
    int confirmed = 0;
    while (confirmed < 40) ASSERT_EQ(read(pipeFds[0], &confirmed, sizeof confirmed), 4);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting first makes sure the child is gone, with its file locks, before the pipe is drained
    // and the store opened.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Drain what the child confirmed before it died.
    int more;
    while (read(pipeFds[0], &more, sizeof more) == sizeof more) confirmed = more;
    close(pipeFds[0]);

    ConsoleCapture capture;
    SqliteKeyValueStore store(file);
    EXPECT_FALSE(store.MovedAside().has_value());
    int round = store.GetInt("round");
    // With 57 as the last confirmed round the file may hold 57, or 58 if that save was committed
    // but the kill came before its number was sent.
    EXPECT_GE(round, confirmed);
    EXPECT_LE(round, confirmed + 1);  // the save in flight may have committed before the kill
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(store.GetString("text" + std::to_string(k)), std::string(2000, 'a' + round % 26));
}

// Sets an environment variable for one scope, or removes it when the value is null, and restores
// the former state at the end. An optional keeps "was not set" apart from "was set to an empty
// text". The name is held as a bare pointer, so it must outlive the object, as the literals used
// here do.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string before the variable is changed, because setenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserDataFolder, FromXdgOrHomeOrOverride) {
    EnvVar home("HOME", "/home/player");
    {
        EnvVar xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(UserDataFolder::Path(), "/data/xdg/ragdoll-puzzle");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", "relative/xdg");  // ignored, as the XDG rules say
        EXPECT_EQ(UserDataFolder::Path(), "/home/player/.local/share/ragdoll-puzzle");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(UserDataFolder::Path(), "/home/player/.local/share/ragdoll-puzzle");
        UserDataFolder::SetOverride("/custom/dir");
        EXPECT_EQ(UserDataFolder::Path(), "/custom/dir");
        UserDataFolder::ClearOverride();
        EXPECT_EQ(UserDataFolder::Path(), "/home/player/.local/share/ragdoll-puzzle");
    }
}

TEST(KeyValueStore, DefaultIsTheFileStoreInTheDataFolderAndScopesRestore) {
    TempFolder folder;
    UserDataFolder::SetOverride(folder.Path() / "data");
    // Drops any store left from earlier, so that the next Current() creates the default one. The
    // override has to be in place by then, as it decides where the file goes.
    KeyValueStore::SetCurrent(nullptr);
    KeyValueStore::Current().SetInt("n", 5);
    EXPECT_TRUE(KeyValueStore::Current().Save());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / KeyValueStore::kFileName));
    {
        // An empty memory store is current inside this block, so "n" is missing; afterwards the
        // file store is back with its 5.
        ScopedKeyValueStore scoped(std::make_shared<MemoryKeyValueStore>());
        EXPECT_FALSE(KeyValueStore::Current().HasKey("n"));
    }
    EXPECT_EQ(KeyValueStore::Current().GetInt("n"), 5);
    // The store and the override both point into a folder that vanishes when the test returns, so
    // neither may remain for later tests.
    KeyValueStore::SetCurrent(nullptr);
    UserDataFolder::ClearOverride();
}

}  // namespace
