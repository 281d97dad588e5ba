/*
 * Pins the command-line parser's contract from both sides: argument lists that must yield options,
 * and lists that must be refused with an exact message. Both tests go through the Parse helper,
 * which returns the optional result and can pass on the message as well. The first test also looks
 * for the option names in the usage text, tying the help to the parser. The second runs a table of
 * argument lists and messages through a single loop, so a new refusal is covered by adding a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using RagdollPuzzle::CommandLine;
using RagdollPuzzle::ParseCommandLine;

// The list holds just the arguments, with no program name in front. The message is handed over on
// success too, and dropped when error is null.
std::optional<CommandLine> Parse(std::vector<const char*> args, std::string* error = nullptr) {
    std::string message;
    auto out = ParseCommandLine(args, message);
    if (error) *error = message;
    return out;
}

TEST(CommandLineTest, OptionsAreReadAndHelpListsEveryOne) {
    auto opt = Parse(
        {"--headless", "--frames", "600", "--png", "out.png", "--data-dir", "d", "--content", "c"});
    ASSERT_TRUE(opt);
    EXPECT_TRUE(opt->headless);
    EXPECT_FALSE(opt->help);
    EXPECT_EQ(opt->frames, 600);
    EXPECT_EQ(opt->png, "out.png");
    EXPECT_EQ(opt->dataDir, "d");
    EXPECT_EQ(opt->contentDir, "c");
    // Zero stands for "no level given". It can't clash with a real choice, because the option
    // itself refuses 0.
    EXPECT_EQ(opt->level, 0);

    auto replay = Parse({"--headless", "--level", "12", "--replay", "s.json", "--content-delay",
                         "15", "--deep-link", "game://x?a=1"});
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->deepLink, "game://x?a=1");
    EXPECT_EQ(replay->level, 12);
    EXPECT_EQ(replay->replay, "s.json");
    EXPECT_EQ(replay->contentDelayMs, 15);
    EXPECT_FALSE(replay->sweep);
    EXPECT_EQ(replay->pictures, "");
    auto pictures = Parse({"--headless", "--level", "3", "--replay", "s.json", "--pictures", "p"});
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->pictures, "p");

    auto sweep = Parse({"--level", "2", "--replay", "s.json", "--sweep", "1.2:40-60"});
    ASSERT_TRUE(sweep && sweep->sweep);
    // "1.2:40-60" splits into input 1, frame 2 and the range 40 to 60.
    EXPECT_EQ(sweep->sweep->input, 1u);
    EXPECT_EQ(sweep->sweep->frame, 2u);
    EXPECT_EQ(sweep->sweep->from, 40);
    EXPECT_EQ(sweep->sweep->to, 60);
    // Without ".FRAME" the frame is 0. Equal ends such as 90-90 are accepted, so a "rising" range
    // may be a single frame.
    auto first = Parse({"--level", "2", "--replay", "s.json", "--sweep", "0:90-90"});
    ASSERT_TRUE(first && first->sweep);
    EXPECT_EQ(first->sweep->frame, 0u);

    for (const char* flag : {"--help", "-h"}) {
        auto help = Parse({"--headless", flag});
        ASSERT_TRUE(help) << flag;
        EXPECT_TRUE(help->help) << flag;
    }
    const std::string usage = RagdollPuzzle::Usage();
    for (const char* option :
         {"--headless", "--frames", "--png", "--data-dir", "--content", "--level", "--replay",
          "--sweep", "--pictures", "--content-delay", "--deep-link", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithTheReason) {
    // These rows pass --sweep without --replay and still expect this text, so a malformed value is
    // reported ahead of the missing option.
    const std::string kSweepUsage = "--sweep needs INPUT[.FRAME]:FROM-TO, frames from 1 and rising";
    struct Case {
        std::vector<const char*> args;
        std::string message;
    };
    // An empty value counts as a missing one, and "12x" is refused rather than read as 12.
    const std::vector<Case> cases = {
        {{"--wat"}, "unknown argument '--wat' (--help lists the options)"},
        {{"--frames"}, "--frames needs a non-negative number"},
        {{"--deep-link"}, "--deep-link needs a link"},
        {{"--frames", "-1"}, "--frames needs a non-negative number"},
        {{"--frames", "12x"}, "--frames needs a non-negative number"},
        {{"--png"}, "--png needs a file name"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--content"}, "--content needs a folder"},
        {{"--level", "0"}, "--level needs a level number from 1"},
        {{"--level", "two"}, "--level needs a level number from 1"},
        {{"--level", "1", "--replay"}, "--replay needs a file name"},
        {{"--replay", "s.json"}, "--replay needs --level"},
        {{"--level", "1", "--sweep", "0:40-60"}, "--sweep needs --replay"},
        {{"--level", "1", "--replay", "s", "--sweep", "0:40-60", "--png", "p"},
         "--sweep draws no picture: leave out --png and --pictures"},
        {{"--headless", "--level", "1", "--replay", "s", "--sweep", "0:40-60", "--pictures", "d"},
         "--sweep draws no picture: leave out --png and --pictures"},
        {{"--headless", "--level", "1", "--pictures", "d"},
         "--pictures needs --headless and --replay"},
        {{"--level", "1", "--replay", "s", "--pictures", "d"},
         "--pictures needs --headless and --replay"},
        {{"--pictures"}, "--pictures needs a folder"},
        {{"--sweep", "0:60-40"}, kSweepUsage},
        {{"--sweep", "0:0-40"}, kSweepUsage},
        {{"--sweep", "0.x:40-60"}, kSweepUsage},
        {{"--sweep", "40-60"}, kSweepUsage},
        {{"--sweep", "0:40"}, kSweepUsage},
        {{"--content-delay", "-5"}, "--content-delay needs a non-negative number of milliseconds"},
    };
    for (const auto& c : cases) {
        // A fresh string per case keeps an earlier message from satisfying a later comparison.
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
