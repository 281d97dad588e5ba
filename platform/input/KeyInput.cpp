#include "platform/input/KeyInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/engine/Application.h"

namespace Platform {

namespace {

bool IsBackKey(const SDL_Keysym& key) {
    return key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK ||
           key.scancode == SDL_SCANCODE_ESCAPE || key.scancode == SDL_SCANCODE_AC_BACK;
}

}  // namespace

KeyInput::~KeyInput() {
    // While the application itself is torn down its handler lists are already gone.
    if (app_ && Application::Current() == app_) app_->RemoveStageHandler(handler_);
}

KeyInput& KeyInput::Install(Application& app) {
    if (auto* k = app.Services().TryGet<KeyInput>()) return *k;
    auto input = std::make_shared<KeyInput>();
    input->app_ = &app;
    KeyInput* raw = input.get();
    input->handler_ = app.AddStageHandler(FrameStage::Input, [raw] { raw->Update(); });
    app.Services().Add<KeyInput>(input);
    return *raw;
}

KeyInput* KeyInput::Current() {
    Application* app = Application::Current();
    return app ? &Install(*app) : nullptr;
}

void KeyInput::HandleSdlEvent(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return;
    if (e.key.keysym.scancode == SDL_SCANCODE_GRAVE) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat) ++consolePresses_;
        return;
    }
    if (!IsBackKey(e.key.keysym)) return;
    // A held key repeats; one press must close one screen, not a screen per repeat.
    if (e.type == SDL_KEYDOWN && e.key.repeat) return;
    // Scancode 0 is kept for scripted taps; every real back key has a non-zero scancode or sym.
    int key = e.key.keysym.scancode != SDL_SCANCODE_UNKNOWN
                  ? static_cast<int>(e.key.keysym.scancode)
                  : static_cast<int>(e.key.keysym.sym);
    queue_.push_back({e.type == SDL_KEYDOWN, key});
}

void KeyInput::PressBack() {
    queue_.push_back({true, 0});
}

void KeyInput::PressConsoleKey() {
    ++consolePresses_;
}

void KeyInput::Update() {
    consoleDown_ = consolePresses_ > 0;
    consolePresses_ = 0;
    backDown_ = false;
    std::vector<Fed> events;
    events.swap(queue_);
    for (const Fed& e : events) {
        auto held = std::find(heldKeys_.begin(), heldKeys_.end(), e.key);
        if (e.down) {
            if (e.key == 0) {
                backDown_ = true;
            } else if (held == heldKeys_.end()) {
                heldKeys_.push_back(e.key);
                backDown_ = true;
            }
        } else if (held != heldKeys_.end()) {
            heldKeys_.erase(held);
        }
    }
}

}  // namespace Platform
