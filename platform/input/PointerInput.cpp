/*
 * Turns queued mouse and touch events into one pointer state per frame. HandleSdlEvent and the
 * Feed calls append to queue_; Update drops what lasted one frame and then runs the queued events
 * through Apply in order. fingers_ maps held device fingers to small ids, while touches_ is what
 * readers see, including touches that ended in this frame. The primary pointer drives down_, up_
 * and position_. Claims must be made after Update, because it empties them.
 */
#include "platform/input/PointerInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/engine/Application.h"

namespace Platform {

PointerInput::~PointerInput() {
    // While the application itself is torn down its handler lists are already gone.
    if (app_ && Application::Current() == app_) app_->RemoveStageHandler(handler_);
}

PointerInput& PointerInput::Install(Application& app) {
    // A second call finds the registered instance, so the Input stage gets one handler and Update
    // runs once per frame.
    if (auto* p = app.Services().TryGet<PointerInput>()) return *p;
    auto input = std::make_shared<PointerInput>();
    input->app_ = &app;
    PointerInput* raw = input.get();
    input->handler_ = app.AddStageHandler(FrameStage::Input, [raw] { raw->Update(); });
    app.Services().Add<PointerInput>(input);
    return *raw;
}

PointerInput* PointerInput::Current() {
    Application* app = Application::Current();
    return app ? &Install(*app) : nullptr;
}

int PointerInput::TouchCount() const {
    return static_cast<int>(std::count_if(touches_.begin(), touches_.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended;
    }));
}

const Touch* PointerInput::GetTouch(int fingerId) const {
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

Touch* PointerInput::FindTouch(int id) {
    return const_cast<Touch*>(static_cast<const PointerInput*>(this)->GetTouch(id));
}

void PointerInput::SetScreenSize(int width, int height) {
    // At least 1, so a zero or negative size cannot collapse or mirror touch positions. Touches
    // already queued keep the scale they were fed with.
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
}

void PointerInput::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN,
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            FeedMouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // SDL gives finger coordinates as fractions of the window: x 0.5 at the default width
            // of 540 becomes 270.
            Vector2 p{e.tfinger.x * screenW_, e.tfinger.y * screenH_};
            long long finger = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                FeedTouchDown(finger, p);
            } else if (e.type == SDL_FINGERUP) {
                FeedTouchUp(finger, p);
            } else {
                FeedTouchMove(finger, p);
            }
            return;
        }
        default:
            return;
    }
}

void PointerInput::FeedMouseButton(bool down, Vector2 p) {
    queue_.push_back({down ? Kind::MouseDown : Kind::MouseUp, 0, p});
}
void PointerInput::FeedMouseMove(Vector2 p) {
    queue_.push_back({Kind::MouseMove, 0, p});
}
void PointerInput::FeedTouchDown(long long f, Vector2 p) {
    queue_.push_back({Kind::TouchDown, f, p});
}
void PointerInput::FeedTouchMove(long long f, Vector2 p) {
    queue_.push_back({Kind::TouchMove, f, p});
}
void PointerInput::FeedTouchUp(long long f, Vector2 p) {
    queue_.push_back({Kind::TouchUp, f, p});
}

void PointerInput::Update() {
    down_ = up_ = false;
    claims_.clear();
    // Ended touches stayed for one frame so readers could see the release. They go before new
    // events are applied, which also frees their ids.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::vector<Fed> events;
    events.swap(queue_);
    for (const Fed& e : events) Apply(e);
}

void PointerInput::Apply(const Fed& e) {
    switch (e.kind) {
        case Kind::MouseDown:
            mousePosition_ = e.position;
            if (mouseHeld_) return;
            mouseHeld_ = true;
            // If a finger is primary, the press is remembered in mouseHeld_ but raises neither
            // down_ now nor up_ on its release.
            if (primary_ == kNone) {
                primary_ = primaryId_ = kMousePointerId;
                down_ = true;
                position_ = e.position;
            }
            return;
        case Kind::MouseUp:
            mousePosition_ = e.position;
            if (!mouseHeld_) return;
            mouseHeld_ = false;
            if (primary_ == kMousePointerId) {
                // primaryId_ keeps its value, so in the release frame IsPointerOverUi() still asks
                // about the pointer that was let go.
                primary_ = kNone;
                up_ = true;
                position_ = e.position;
            }
            return;
        case Kind::MouseMove:
            mousePosition_ = e.position;
            // A hovering mouse still moves the pointer position while nothing is held.
            if (primary_ == kMousePointerId || primary_ == kNone) position_ = e.position;
            return;
        case Kind::TouchDown: {
            auto known = std::find_if(fingers_.begin(), fingers_.end(),
                                      [&](const Finger& f) { return f.device == e.finger; });
            if (known != fingers_.end()) return;  // already down
            int id = 0;
            // Takes the lowest id that neither a held finger nor a listed touch uses. With fingers
            // 0 and 1 down, if 0 lifts and a new finger lands in the same frame, the new one gets
            // 2, because the ended touch still shows as 0; a frame later it would get 0.
            while (std::any_of(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.id == id; }) ||
                   GetTouch(id)) {
                ++id;
            }
            fingers_.push_back({e.finger, id});
            touches_.push_back({id, e.position, {}, TouchPhase::Began});
            if (primary_ == kNone) {
                primary_ = primaryId_ = id;
                down_ = true;
                position_ = e.position;
            }
            return;
        }
        case Kind::TouchMove:
        case Kind::TouchUp: {
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return f.device == e.finger; });
            if (it == fingers_.end()) return;  // never went down: ignore
            int id = it->id;
            Touch* t = FindTouch(id);
            if (t) {
                // Adds up over the frame: moves from x 10 to 14 and then to 20 give a delta of 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (e.kind == Kind::TouchUp) {
                    t->phase = TouchPhase::Ended;
                } else if (t->phase != TouchPhase::Began) {
                    // A touch that began in this frame stays Began even if it moved, so readers do
                    // not miss its start.
                    t->phase = TouchPhase::Moved;
                }
            }
            if (primary_ == id) position_ = e.position;
            if (e.kind == Kind::TouchUp) {
                fingers_.erase(it);
                if (primary_ == id) {
                    // No other held finger or mouse button takes over; the next press starts a new
                    // primary.
                    primary_ = kNone;
                    up_ = true;
                }
            }
            return;
        }
    }
}

int PointerInput::AddUiQuery(UiQuery query) {
    uiQueries_.emplace_back(nextQueryId_, std::move(query));
    return nextQueryId_++;
}

void PointerInput::RemoveUiQuery(int id) {
    std::erase_if(uiQueries_, [id](const auto& q) { return q.first == id; });
}

void PointerInput::Claim(int pointerId) {
    claims_.push_back(pointerId);
}

// Claims are checked first and need no position; the queries are then asked in the order they were
// added until one says yes. An unclaimed id that is neither the primary, the mouse nor a listed
// touch is not over UI. A query must not add or remove queries while it is asked, since that would
// break the loop over uiQueries_.
bool PointerInput::IsPointerOverUi(int pointerId) const {
    if (std::find(claims_.begin(), claims_.end(), pointerId) != claims_.end()) return true;
    Vector2 p = position_;
    if (pointerId != primaryId_) {
        if (pointerId == kMousePointerId) {
            p = mousePosition_;
        } else if (const Touch* t = GetTouch(pointerId)) {
            p = t->position;
        } else {
            return false;
        }
    }
    for (const auto& [id, query] : uiQueries_) {
        if (query && query(pointerId, p)) return true;
    }
    return false;
}

}  // namespace Platform
