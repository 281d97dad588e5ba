#pragma once
// The tween engine on the engine's frame loop.
//
// InstallTweens(app) makes the application's one TweenManager, registers it in
// app.Services() (found again with app.Services().Get<TweenManager>()) and updates it in
// FrameStage::Tweens with the frame's scaled and unscaled delta. Call it once per application,
// at start-up (a second call answers the manager already installed). The manager lives as long
// as the application keeps it registered; tweens left when it goes are killed (OnKill runs).
//
// CurrentTweens() answers the manager of Application::Current() and throws
// InvalidOperationError when there is no application or no manager installed.
#include <memory>

#include "platform/engine/Application.h"
#include "platform/tween/TweenManager.h"

namespace Platform {

std::shared_ptr<TweenManager> InstallTweens(Application& app);
TweenManager& CurrentTweens();

}  // namespace Platform
