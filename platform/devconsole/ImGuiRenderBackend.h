#pragma once
// Renderer backends for Dear ImGui's draw lists.
//
// ImGuiSdlRenderBackend draws on an SDL_Renderer with SDL_RenderGeometryRaw: one call per draw
// command, clipped to the command's rectangle, textured with the font atlas (uploaded by the
// first NewFrame as an SDL texture of this renderer, so the first frame's lists already name it).
// The renderer's own clip rectangle is put back afterwards. ImGuiNullRenderBackend draws nothing
// and counts what it was given, so the console runs in CI without pixels. Both work on the ImGui
// context current at the call. Main thread only.
#include <cstddef>

struct ImDrawData;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

class ImGuiRenderBackend {
public:
    virtual ~ImGuiRenderBackend() = default;
    // Before ImGui::NewFrame: the font atlas gets its texture id here.
    virtual void NewFrame() {}
    virtual void Render(ImDrawData* drawData) = 0;
};

class ImGuiSdlRenderBackend : public ImGuiRenderBackend {
public:
    explicit ImGuiSdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ImGuiSdlRenderBackend() override;
    ImGuiSdlRenderBackend(const ImGuiSdlRenderBackend&) = delete;
    ImGuiSdlRenderBackend& operator=(const ImGuiSdlRenderBackend&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    void NewFrame() override;
    void Render(ImDrawData* drawData) override;

private:
    void UploadFont();

    SDL_Renderer* renderer_;
    SDL_Texture* font_ = nullptr;
};

class ImGuiNullRenderBackend : public ImGuiRenderBackend {
public:
    void Render(ImDrawData* drawData) override;
    std::size_t Frames() const { return frames_; }
    std::size_t LastCommandCount() const { return commands_; }
    std::size_t LastVertexCount() const { return vertices_; }

private:
    std::size_t frames_ = 0, commands_ = 0, vertices_ = 0;
};

}  // namespace Platform
