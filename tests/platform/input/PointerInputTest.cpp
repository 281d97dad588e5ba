/*
 * Drives PointerInput with scripted mouse and touch calls and with raw SDL events, then checks the
 * press, hold and release flags, the position and the touch records. Each step feeds events, calls
 * Update once for the frame and reads the result. The three flags follow one primary pointer,
 * while every finger also has its own record under a small index. UI claims are tested last, both
 * by a query on the position and by a direct claim.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/PointerInput.h"

using namespace Platform;

namespace {

// Values go in the order down, held, up, so {true, true, false} is the frame of a press.
struct Frame {
    bool down, held, up;
    bool operator==(const Frame&) const = default;
};
Frame State(const PointerInput& in) {
    return {in.GetPointerDown(), in.GetPointer(), in.GetPointerUp()};
}

TEST(PointerInput, MousePressHoldReleaseAcrossFrames) {
    PointerInput in;
    ScriptedPointer p(in);
    p.Press({10, 20});
    in.Update();
    EXPECT_EQ(State(in), (Frame{true, true, false}));
    EXPECT_EQ(in.PointerPosition(), Vector2(10, 20));
    p.MoveTo({30, 40});
    in.Update();
    EXPECT_EQ(State(in), (Frame{false, true, false}));
    EXPECT_EQ(in.PointerPosition(), Vector2(30, 40));
    p.Release();
    in.Update();
    EXPECT_EQ(State(in), (Frame{false, false, true}));
    EXPECT_EQ(in.PointerPosition(), Vector2(30, 40));
    in.Update();
    EXPECT_EQ(State(in), (Frame{false, false, false}));
}

TEST(PointerInput, PressAndReleaseInOneFrameShowBothEdges) {
    PointerInput in;
    ScriptedPointer p(in);
    p.Press({5, 5});
    p.Release({6, 6});
    in.Update();
    // Held is false because the pointer is already up when the frame is worked out, so code that
    // polls only GetPointer misses such a tap. The position is that of the release.
    EXPECT_EQ(State(in), (Frame{true, false, true}));
    EXPECT_EQ(in.PointerPosition(), Vector2(6, 6));
}

TEST(PointerInput, FirstTouchStaysPrimaryWhileOthersComeAndGo) {
    PointerInput in;
    ScriptedPointer p(in);
    // 100 and 200 are raw finger ids. The input gives fingers small indices in order of arrival:
    // 100 becomes 0 and 200 becomes 1.
    p.TouchDown(100, {1, 1});
    in.Update();
    EXPECT_EQ(in.PrimaryPointerId(), 0);
    p.TouchDown(200, {50, 50});
    p.TouchMove(100, {2, 2});
    in.Update();
    EXPECT_EQ(in.TouchCount(), 2);
    EXPECT_FALSE(in.GetPointerDown());  // a second finger is no new press
    EXPECT_EQ(in.PointerPosition(), Vector2(2, 2));
    ASSERT_NE(in.GetTouch(1), nullptr);
    EXPECT_EQ(in.GetTouch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0)->phase, TouchPhase::Moved);
    // The change since the previous frame: (2, 2) - (1, 1) = (1, 1).
    EXPECT_EQ(in.GetTouch(0)->deltaPosition, Vector2(1, 1));

    p.TouchUp(100, {3, 3});
    in.Update();
    // The flags follow the first finger, so they report a release although finger 200 is still
    // down.
    EXPECT_EQ(State(in), (Frame{false, false, true}));
    // A lifted finger no longer counts, yet its record can be read for this one frame with the
    // phase Ended.
    EXPECT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0)->phase, TouchPhase::Ended);
    // The mouse cannot take over while a finger is down, and a new finger reuses index 0.
    p.TouchDown(300, {9, 9});
    in.Update();
    EXPECT_EQ(in.GetTouch(0)->phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.PrimaryPointerId(), 0);
    // Events for a finger that never went down are ignored.
    p.TouchUp(999, {0, 0});
    in.Update();
    // Fingers 200 and 300 are down, and the stray event for 999 has removed neither.
    EXPECT_EQ(in.TouchCount(), 2);
}

TEST(PointerInput, SdlEventsScaleTouchesAndDropSynthesisedDuplicates) {
    PointerInput in;
    in.SetScreenSize(200, 400);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    // SDL reports finger positions as fractions of the window, hence 0.5 * 200 = 100 and 0.25 *
    // 400 = 100 below.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    in.HandleSdlEvent(e);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of the touch
    m.button.button = SDL_BUTTON_LEFT;
    in.HandleSdlEvent(m);
    in.Update();
    EXPECT_TRUE(in.GetPointerDown());
    // The mouse copy carries zero coordinates, so a position of (0, 0) here would mean it had been
    // let through.
    EXPECT_EQ(in.PointerPosition(), Vector2(100, 100));
    EXPECT_EQ(in.TouchCount(), 1);
    e.type = SDL_FINGERUP;
    in.HandleSdlEvent(e);
    in.Update();
    EXPECT_TRUE(in.GetPointerUp());

    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    // Not the touch mouse id, so this event has to be ignored for its button alone.
    right.button.which = 0;
    right.button.button = SDL_BUTTON_RIGHT;
    in.HandleSdlEvent(right);
    in.Update();
    EXPECT_FALSE(in.GetPointerDown());
}

TEST(PointerInput, UiClaimsByQueryAndByFrame) {
    PointerInput in;
    ScriptedPointer p(in);
    // The query is asked with a pointer id and a position. Here it covers the top 100 pixels: y =
    // 50 is inside and y = 500 is not.
    int q = in.AddUiQuery([](int, Vector2 pos) { return pos.y < 100; });  // a top bar
    p.Press({10, 50});
    in.Update();
    EXPECT_TRUE(in.IsPointerOverUi());
    p.MoveTo({10, 500});
    in.Update();
    EXPECT_FALSE(in.IsPointerOverUi());
    // A claim shows at once, without waiting for Update, and the next Update drops it even though
    // the button is still held.
    in.Claim(kMousePointerId);
    EXPECT_TRUE(in.IsPointerOverUi());
    in.Update();  // a claim lasts for its frame
    EXPECT_FALSE(in.IsPointerOverUi());
    in.RemoveUiQuery(q);
    // Back at the point the query covered before, so the false result shows that the removal took
    // effect.
    p.MoveTo({10, 50});
    in.Update();
    EXPECT_FALSE(in.IsPointerOverUi());
}

}  // namespace
