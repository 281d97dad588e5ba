/*
 * Checks what the log service writes to the engine console, comparing whole sequences of captured
 * lines so that an extra, missing or reordered line fails. The fixture starts each test with its
 * own capture, and a tag before each text shows the console level that was used.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "platform/core/Errors.h"
#include "tests/framework/foundation/FoundationFixture.h"

using Tovarin::Scripts::Utilities::LogService::LogLevel;
using Tovarin::Scripts::Utilities::LogService::LogService;

namespace {

class LogServiceTest : public FoundationTest::FoundationFixture {
protected:
    LogService log;
};

// The service adds no prefix of its own, and the level alone picks the writer. EXCEPTION leaves no
// line here, because exceptions go through their own method.
TEST_F(LogServiceTest, LevelsMapOntoConsoleWritersWithoutDecoration) {
    log.Log("a", LogLevel::LOG);
    log.Log("b", LogLevel::WARNING);
    log.Log("c", LogLevel::ERROR);
    log.Log("d", LogLevel::EXCEPTION);  // written nowhere
    log.Warning("e");
    log.Error("f");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"L:a", "W:b", "E:c", "W:e", "E:f"}));
}

TEST_F(LogServiceTest, UnknownLevelRaisesOutOfRangeAndWritesNothing) {
    // Zero is among the refused values, so a level left zero-initialised raises an error instead
    // of passing as a plain log.
    for (int value : {0, 5, -1}) {
        try {
            log.Log("x", static_cast<LogLevel>(value));
            FAIL() << "no error for " << value;
        } catch (const Platform::OutOfRangeError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("'logLevel'"), std::string::npos) << what;
            EXPECT_NE(what.find("Actual value was " + std::to_string(value)), std::string::npos)
                << what;
        }
    }
    EXPECT_TRUE(Lines().empty());
}

TEST_F(LogServiceTest, ColourCodeTruncatesEachChannel) {
    struct Case {
        std::optional<Platform::Color> color;
        const char* code;
    };
    const Case cases[] = {
        {std::nullopt, "FFFFFF"},
        {Platform::Color(0, 1, 0, 1), "00FF00"},
        {Platform::Color(0.5f, 0.5f, 0.5f, 0), "7F7F7F"},  // 127.5 truncates; alpha unused
        {Platform::Color(1, 0.25f, 0.1f, 1), "FF3F19"},
        {Platform::Color(2, 0, 0, 1), "FE0000"},  // 510 keeps its low byte
    };
    for (const Case& c : cases) {
        // The capture keeps growing across rows, so it is emptied to leave just this row's line.
        ClearLines();
        log.LogWithColor("some <b>text</b> ", c.color);
        EXPECT_EQ(Lines(), (std::vector<std::string>{std::string("L:<color=#") + c.code +
                                                     ">some <b>text</b> </color>"}));
    }
}

TEST_F(LogServiceTest, ExceptionWithMessageWritesMessageFirst) {
    const std::runtime_error error("boom");
    log.Exception(error, "m");
    log.Exception(error);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"E:m", "X:boom", "X:boom"}));
}

// The init line comes from Create. A service constructed directly, like the fixture's member,
// writes nothing by itself.
TEST_F(LogServiceTest, CreateRunsInitOnce) {
    auto service = LogService::Create();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"L:--Init Log service!--"}));
}

}  // namespace
