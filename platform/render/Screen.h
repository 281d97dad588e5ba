#pragma once
// Screen: the size in pixels of the program's output (the window's drawable, or the
// off-screen image). The render system sets it each frame from its renderer; it is
// 540x960 until then. Cameras without a target size of their own measure against it.
// Main thread only.
namespace Platform {

class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    // Values below 1 are taken as 1.
    static void SetSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
};

}  // namespace Platform
