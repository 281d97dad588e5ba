/*
 * Logs more events than memory may hold, then checks that the sink's recorder kept an unbroken run
 * of the latest ones while the file has a line for each.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/RecentRecords.h"
#include "platform/sdk/AnalyticsSinks.h"

namespace {

namespace fs = std::filesystem;

// A long session: the file gets every line, the in-memory recorder only the recent ones.
TEST(AnalyticsSinks, TheFileKeepsEveryLineAndMemoryOnlyTheRecentOnes) {
    // The process id keeps parallel runs out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("rp-sinks-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::size_t events = 3 * Platform::kRecentRecordsKept + 7;
    {
        // The sink's scope ends before the file is read back.
        Platform::Sdk::AnalyticsSink sink(dir / "analytics.jsonl");
        for (std::size_t i = 0; i < events; ++i)
            sink.LogEvent("play_level", {{"level", static_cast<std::int64_t>(i)}});
        const auto& records = sink.Records();
        ASSERT_GE(records.size(), Platform::kRecentRecordsKept);
        ASSERT_LE(records.size(), 2 * Platform::kRecentRecordsKept);
        EXPECT_EQ(records.back()["parameters"][0]["value"], events - 1);
        // If 107 of 307 events were kept, the first would be level 200 and the last 306.
        EXPECT_EQ(records.front()["parameters"][0]["value"], events - records.size());
    }
    std::ifstream file(dir / "analytics.jsonl");
    std::size_t lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_EQ(lines, events);
    fs::remove_all(dir);
}

}  // namespace
