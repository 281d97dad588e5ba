/*
 * Gathers console lines and frame times while closed as well as open, and draws them through its
 * own ImGui context only while open. Awake subscribes to the console and Update feeds the frame
 * statistics. SetActive adds or removes a render layer, whose callback runs Draw, and a pointer
 * query that reads window_. Draw prepares context and backend, runs one ImGui frame and passes the
 * result to the backend; BuildWindow stores the rectangle in window_ that the query tests next.
 */
#include "platform/devconsole/DevConsole.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/Registry.h"
#include "platform/devconsole/ImGuiRenderBackend.h"
#include "platform/device/Device.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Fonts.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"

namespace Platform {

namespace {

// At 60 frames per second this is about two seconds of history.
constexpr std::size_t kFramePlot = 120;

ImVec4 LineColor(ConsoleLevel level) {
    switch (level) {
        case ConsoleLevel::Warning:
            return ImVec4(1.0f, 0.85f, 0.35f, 1);
        case ConsoleLevel::Error:
        case ConsoleLevel::Exception:
            return ImVec4(1.0f, 0.45f, 0.42f, 1);
        default:
            return ImVec4(0.92f, 0.92f, 0.92f, 1);
    }
}

// The game's palette, toned for a dark overlay.
void Style() {
    ImGuiStyle& s = ImGui::GetStyle();
    // Goes first because it overwrites the whole colour table, including the entries set below.
    ImGui::StyleColorsDark(&s);
    s.WindowRounding = 10;
    s.FrameRounding = 6;
    s.GrabRounding = 6;
    s.WindowPadding = ImVec2(12, 10);
    s.ItemSpacing = ImVec2(8, 6);
    s.WindowBorderSize = 0;
    s.Colors[ImGuiCol_WindowBg] = ImVec4(0.10f, 0.12f, 0.16f, 0.90f);
    s.Colors[ImGuiCol_TitleBg] = ImVec4(0.204f, 0.471f, 0.784f, 1);
    s.Colors[ImGuiCol_TitleBgActive] = ImVec4(0.204f, 0.471f, 0.784f, 1);
    s.Colors[ImGuiCol_Button] = ImVec4(0.235f, 0.667f, 0.314f, 1);
    s.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.30f, 0.75f, 0.38f, 1);
    s.Colors[ImGuiCol_ButtonActive] = ImVec4(0.18f, 0.55f, 0.26f, 1);
    s.Colors[ImGuiCol_FrameBg] = ImVec4(0.16f, 0.19f, 0.25f, 1);
    s.Colors[ImGuiCol_PlotLines] = ImVec4(0.98f, 0.78f, 0.25f, 1);
}

}  // namespace

// Copies the settings only. The listener, layer, query and context stay with the source; sharing
// them would make two destructors release the same things.
DevConsole::DevConsole(const DevConsole& other)
    : Component(other),
      readOnly(other.readOnly),
      maxLines(other.maxLines),
      showFrameTime(other.showFrameTime),
      fontSize(other.fontSize) {}

DevConsole::~DevConsole() {
    // OnDestroy zeroes listener_, so this removes it only when that has not run; the callback
    // holds a raw this and must not outlive the object.
    if (listener_) Console::RemoveListener(listener_);
    if (context_) ImGui::DestroyContext(context_);
}

void DevConsole::Awake() {
    listener_ = Console::AddListener([this](const ConsoleLine& line) {
        // The limit is read again on every line, so lowering maxLines from 500 to 100 drops 401
        // lines when the next one arrives. Zero or a negative value keeps one line.
        lines_.push_back({line.level, Console::RenderMarkup(line.text, false)});
        while (static_cast<int>(lines_.size()) > std::max(1, maxLines)) lines_.pop_front();
        scrollToEnd_ = true;
    });
}

void DevConsole::OnDestroy() {
    SetActive(false);
    if (listener_) Console::RemoveListener(listener_);
    listener_ = 0;
}

