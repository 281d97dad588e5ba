/*
 * A static front for the current Application's clock: getters go through Read and give zero when
 * no application is running, while setters go through Require and throw. No time is stored here,
 * so each call sees whichever application is current at that moment.
 */
#include "platform/engine/Time.h"

#include "platform/core/Errors.h"
#include "platform/engine/Application.h"

namespace Platform {

namespace {
Application& Require() {
    Application* app = Application::Current();
    if (!app) throw InvalidOperationError("Time: no running Application");
    return *app;
}
// The return type follows f, so the fallback is 0.0f for float getters and false for
// InFixedTimeStep. decltype does not evaluate its operand, so the dereference there needs no
// application.
template <class F>
auto Read(F f) -> decltype(f(*Application::Current())) {
    Application* app = Application::Current();
    return app ? f(*app) : decltype(f(*app))(0);
}
}  // namespace

float Time::DeltaTime() {
    return Read([](Application& a) { return static_cast<float>(a.DeltaTime()); });
}
float Time::UnscaledDeltaTime() {
    return Read([](Application& a) { return static_cast<float>(a.UnscaledDeltaTime()); });
}
float Time::FixedDeltaTime() {
    return Read([](Application& a) { return static_cast<float>(a.FixedDeltaTime()); });
}
void Time::SetFixedDeltaTime(float step) {
    Require().SetFixedDeltaTime(step);
}
float Time::TimeScale() {
    return Read([](Application& a) { return static_cast<float>(a.TimeScale()); });
}
void Time::SetTimeScale(float scale) {
    Require().SetTimeScale(scale);
}
float Time::TimeSinceStart() {
    // Float steps widen as time grows: from 16384 seconds, about 4.5 hours, neighbouring values
    // are about 2 ms apart.
    return Read([](Application& a) { return static_cast<float>(a.TimeSinceStart()); });
}
float Time::UnscaledTime() {
    return Read([](Application& a) { return static_cast<float>(a.UnscaledTime()); });
}
float Time::FixedTime() {
    return Read([](Application& a) { return static_cast<float>(a.FixedTime()); });
}
float Time::RealtimeSinceStartup() {
    return Read([](Application& a) { return static_cast<float>(a.RealtimeSinceStartup()); });
}
long Time::FrameCount() {
    return Read([](Application& a) { return a.FrameCount(); });
}
bool Time::InFixedTimeStep() {
    return Read([](Application& a) { return a.InFixedStep(); });
}

}  // namespace Platform
