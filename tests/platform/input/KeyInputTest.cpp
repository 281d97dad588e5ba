/*
 * Feeds hand-made SDL key events and scripted presses to KeyInput and checks frame by frame what
 * it reports for the back key and the console key. Nothing fed in counts until Update turns it
 * into the state of one frame, so the steps are feed, Update, compare. Escape and the device's
 * back button share one state. The last test installs the input in an application, whose frames
 * then call Update.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/input/KeyInput.h"

using namespace Platform;

namespace {

// Starts from a zeroed event, so fields not set here hold no garbage. Keycode and scancode are
// both filled, which keeps the tests independent of the one KeyInput reads.
SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event EscDown(bool repeat = false) {
    return Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, repeat);
}
SDL_Event EscUp() {
    return Key(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
}

// Pairs the one-frame press with the held state, so a single comparison catches a mistake in
// either.
struct State {
    bool down, held;
    bool operator==(const State&) const = default;
};
State Of(const KeyInput& in) {
    return {in.GetBackDown(), in.GetBack()};
}

TEST(KeyInput, EscapeAndDeviceBackArePressedForOneFrameAndHeldUntilReleased) {
    struct Case {
        const char* name;
        SDL_Event down, up;
    };
    const Case cases[] = {
        {"escape", EscDown(), EscUp()},
        {"device back", Key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK),
         Key(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new input for each case, so no key held in one carries over to the next.
        KeyInput in;
        in.HandleSdlEvent(c.down);
        in.Update();
        EXPECT_EQ(Of(in), (State{true, true}));
        // An Update with no new events ends the press but not the hold, which lasts until the
        // key-up arrives.
        in.Update();
        EXPECT_EQ(Of(in), (State{false, true}));
        in.HandleSdlEvent(c.up);
        in.Update();
        EXPECT_EQ(Of(in), (State{false, false}));
    }
}

TEST(KeyInput, RepeatsOtherKeysAndOtherEventsAreNoPress) {
    KeyInput in;
    in.HandleSdlEvent(EscDown());
    in.Update();
    in.HandleSdlEvent(EscDown(true));
    in.HandleSdlEvent(EscDown(true));
    in.Update();
    EXPECT_EQ(Of(in), (State{false, true})) << "auto-repeat of a held key";
    // Escape is released in the same batch, so a flag still set afterwards could only come from
    // the other keys or the quit event.
    in.HandleSdlEvent(EscUp());
    in.HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    in.HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    in.HandleSdlEvent(quit);
    in.Update();
    EXPECT_EQ(Of(in), (State{false, false}));
}

TEST(KeyInput, PressAndReleaseWithinOneFrameStillCountsAsPressed) {
    KeyInput in;
    in.HandleSdlEvent(EscDown());
    in.HandleSdlEvent(EscUp());
    in.Update();
    // Held is true for this frame although the key is already up again, so code that reads only
    // the held state does not miss a quick tap.
    EXPECT_EQ(Of(in), (State{true, true}));
    in.Update();
    EXPECT_EQ(Of(in), (State{false, false}));
}

TEST(KeyInput, ScriptedPressIsOneFrameTap) {
    KeyInput in;
    in.PressBack();
    EXPECT_FALSE(in.GetBackDown()) << "fed presses wait for the next frame";
    in.Update();
    EXPECT_EQ(Of(in), (State{true, true}));
    in.Update();
    EXPECT_EQ(Of(in), (State{false, false}));
}

TEST(KeyInput, BackquoteIsTheConsoleKeyForOneFrameWithoutRepeatsOrBack) {
    KeyInput in;
    in.HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE));
    in.Update();
    EXPECT_TRUE(in.GetConsoleKeyDown());
    EXPECT_EQ(Of(in), (State{false, false})) << "the console key is not back";
    in.HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, true));
    in.Update();
    EXPECT_FALSE(in.GetConsoleKeyDown()) << "auto-repeat of the held key";
    // The real key is let go first, so the scripted press below counts as a new one and not as
    // part of the hold.
    in.HandleSdlEvent(Key(SDL_KEYUP, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE));
    in.PressConsoleKey();
    in.Update();
    EXPECT_TRUE(in.GetConsoleKeyDown());
    in.Update();
    EXPECT_FALSE(in.GetConsoleKeyDown());
}

TEST(KeyInput, InstalledInputUpdatesInTheInputStage) {
    Application app;
    KeyInput& in = KeyInput::Install(app);
    // A second install returns the input already there, so pending presses and held keys are not
    // lost.
    EXPECT_EQ(&KeyInput::Install(app), &in);
    EXPECT_EQ(KeyInput::Current(), &in);
    bool seenInUpdate = false;
    // The handler reads the press in the very frame it was fed for, so the input has to be updated
    // before the Update stage's handlers run.
    app.AddStageHandler(FrameStage::Update, [&] { seenInUpdate = in.GetBackDown(); });
    in.PressBack();
    app.RunFrames(1);
    EXPECT_TRUE(seenInUpdate);
    app.RunFrames(1);
    EXPECT_FALSE(seenInUpdate);
}

}  // namespace
