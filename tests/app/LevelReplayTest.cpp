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

// Covers the three input kinds and both forms of point, a name or a coordinate pair. std::get
// throws when a point holds the other form, so each read also checks how the point was parsed.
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
    // The leading @ is dropped from a named object, while a plain name such as hip is kept as
    // written.
    EXPECT_EQ(std::get<std::string>(s.inputs[0].points[0]), "Button");
    // A tap gives only its press frame; its release comes 3 frames later, 40 + 3 = 43.
    EXPECT_EQ(s.inputs[0].ReleaseFrame(), 43);
    EXPECT_EQ(std::get<std::string>(s.inputs[1].points[0]), "hip");
    EXPECT_EQ(std::get<Platform::Vector2>(s.inputs[1].points[2]).x, 3.5f);
    // holdTo outlasts the last drag frame, so the release is at 140 and not at 100. The swipe
    // below has no holdTo and releases at its last frame, 170.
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
    // Each entry is refused for the reason its fragment names. In the last one the drag releases
    // at frame 20 and the tap starts at 20: an input must start after the release before it, not
    // on it.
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
            // Matching the message makes a case fail when it is refused for some other reason than
            // the one it was written for.
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << e.what() << " / " << c.fragment;
        }
    }
}

// The sweep moves one frame of one input and the input's later frames, refuses values that no
// longer fit, and names the values that kill by the limit as ranges.
TEST(LevelReplayTest, ASweepMovesOneInputFrameAndNamesTheKillingValues) {
    auto s = ParseSolution(Platform::Json::parse(R"({"level": 2, "killBy": 100, "inputs": [
        {"kind": "drag", "points": ["@Ball", [0, 0], [1, 1]], "frames": [40, 60, 80],
         "holdTo": 90},
        {"kind": "tap", "points": ["@Tank"], "frames": [120]}]})"));
    // Frame 1 goes from 60 to 70, so the later frame and the hold move by the same 10: 80 to 90
    // and 90 to 100. The earlier frame 40 and the other input stay.
    auto release = RagdollPuzzle::ShiftInputFrame(s, 0, 1, 70);
    EXPECT_EQ(release.inputs[0].frames, (std::vector<long>{40, 70, 90}));
    EXPECT_EQ(release.inputs[0].holdTo, 100);
    EXPECT_EQ(release.inputs[1].frames, (std::vector<long>{120}));
    // 95 fits because the drag's hold ends at 90. Moving the tap leaves the drag as it was.
    auto tap = RagdollPuzzle::ShiftInputFrame(s, 1, 0, 95);
    EXPECT_EQ(tap.inputs[1].frames, (std::vector<long>{95}));
    EXPECT_EQ(tap.inputs[0].frames, s.inputs[0].frames);

    struct Unfit {
        std::size_t input, k;
        long frame;
        const char* fragment;
    };
    // Indexes count from 0, so input 2 and the tap's frame 1 do not exist. The others sit on a
    // boundary: 40 equals the frame before it, 0 is too low for a first frame, and 90 equals the
    // end of the drag's hold.
    for (const Unfit& c : std::vector<Unfit>{{2, 0, 50, "no input 2"},
                                             {1, 1, 50, "no frame 1"},
                                             {0, 1, 40, "rise"},
                                             {0, 0, 0, "rise"},
                                             {1, 0, 90, "before the last input"}}) {
        try {
            (void)RagdollPuzzle::ShiftInputFrame(s, c.input, c.k, c.frame);
            ADD_FAILURE() << "accepted " << c.input << "." << c.k << " at " << c.frame;
        } catch (const Platform::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }

    // A stand-in play: the tap kills 5 frames after it, except at 97.
    std::vector<long> played;
    // Both ends of the range are included. The callback runs only for values that fit, which is
    // why played starts later than the sweep.
    auto points = RagdollPuzzle::SweepInputFrame(s, 1, 0, 88, 99, [&](const auto& shifted) {
        const long at = shifted.inputs[1].frames[0];
        played.push_back(at);
        RagdollPuzzle::LevelPlayResult r;
        r.started = true;
        r.killed = at != 97;
        // Set even at 97, where killed is false, so the ranges below also show that a kill frame
        // alone does not count as a kill.
        r.killFrame = at + 5;
        return r;
    });
    // 88 to 99 gives 12 points: a value that does not fit still gets one, with the reason in
    // unfit.
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(played.front(), 91);  // 88..90 overlap the drag's hold
    EXPECT_FALSE(points[0].unfit.empty());
    // A kill counts up to and including the limit: 95 + 5 = 100 is in, 96 + 5 = 101 is out. With
    // 105 all played values are early enough, and only 97 splits the range.
    EXPECT_EQ(RagdollPuzzle::KillingValues(points, 100), "91-95");
    EXPECT_EQ(RagdollPuzzle::KillingValues(points, 105), "91-96, 98-99");
    EXPECT_EQ(RagdollPuzzle::KillingValues(points, 10), "none");
}

}  // namespace
