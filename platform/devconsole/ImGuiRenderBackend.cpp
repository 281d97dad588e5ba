/*
 * Turns finished ImGui draw data into SDL geometry calls, or merely counts it when there is no SDL
 * renderer. For SDL, NewFrame has to run before Render with the ImGui context current, since it
 * creates the font texture that Render insists on. Render then walks lists and commands in order,
 * clipping and drawing each, and puts the caller's clip state back.
 */
#include "platform/devconsole/ImGuiRenderBackend.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "platform/core/Console.h"

namespace Platform {

ImGuiSdlRenderBackend::~ImGuiSdlRenderBackend() {
    if (font_) SDL_DestroyTexture(font_);
}

void ImGuiSdlRenderBackend::UploadFont() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // SDL names packed formats from the high bits down, so on little-endian machines ABGR8888 is
    // the byte order R, G, B, A that ImGui delivers.
    font_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width,
                              height);
    // font_ stays null, so Render draws nothing and NewFrame tries again on the next frame.
    if (!font_) {
        Console::Error(std::string("Developer console: no font texture: ") + SDL_GetError());
        return;
    }
    // The pitch is in bytes: four per pixel, so a 512 pixel row takes 2048.
    SDL_UpdateTexture(font_, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
    io.Fonts->SetTexID(static_cast<ImTextureID>(font_));
}

void ImGuiSdlRenderBackend::NewFrame() {
    if (!font_ && renderer_) UploadFont();
}

void ImGuiSdlRenderBackend::Render(ImDrawData* drawData) {
    if (!drawData || !renderer_ || !font_) return;

    SDL_Rect oldClip;
    const bool hadClip = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer_, &oldClip);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);

    const ImVec2 origin = drawData->DisplayPos;
    for (int n = 0; n < drawData->CmdListsCount; ++n) {
        const ImDrawList* list = drawData->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value, not a function, and must not
                // be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            // Clip rectangles are in display coordinates; they are shifted to the output and cut
            // to it, so x from -5 to 100 becomes 0 to 100. Empty results are skipped.
            const float x0 = std::max(cmd.ClipRect.x - origin.x, 0.0f);
            const float y0 = std::max(cmd.ClipRect.y - origin.y, 0.0f);
            const float x1 = std::min(cmd.ClipRect.z - origin.x, static_cast<float>(outW));
            const float y1 = std::min(cmd.ClipRect.w - origin.y, static_cast<float>(outH));
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0),
                                static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
            SDL_RenderSetClipRect(renderer_, &clip);

            // Indices count from VtxOffset, so the vertex total passed below is the remainder:
            // 1000 vertices with offset 400 leave 600.
            const ImDrawVert* first = vertices + cmd.VtxOffset;
            const int stride = static_cast<int>(sizeof(ImDrawVert));
            auto* texture = static_cast<SDL_Texture*>(cmd.GetTexID());
            SDL_RenderGeometryRaw(renderer_, texture, reinterpret_cast<const float*>(&first->pos),
                                  stride, reinterpret_cast<const SDL_Color*>(&first->col), stride,
                                  reinterpret_cast<const float*>(&first->uv), stride,
                                  list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                                  indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount),
                                  static_cast<int>(sizeof(ImDrawIdx)));
        }
    }
    // A null rectangle turns clipping off, which is how a renderer that had none is restored.
    SDL_RenderSetClipRect(renderer_, hadClip ? &oldClip : nullptr);
}

void ImGuiNullRenderBackend::Render(ImDrawData* drawData) {
    ++frames_;
    // Commands and vertices describe the latest frame only, while frames_ keeps growing, even for
    // null data.
    commands_ = vertices_ = 0;
    if (!drawData) return;
    for (int n = 0; n < drawData->CmdListsCount; ++n) {
        commands_ += static_cast<std::size_t>(drawData->CmdLists[n]->CmdBuffer.Size);
        vertices_ += static_cast<std::size_t>(drawData->CmdLists[n]->VtxBuffer.Size);
    }
}

}  // namespace Platform
