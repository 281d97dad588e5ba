#pragma once
// Time: the frame clocks of the current Application, in seconds.
// DeltaTime is the scaled frame delta (the fixed step inside a fixed step); Unscaled* ignore
// the time scale; RealtimeSinceStartup is wall-clock time. All read 0 with no Application;
// the setters throw InvalidOperationError then.
namespace Platform {

struct Time {
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled time since start (fixed time inside a fixed step).
    static float TimeSinceStart();
    static float UnscaledTime();
    static float FixedTime();
    static float RealtimeSinceStartup();
    static long FrameCount();
    static bool InFixedTimeStep();
};

}  // namespace Platform
