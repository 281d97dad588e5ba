#pragma once
// The screen the game draws to: size in pixels and dots per inch. Defaults to the portrait
// 540x960 at 96 DPI; the application sets the real values when its window opens or resizes.
// Non-positive values are refused with OutOfRangeError. Thread-safe reads.
namespace Platform {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kDefaultDpi = 96.0f;

    static int Width();
    static int Height();
    static float Dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Back to the defaults (tests).
    static void Reset();
};

}  // namespace Platform
