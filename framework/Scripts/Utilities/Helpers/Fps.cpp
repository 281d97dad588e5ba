/*
 * Measures a smoothed frame time and draws it as text through a render layer. OnEnable adds the
 * layer and OnDisable removes it, while Update feeds the average. The layer's callback asks Label
 * for the text at the current screen size, and layer_ links the two ends, with 0 meaning no layer.
 */
#include "framework/Scripts/Utilities/Helpers/Fps.h"

#include <cstdio>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/IRenderer.h"
#include "platform/render/RenderSystem.h"

namespace Tovarin::Scripts::Utilities::Extension {

namespace {
// Above the world and the UI canvas.
constexpr int kOverlayOrder = 10000;
}  // namespace

FpsLabel Fps::Label(int width, int height) const {
    // A height of 1080 gives 2160 / 100 = 21. An average of 0.02 prints "20.0 ms (50 fps)"; zero,
    // before the first frame is counted, prints 0 fps instead of dividing by zero.
    const int size = height * 2 / 100;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0f,
                  deltaTime > 0 ? 1.0f / deltaTime : 0.0f);
    return FpsLabel{Platform::Rect(0, 0, static_cast<float>(width), static_cast<float>(size)), size,
                    c, text};
}

void Fps::Start() {
    GetGameObject()->SetActive(false);
}

void Fps::Update() {
    Accumulate(Platform::Time::UnscaledDeltaTime());
}

void Fps::OnEnable() {
    Platform::Application* app = Platform::Application::Current();
    auto* render = app ? app->Services().TryGet<Platform::RenderSystem>() : nullptr;
    if (render == nullptr || layer_ != 0) return;
    // The callback holds a handle, not this, so it can notice that the component is gone and draw
    // nothing.
    Platform::Handle<Fps> self(this);
    layer_ = render->AddLayer(kOverlayOrder, "Fps", [self](Platform::IRenderer& renderer) {
        const Fps* fps = self.Get();
        if (fps == nullptr || !fps->HasStarted()) return;
        const FpsLabel label = fps->Label(renderer.Width(), renderer.Height());
        renderer.DrawText(label.text, label.rect.Position(),
                          Platform::TextStyle{static_cast<float>(label.fontSize), label.color,
                                              Platform::TextAlign::Left});
    });
}

void Fps::OnDisable() {
    Platform::Application* app = Platform::Application::Current();
    auto* render = app ? app->Services().TryGet<Platform::RenderSystem>() : nullptr;
    if (render != nullptr && layer_ != 0) render->RemoveLayer(layer_);
    // Cleared even without a render system, so that the next OnEnable can add a layer again.
    layer_ = 0;
}

}  // namespace Tovarin::Scripts::Utilities::Extension
