#pragma once
// PointerInput: the pointer state of each frame, from the SDL mouse and touch events or from a
// script (ScriptedPointer, for tests).
//
// Feeding: HandleSdlEvent (whoever pumps SDL events passes them on; mouse events that SDL
// synthesises from touches and touches synthesised from the mouse are dropped, so one finger
// is one pointer) or the Feed* calls. Fed events wait in a queue; Update() — run in the Input
// stage of each frame once Install() registered it — applies them in order and makes the
// state of this frame.
//
// The primary pointer is the first touch that went down while no pointer was held, or the
// left mouse button; it stays primary until it is released, even when more fingers follow.
// Pressed and released in one frame, both PointerDown and PointerUp are true in that frame and
// Pointer (held) is false. Positions are screen pixels, origin top left, y down. Touch
// positions from SDL are normalised; they are scaled by SetScreenSize (540x960 by default).
//
// Touches: every finger down this frame, held, or released this frame, with a finger id that is
// the lowest free index (0, 1, ...). TouchCount counts the fingers down now (not those released
// this frame).
//
// UI: the UI event system claims pointers over UI in one of two ways: a query added with
// AddUiQuery (asked on demand with the pointer id and position), or Claim(pointerId) for the
// current frame. IsPointerOverUi answers whether the pointer is claimed. Main thread only.
#include <functional>
#include <vector>

#include "platform/engine/Math.h"

union SDL_Event;

namespace Platform {

class Application;

inline constexpr int kMousePointerId = -1;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class PointerInput {
public:
    PointerInput() = default;
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // The input of app: made, registered in app.Services() and hooked to the Input stage on
    // the first call.
    static PointerInput& Install(Application& app);
    // The current application's input (installed on demand); null without an application.
    static PointerInput* Current();

    // The primary pointer in this frame.
    bool GetPointerDown() const { return down_; }
    bool GetPointer() const { return primary_ != kNone; }
    bool GetPointerUp() const { return up_; }
    Vector2 PointerPosition() const { return position_; }
    // kMousePointerId, a finger id, or the last one after a release.
    int PrimaryPointerId() const { return primaryId_; }

    int TouchCount() const;
    const std::vector<Touch>& Touches() const { return touches_; }
    // The touch with that finger id, or null.
    const Touch* GetTouch(int fingerId) const;

    // Feeding (queued until the next Update).
    void HandleSdlEvent(const SDL_Event& event);
    void SetScreenSize(int width, int height);
    void FeedMouseButton(bool down, Vector2 position);
    void FeedMouseMove(Vector2 position);
    // SDL finger ids are mapped to finger ids here.
    void FeedTouchDown(long long deviceFinger, Vector2 position);
    void FeedTouchMove(long long deviceFinger, Vector2 position);
    void FeedTouchUp(long long deviceFinger, Vector2 position);

    // Applies the queued events: the state of the new frame.
    void Update();

    // UI claims.
    using UiQuery = std::function<bool(int pointerId, Vector2 position)>;
    int AddUiQuery(UiQuery query);
    void RemoveUiQuery(int id);
    void Claim(int pointerId);
    bool IsPointerOverUi() const { return IsPointerOverUi(primaryId_); }
    bool IsPointerOverUi(int pointerId) const;

private:
    enum class Kind { MouseDown, MouseUp, MouseMove, TouchDown, TouchMove, TouchUp };
    struct Fed {
        Kind kind;
        long long finger;
        Vector2 position;
    };
    struct Finger {
        long long device;
        int id;
    };
    static constexpr int kNone = -2;

    void Apply(const Fed& e);
    Touch* FindTouch(int id);

    std::vector<Fed> queue_;
    std::vector<Touch> touches_;
    std::vector<Finger> fingers_;
    int primary_ = kNone;
    int primaryId_ = kMousePointerId;
    bool down_ = false, up_ = false;
    bool mouseHeld_ = false;
    Vector2 position_;
    Vector2 mousePosition_;
    int screenW_ = 540, screenH_ = 960;
    std::vector<std::pair<int, UiQuery>> uiQueries_;
    int nextQueryId_ = 1;
    std::vector<int> claims_;
    Application* app_ = nullptr;
    int handler_ = 0;
};

// Drives a PointerInput by hand: tests and scripted demos. Each call queues what a device
// would send; it takes effect at the next Update (the next frame).
class ScriptedPointer {
public:
    explicit ScriptedPointer(PointerInput& input) : input_(input) {}
    void Press(Vector2 screen) { input_.FeedMouseButton(true, last_ = screen); }
    void MoveTo(Vector2 screen) { input_.FeedMouseMove(last_ = screen); }
    // Releases where the mouse was last pressed or moved.
    void Release() { input_.FeedMouseButton(false, last_); }
    void Release(Vector2 screen) { input_.FeedMouseButton(false, last_ = screen); }
    void TouchDown(int finger, Vector2 screen) { input_.FeedTouchDown(finger, screen); }
    void TouchMove(int finger, Vector2 screen) { input_.FeedTouchMove(finger, screen); }
    void TouchUp(int finger, Vector2 screen) { input_.FeedTouchUp(finger, screen); }

private:
    PointerInput& input_;
    Vector2 last_;
};

}  // namespace Platform
