// Solution files: what is read, and broken files refused with the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LevelReplay.h"
#include "platform/core/Errors.h"
#include "platform/core/Json.h"

namespace {

using RagdollPuzzle::ParseSolution;
using RagdollPuzzle::SolutionInput;

TEST(LevelReplayTest, ASolutionReadsItsInputsPointsAndReleaseFrames) {
    auto s = ParseSolution(Platform::Json::parse(R"({"level": 9, "killBy": 300, "inputs": [
        {"kind": "tap", "points": ["@Button"], "frames": [40]},
        {"kind": "drag", "points": ["hip", [1, -2], [3.5, 0]], "frames": [50, 80, 100],
         "holdTo": 140},
        {"kind": "swipe", "points": [[-4, 2], [4, 2]], "frames": [150, 170]},
        {"kind": "tap", "points": ["@Rope1#4"], "frames": [200]}]})"));
    EXPECT_EQ(s.level, 9);
    EXPECT_EQ(s.killBy, 300);
    ASSERT_EQ(s.inputs.size(), 4u);
    EXPECT_EQ(s.inputs[0].kind, SolutionInput::Kind::Tap);
    EXPECT_EQ(std::get<std::string>(s.inputs[0].points[0]), "Button");
    EXPECT_EQ(s.inputs[0].ReleaseFrame(), 43);
    EXPECT_EQ(std::get<std::string>(s.inputs[1].points[0]), "hip");
    EXPECT_EQ(std::get<Platform::Vector2>(s.inputs[1].points[2]).x, 3.5f);
    EXPECT_EQ(s.inputs[1].ReleaseFrame(), 140);
    EXPECT_EQ(s.inputs[2].kind, SolutionInput::Kind::Swipe);
    EXPECT_EQ(s.inputs[2].ReleaseFrame(), 170);
    EXPECT_EQ(std::get<std::string>(s.inputs[3].points[0]), "Rope1#4");
}

TEST(LevelReplayTest, BrokenSolutionsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {R"([])", "not an object"},
        {R"({"killBy": 10})", "no \"level\""},
        {R"({"level": 1})", "no \"killBy\""},
        {R"({"level": 0, "killBy": 10})", "must be positive"},
        {R"({"level": 1, "killBy": 10, "inputs": [{"kind": "pinch"}]})", "unknown input kind"},
        {R"({"level": 1, "killBy": 10, "inputs": [{"kind": "tap", "points": ["X"],
            "frames": [5]}]})",
         "neither"},
        {R"({"level": 1, "killBy": 10, "inputs": [{"kind": "tap", "points": ["@Rope#x"],
            "frames": [5]}]})",
         "rope node"},
        {R"({"level": 1, "killBy": 10, "inputs": [{"kind": "tap", "points": ["@#3"],
            "frames": [5]}]})",
         "rope node"},
        {R"({"level": 1, "killBy": 10, "inputs": [{"kind": "drag", "points": ["@A"],
            "frames": [5]}]})",
         "two or more"},
        {R"({"level": 1, "killBy": 10, "inputs": [{"kind": "drag", "points": ["@A", [0, 0]],
            "frames": [9, 5]}]})",
         "rise"},
        {R"({"level": 1, "killBy": 10, "inputs": [
            {"kind": "drag", "points": ["@A", [0, 0]], "frames": [5, 20]},
            {"kind": "tap", "points": ["@B"], "frames": [20]}]})",
         "before the last input"},
    };
    for (const auto& c : cases) {
        try {
            (void)ParseSolution(Platform::Json::parse(c.json));
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const Platform::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << e.what() << " / " << c.fragment;
        }
    }
}

}  // namespace
