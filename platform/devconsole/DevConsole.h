#pragma once
// DevConsole: the developer console, a Dear ImGui window drawn over the game (above the UI and
// the frame-time label) with the engine console's lines and a frame-time overlay.
//
// The component collects every engine console line from its creation (Awake) to its
// destruction, keeping the newest `maxLines`; colour markup is stripped. While open
// (SetActive(true)) it adds a render layer that runs one ImGui frame per rendered frame: on the
// SDL backends through ImGuiSdlRenderBackend (SDL_RenderGeometryRaw), on the null renderer
// through ImGuiNullRenderBackend, so it runs headless too. The pointer over its window is
// claimed for the UI, so taps on the console do not reach the game.
//
// The window shows the device id (the platform's application-specific random id), the frame
// time (moving average in ms and fps, with a plot of the last 120 frames) and the lines.
// Commands (clear the lines, show or hide the frame time) work only when not read-only; a
// read-only console shows everything and changes nothing. Opening and closing is left to whoever
// owns the gesture. Main thread only.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/devconsole/ImGuiRenderBackend.h"
#include "platform/engine/Component.h"

struct ImGuiContext;

namespace Platform {

class IRenderer;
class Registry;

class DevConsole : public Component {
public:
    static constexpr int kRenderLayerOrder = 20000;
    static constexpr const char* kTitle = "Developer console";

    DevConsole() = default;
    DevConsole(const DevConsole& other);
    ~DevConsole() override;

    bool IsActive() const { return active_; }
    void SetActive(bool active);
    bool IsReadOnly() const { return readOnly; }
    void SetReadOnly(bool value) { readOnly = value; }

    const std::deque<ConsoleLine>& Lines() const { return lines_; }
    // The commands; ignored when read-only.
    void ClearLines();
    void SetShowFrameTime(bool show);
    // The moving average of the unscaled frame time, in seconds.
    float FrameTime() const { return frameTime_; }
    // The backend of the last drawn frame (tests look at the null one's counts).
    ImGuiRenderBackend* Backend() const { return backend_.get(); }

    static void Register(Registry& registry);

    bool readOnly = true;
    int maxLines = 500;
    bool showFrameTime = true;
    float fontSize = 18;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Draw(IRenderer& renderer);
    void BuildWindow(float width, float height);
    void EnsureContext();
    void ChooseBackend(IRenderer& renderer);

    bool active_ = false;
    int listener_ = 0;
    int layer_ = 0;
    int uiQuery_ = 0;
    std::deque<ConsoleLine> lines_;
    std::vector<float> frameTimes_;
    float frameTime_ = 0;
    std::string deviceId_;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ImGuiRenderBackend> backend_;
    // The window's last rectangle in screen pixels (x, y, w, h), for the pointer claim.
    float window_[4] = {0, 0, 0, 0};
    bool scrollToEnd_ = true;
};

}  // namespace Platform