void DevConsole::Update() {
    const float dt = Time::UnscaledDeltaTime();
    // Moves a tenth of the way to the new value: from 0, two frames of 0.020 s give 0.002 and then
    // 0.0038.
    frameTime_ += (dt - frameTime_) * 0.1f;
    frameTimes_.push_back(dt * 1000.0f);
    if (frameTimes_.size() > kFramePlot) frameTimes_.erase(frameTimes_.begin());
}

void DevConsole::SetActive(bool active) {
    // A repeated open would add a second layer and lose the id of the first.
    if (active == active_) return;
    active_ = active;
    Application* app = Application::Current();
    auto* render = app ? app->Services().TryGet<RenderSystem>() : nullptr;
    auto* pointer = app ? PointerInput::Current() : nullptr;
    if (active) {
        if (deviceId_.empty()) deviceId_ = Device::UniqueIdentifier();
        // The callbacks hold a handle instead of this and test it on each call, so they do nothing
        // once the component is gone.
        Handle<DevConsole> self(this);
        if (render)
            layer_ = render->AddLayer(kRenderLayerOrder, "DevConsole", [self](IRenderer& r) {
                if (DevConsole* c = self.Get()) c->Draw(r);
            });
        if (pointer)
            uiQuery_ = pointer->AddUiQuery([self](int, Vector2 p) {
                const DevConsole* c = self.Get();
                if (!c || !c->active_) return false;
                const float* w = c->window_;
                // Left and top edges belong to the window, right and bottom do not. With zero size
                // no point passes, so nothing is claimed before the first draw.
                return p.x >= w[0] && p.y >= w[1] && p.x < w[0] + w[2] && p.y < w[1] + w[3];
            });
        scrollToEnd_ = true;
    } else {
        if (render && layer_) render->RemoveLayer(layer_);
        if (pointer && uiQuery_) pointer->RemoveUiQuery(uiQuery_);
        layer_ = uiQuery_ = 0;
        // Otherwise reopening would claim the old rectangle before the window is drawn again.
        window_[2] = window_[3] = 0;
    }
}

void DevConsole::ClearLines() {
    if (readOnly) return;
    lines_.clear();
}

void DevConsole::SetShowFrameTime(bool show) {
    if (readOnly) return;
    showFrameTime = show;
}

