#pragma once
// KeyInput: the keyboard keys the game reacts to, per frame: "back" (the escape key or the
// device's back button, SDL_SCANCODE_AC_BACK, whichever comes) and "console" (the backquote key,
// which stands for the developer console's five-finger gesture on a desktop without touch).
//
// Feeding: HandleSdlEvent (whoever pumps SDL events passes every event on; other keys and
// events are ignored, and auto-repeats of a held key are not new presses) or PressBack() from a
// script or test. Fed presses wait in a queue; Update() — run in the Input stage of each frame
// once Install() registered it — applies them and makes the state of this frame:
//   GetBackDown()  a back press arrived since the last frame (true for exactly one frame, however
//                  many presses came in between).
//   GetBack()      a back key is held now (a scripted press is down for its frame only).
//   GetConsoleKeyDown()  the console key went down since the last frame (one frame, like back).
// Main thread only.
#include <vector>

union SDL_Event;

namespace Platform {

class Application;

class KeyInput {
public:
    KeyInput() = default;
    ~KeyInput();
    KeyInput(const KeyInput&) = delete;
    KeyInput& operator=(const KeyInput&) = delete;

    // The key input of app: made, registered in app.Services() and hooked to the Input stage on
    // the first call.
    static KeyInput& Install(Application& app);
    // The current application's key input (installed on demand); null without an application.
    static KeyInput* Current();

    bool GetBackDown() const { return backDown_; }
    bool GetBack() const { return backDown_ || !heldKeys_.empty(); }
    bool GetConsoleKeyDown() const { return consoleDown_; }

    // Feeding (queued until the next Update).
    void HandleSdlEvent(const SDL_Event& event);
    // A tap of back: down in the next frame, not held after it.
    void PressBack();
    // A tap of the console key, for the next frame.
    void PressConsoleKey();

    // Applies the queued events: the state of the new frame.
    void Update();

private:
    struct Fed {
        bool down;
        int key;  // scancode; 0 for a scripted tap
    };
    std::vector<Fed> queue_;
    std::vector<int> heldKeys_;
    bool backDown_ = false;
    int consolePresses_ = 0;
    bool consoleDown_ = false;
    Application* app_ = nullptr;
    int handler_ = 0;
};

}  // namespace Platform
