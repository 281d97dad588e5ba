/*
 * Holds the screen size and DPI in process-wide atomics. The size is one packed 64-bit value,
 * while the DPI is stored apart from it, so a reader can meet a new size with the old DPI.
 */
#include "platform/device/Screen.h"

#include <atomic>
#include <string>

#include "platform/core/Errors.h"

namespace Platform {
namespace {

struct ScreenState {
    // Both sides in one word, so a reader never sees the width of one size and the height of
    // another.
    std::atomic<unsigned long long> size{
        (static_cast<unsigned long long>(Screen::kDefaultWidth) << 32) |
        static_cast<unsigned>(Screen::kDefaultHeight)};
    std::atomic<float> dpi{Screen::kDefaultDpi};
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() {
    return static_cast<int>(State().size.load() >> 32);
}
int Screen::Height() {
    return static_cast<int>(State().size.load() & 0xFFFFFFFFu);
}
float Screen::Dpi() {
    return State().dpi.load();
}

void Screen::SetSize(int width, int height) {
    // Checked before storing, so a refused size leaves the previous one in place.
    if (width <= 0 || height <= 0)
        throw OutOfRangeError("Screen size must be positive, not " + std::to_string(width) + "x" +
                              std::to_string(height));
    // Width goes in the upper 32 bits, height in the lower: 540x960 is stored as 540 * 2^32 + 960.
    State().size.store((static_cast<unsigned long long>(width) << 32) |
                       static_cast<unsigned>(height));
}

void Screen::SetDpi(float dpi) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(dpi > 0)) throw OutOfRangeError("Screen DPI must be positive");
    State().dpi.store(dpi);
}

void Screen::Reset() {
    SetSize(kDefaultWidth, kDefaultHeight);
    SetDpi(kDefaultDpi);
}

}  // namespace Platform