// Runs once, on the first draw, so a later change of fontSize does not reach the built atlas.
void DevConsole::EnsureContext() {
    if (context_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    // CreateContext leaves an already current context in place, so the switch must be explicit for
    // GetIO and Style to act on this one.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImFontConfig config;
    config.OversampleH = 2;
    // Only a probe: ImGui can assert on a missing font file, so its built-in font is chosen
    // beforehand.
    std::FILE* font = std::fopen(Fonts::kDefaultPath, "rb");
    if (font) {
        std::fclose(font);
        io.Fonts->AddFontFromFileTTF(Fonts::kDefaultPath, fontSize, &config);
    } else {
        io.Fonts->AddFontDefault();
    }
    // ImGui needs a built atlas at NewFrame, and the null backend uploads no texture that would
    // trigger it.
    io.Fonts->Build();
    Style();
    ImGui::SetCurrentContext(previous);
}

void DevConsole::ChooseBackend(IRenderer& renderer) {
    auto* sdl = dynamic_cast<SdlRenderer*>(&renderer);
    if (sdl) {
        auto* current = dynamic_cast<ImGuiSdlRenderBackend*>(backend_.get());
        // The font texture belongs to one SDL renderer, so a different native renderer needs a new
        // backend, which uploads its own.
        if (!current || current->Renderer() != sdl->Native())
            backend_ = std::make_unique<ImGuiSdlRenderBackend>(sdl->Native());
    } else if (!dynamic_cast<ImGuiNullRenderBackend*>(backend_.get())) {
        backend_ = std::make_unique<ImGuiNullRenderBackend>();
    }
}

void DevConsole::Draw(IRenderer& renderer) {
    if (!active_) return;
    EnsureContext();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ChooseBackend(renderer);

    ImGuiIO& io = ImGui::GetIO();
    const float width = static_cast<float>(std::max(1, renderer.Width()));
    const float height = static_cast<float>(std::max(1, renderer.Height()));
    io.DisplaySize = ImVec2(width, height);
    // ImGui requires a positive time step; a frame of zero length becomes 0.0001 s.
    io.DeltaTime = std::max(1e-4f, Time::UnscaledDeltaTime());
    if (PointerInput* pointer = PointerInput::Current()) {
        const Vector2 p = pointer->PointerPosition();
        io.MousePos = ImVec2(p.x, p.y);
        io.MouseDown[0] = pointer->GetPointer() || pointer->GetPointerDown();
    }

    // Must precede ImGui::NewFrame: the SDL backend sets the font's texture id here, and draw
    // commands record that id.
    backend_->NewFrame();
    ImGui::NewFrame();
    BuildWindow(width, height);
    ImGui::Render();
    backend_->Render(ImGui::GetDrawData());
    ImGui::SetCurrentContext(previous);
}

void DevConsole::BuildWindow(float width, float height) {
    const float margin = 8;
    ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_Always);
    // Set on every frame so the window follows the output size: 800 by 600 gives 784 by 270 at (8,
    // 8).
    ImGui::SetNextWindowSize(ImVec2(width - 2 * margin, height * 0.45f), ImGuiCond_Always);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;
    if (ImGui::Begin(kTitle, nullptr, flags)) {
        const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        window_[0] = pos.x, window_[1] = pos.y, window_[2] = size.x, window_[3] = size.y;

        ImGui::TextDisabled("Device Id: %s", deviceId_.c_str());
        if (showFrameTime) {
            char overlay[64];
            // An average of 0.02 s reads "20.0 ms (50 fps)"; an average of zero shows 0 fps
            // instead of dividing by it.
            std::snprintf(overlay, sizeof overlay, "%.1f ms (%.0f fps)", frameTime_ * 1000.0f,
                          frameTime_ > 0 ? 1.0f / frameTime_ : 0.0f);
            ImGui::PlotLines("##frames", frameTimes_.data(), static_cast<int>(frameTimes_.size()),
                             0, overlay, 0.0f, 50.0f, ImVec2(ImGui::GetContentRegionAvail().x, 56));
        }
        if (readOnly) {
            ImGui::TextDisabled("Read-only on this device");
        } else {
            // Clearing happens before the loop below, so the lines vanish in the same frame.
            if (ImGui::Button("Clear")) ClearLines();
            ImGui::SameLine();
            // The checkbox edits a copy, so the change passes through the setter's read-only test.
            bool show = showFrameTime;
            if (ImGui::Checkbox("Frame time", &show)) SetShowFrameTime(show);
        }
        ImGui::Separator();
        ImGui::BeginChild("lines", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
        for (const ConsoleLine& line : lines_) {
            ImGui::PushStyleColor(ImGuiCol_Text, LineColor(line.level));
            // Unformatted, so a percent sign in a line is not taken as a format.
            ImGui::TextUnformatted(line.text.c_str());
            ImGui::PopStyleColor();
        }
        // Has to follow the last line, as it scrolls to the current cursor position. Clearing the
        // flag lets the user scroll back until another line arrives.
        if (scrollToEnd_) ImGui::SetScrollHereY(1.0f);
        scrollToEnd_ = false;
        ImGui::EndChild();
    }
    // ImGui requires End even when Begin returned false.
    ImGui::End();
}

void DevConsole::Register(Registry& registry) {
    registry.Add<DevConsole>("DevConsole", "Platform.DevConsole")
        .Base<Component>()
        .Field("readOnly", &DevConsole::readOnly)
        .Field("maxLines", &DevConsole::maxLines)
        .Field("showFrameTime", &DevConsole::showFrameTime)
        .Field("fontSize", &DevConsole::fontSize);
}

}  // namespace Platform
