/*
 * Checks the device services: clock, device id, system language, screen and reachability. Much of
 * what they touch is shared by the whole process, such as the current clock, environment
 * variables, screen size and reachability setting, so tests that change it put it back at the end.
 * The id tests use memory and SQLite stores, and the reachability test sends real requests to a
 * local server, with answers delivered through a queue that the test runs itself.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <thread>

#include "platform/core/Errors.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceClock.h"
#include "platform/device/ReachabilityProbe.h"
#include "platform/device/Screen.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "tests/platform/net/MainQueue.h"
#include "tests/platform/storage/TempFolder.h"

using namespace Platform;
using namespace std::chrono_literals;

namespace {

TEST(DeviceClock, FakeClockDrivesUtcLocalAndMonotonic) {
    auto fake = std::make_shared<FakeDeviceClock>(UtcTime{1700000000s}, 2h);
    DeviceClock::Set(fake);
    EXPECT_EQ(DeviceClock::UtcNow(), UtcTime{1700000000s});
    // Local time is UTC plus the clock's offset, here two hours.
    EXPECT_EQ(DeviceClock::LocalNow().time_since_epoch(), 1700000000s + 2h);
    MonotonicTime before = DeviceClock::Monotonic();
    fake->Advance(90s);
    EXPECT_EQ(DeviceClock::Monotonic() - before, 90s);
    EXPECT_EQ(DeviceClock::UtcNow(), UtcTime{1700000090s});
    // A wall-clock jump (the user changes the date) leaves durations alone.
    fake->SetUtc(UtcTime{1600000000s});
    // Still 90 seconds from Advance: SetUtc moves the wall clock only.
    EXPECT_EQ(DeviceClock::Monotonic() - before, 90s);
    // Null brings back the system clock. The check after it allows 60 seconds, since two separate
    // readings are compared.
    DeviceClock::Set(nullptr);
    EXPECT_LT(std::chrono::abs(DeviceClock::UtcNow() - std::chrono::system_clock::now()), 60s);
}

TEST(DeviceClock, SystemOffsetFollowsTimeZoneRules) {
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // run.
    std::optional<std::string> old;
    if (const char* tz = std::getenv("TZ")) old = tz;
    SystemDeviceClock clock;
    struct Case {
        const char* tz;
        std::chrono::seconds offset;
    };
    // POSIX zone texts count west as positive.
    for (const Case& c : {Case{"UTC0", 0s}, Case{"EAST-3", 3h}, Case{"WEST5:30", -(5h + 30min)}}) {
        setenv("TZ", c.tz, 1);
        // Makes the C library read TZ again after the change.
        tzset();
        // The sign is turned round: "EAST-3" gives plus 3 hours and "WEST5:30" minus 5 hours 30
        // minutes.
        EXPECT_EQ(clock.UtcOffset(UtcTime{1700000000s}), c.offset) << c.tz;
    }
    if (old)
        setenv("TZ", old->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Device, UniqueIdentifierIsMadeOnceAndKeptInTheStore) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    // Makes this store the current one for the length of the test, so the calls without an
    // argument use it.
    ScopedKeyValueStore scoped(store);
    std::string id = Device::UniqueIdentifier();
    // The form of a random version 4 UUID: the third group starts with 4 and the fourth with 8, 9,
    // a or b.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    EXPECT_EQ(store->GetString(Device::kDeviceIdKey), id);
    EXPECT_EQ(store->SaveCount(), 1);  // saved when made, not on every read

    // An id belongs to its store, so an empty second store gets a different one.
    MemoryKeyValueStore other;
    EXPECT_NE(Device::UniqueIdentifier(other), id);
    // A value of the wrong type under the key is replaced by a fresh id.
    other.SetInt(Device::kDeviceIdKey, 5);
    // 32 hex digits and 4 hyphens make 36 characters.
    EXPECT_EQ(Device::UniqueIdentifier(other).size(), 36u);
}

TEST(Device, UniqueIdentifierSurvivesReopeningTheStoreFile) {
    // Declared before the stores, so it is destroyed after them.
    TempFolder folder;
    auto file = folder / "store.sqlite";
    std::string id;
    {
        SqliteKeyValueStore store(file);
        id = Device::UniqueIdentifier(store);
        // No explicit Save: the id must already be on disk. Simulate a crash by reading the file
        // through a second store before this one closes.
        SqliteKeyValueStore reader(file);
        EXPECT_EQ(reader.GetString(Device::kDeviceIdKey), id);
    }
    // Both earlier stores are closed by now, so the id can only come from the file.
    SqliteKeyValueStore reopened(file);
    EXPECT_EQ(Device::UniqueIdentifier(reopened), id);
}

TEST(Device, SystemLanguageFromLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Encoding and modifier do not affect the result, and the region matters for Chinese: "zh_TW"
    // is traditional, while "zh" alone is simplified. The C locales count as English, and a code
    // without an entry gives "Unknown".
    const Case cases[] = {
        {"", "English"},
        {"C", "English"},
        {"POSIX", "English"},
        {"C.UTF-8", "English"},
        {"en_US.UTF-8", "English"},
        {"de_DE.UTF-8@euro", "German"},
        {"fr", "French"},
        {"pt_BR", "Portuguese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh", "ChineseSimplified"},
        {"sr_RS@latin", "SerboCroatian"},
        {"tlh_XX", "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(Device, SystemLanguageReadsLcAllBeforeLang) {
    // Returns a copy, or nothing when the variable is unset, so that restore can tell unset from
    // empty.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto lcAll = keep("LC_ALL"), lcMessages = keep("LC_MESSAGES"), lang = keep("LANG");
    // Clears the three variables so that the machine's own language cannot affect the result.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    EXPECT_EQ(Device::SystemLanguage(), "English");
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "Japanese");
    // LANG still says Japanese at this point, so the Italian answer shows that LC_ALL wins.
    setenv("LC_ALL", "it_IT.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "Italian");
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    restore("LC_ALL", lcAll);
    restore("LC_MESSAGES", lcMessages);
    restore("LANG", lang);
}

TEST(Device, PlatformAndScreen) {
    EXPECT_EQ(Device::PlatformName(), "Linux");
    // Starts from the default size and density, whatever ran before.
    Screen::Reset();
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(Screen::Dpi(), 96.0f);
    Screen::SetSize(1080, 1920);
    Screen::SetDpi(440);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::Dpi(), 440.0f);
    EXPECT_THROW(Screen::SetSize(0, 100), OutOfRangeError);
    EXPECT_THROW(Screen::SetDpi(-1), OutOfRangeError);
    EXPECT_EQ(Screen::Width(), 1080);  // a refused size changes nothing
    Screen::Reset();
}

TEST(Device, ReachabilityFollowsSettingsAndProbes) {
    httplib::Server server;
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    // Lets the system choose a free port, so that runs side by side do not collide.
    int port = server.bind_to_any_port("127.0.0.1");
    // Listening blocks until the server is stopped, so it needs a thread of its own.
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    // A bound socket that never listens refuses connections.
    int closedFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still zero, which asks the system for a free one; getsockname then reads
    // back which one it chose.
    bind(closedFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    getsockname(closedFd, reinterpret_cast<sockaddr*>(&addr), &length);
    std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
    std::string base = "http://127.0.0.1:" + std::to_string(port);

    MainQueue queue;
    HttpClient client(queue.Poster());
    // Turns the callback into a plain result. The answer arrives through the queue, so RunUntil
    // has to run it; if no answer comes, the expectation fails and the result is false.
    auto probe = [&](const std::string& url) {
        std::optional<bool> reached;
        ReachabilityProbe::Probe(client, url, 5.0, [&](bool r) { reached = r; });
        EXPECT_TRUE(queue.RunUntil([&] { return reached.has_value(); }));
        return reached.value_or(false);
    };

    Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(probe(refused));
    // A failed probe replaces the setting made above.
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
    // The server has no handler for this path and replies with an error status, which still proves
    // that the host was reached.
    EXPECT_TRUE(probe(base + "/missing"));  // an error page is still an answer
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    // A success keeps what the application set; it only lifts NotReachable.
    Device::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(probe(base + "/ok"));
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    // Kept open until the probes are done, so that no other program could take the port and start
    // answering on it.
    close(closedFd);
    // Has to come before the join, which would otherwise wait forever for the listening thread.
    server.stop();
    thread.join();
    // The setting is shared by the whole process, so later tests should not inherit the carrier
    // network value.
    Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
