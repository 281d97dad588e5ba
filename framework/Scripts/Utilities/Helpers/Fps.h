#pragma once
// Fps: the frame-time overlay. It hides its own object when it starts; once some code
// activates the object again it keeps an exponential moving average of the unscaled frame
// time (deltaTime += (frame - deltaTime) x 0.1 each frame) and draws, above everything, a
// label at the top-left corner in colour `c`: "<ms with one decimal> ms (<whole fps> fps)",
// with font size (screen height x 2 / 100, integer division) in the rectangle
// (0, 0, w, h x 2 / 100). It draws through the application's RenderSystem when there is one
// (headless runs draw into the null renderer). Main thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct FpsLabel {
    Platform::Rect rect;
    int fontSize = 0;
    Platform::Color color;
    std::string text;
};

class Fps : public Platform::Component {
public:
    float deltaTime = 0;
    Platform::Color c{1, 0, 0, 1};

    // What the overlay draws on a screen of w x h pixels.
    FpsLabel Label(int width, int height) const;
    // One frame of the moving average.
    void Accumulate(float frameTime) { deltaTime += (frameTime - deltaTime) * 0.1f; }

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int layer_ = 0;
};

}  // namespace Tovarin::Scripts::Utilities::Extension
