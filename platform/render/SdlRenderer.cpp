/*
 * Turns drawing calls into SDL2 operations on either a window or a memory surface, sharing one
 * code path once the renderer exists. Shapes are reduced to rectangles or to coloured triangles,
 * while pictures and text go through caches of SDL textures that belong to the current renderer.
 * BeginFrame advances the frame counter that stamps text images, and EndFrame submits the drawing
 * and then sweeps both caches. Clip rectangles form a stack whose top is what SDL clips to.
 * Replacing the off-screen renderer therefore has to empty the caches and the clip stack as well.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/render/Fonts.h"

namespace Platform {

namespace {

SDL_Color ToSdl(Color c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Bigger circles get more sides, within limits: radius 10 gives 6, raised to 12; radius 50 gives
// 30; radius 200 gives 120, cut to 64.
int Segments(float radius) {
    return std::clamp(static_cast<int>(radius * 0.6f), 12, 64);
}

// SDL's error text is read here, before unwinding destroys a half-built renderer and its further
// SDL calls can replace the message.
[[noreturn]] void Refused(const std::string& what) {
    throw NotSupportedError(what + ": " + SDL_GetError());
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::CreateWindow(const SdlWindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Refused("Cannot start SDL video");
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    // Set as soon as the subsystem has started, so that a throw further down still stops it
    // through the destructor.
    r->ownsVideo_ = true;
    Uint32 flags = SDL_WINDOW_SHOWN | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    r->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, o.width), std::max(1, o.height), flags);
    if (!r->window_) Refused("Cannot open a window");
    Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (o.accelerated)
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Reached both when acceleration was not asked for and when it was refused; vsync is requested
    // only on the accelerated path.
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) Refused("Cannot make a renderer for the window");
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    // Asks SDL which driver it really gave, since DrawTexture picks its scaling mode for turned
    // pictures by this flag.
    r->software_ = r->DriverName() == "software";
    r->OnResized();
    return r;
}

// The new object has no window, which is what lets ResizeOffscreen go past its first check and
// build the surface and renderer.
std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->ResizeOffscreen(width, height);
    return r;
}

// Order matters: textures go before the renderer that owns them, the renderer before the surface
// or window it draws into, and the video subsystem last.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, e] : textures_) FreeEntry(e);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlRenderer::DriverName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
    return "";
}

// Does nothing off-screen, where ResizeOffscreen sets the size. A failed query or a zero size
// keeps the previous width and height.
void SdlRenderer::OnResized() {
    if (!window_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0)
        width_ = w, height_ = h;
}

void SdlRenderer::ResizeOffscreen(int width, int height) {
    if (window_) return;
    width = std::clamp(width, 1, Texture2D::kMaxSide);
    height = std::clamp(height, 1, Texture2D::kMaxSide);
    // Textures belong to the renderer: a new renderer uploads them again.
    for (auto& [id, e] : textures_) FreeEntry(e);
    textures_.clear();
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
    // The pointers are nulled as they are freed because creating the replacements below can throw,
    // and the destructor would otherwise free them a second time.
    if (renderer_) SDL_DestroyRenderer(renderer_), renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_), surface_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) Refused("Cannot make an off-screen image");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Refused("Cannot make an off-screen renderer");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    software_ = true;
    width_ = width, height_ = height;
    // Old clips were measured against the previous image, and the new renderer starts without one.
    clips_.clear();
}

// Clips left over from an unbalanced push in the last frame are dropped here, so they cannot cut
// off the new frame.
void SdlRenderer::BeginFrame() {
    ++frame_;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Off-screen there is nothing to present, so the flush makes SDL carry out its queued commands and
// the surface holds the finished pixels. The caches are swept only after that.
void SdlRenderer::EndFrame() {
    if (window_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
    for (auto it = textures_.begin(); it != textures_.end();) {
        // An entry whose texture was not owned by a shared_ptr has no owner to watch, so it lasts
        // one frame at most and is uploaded again when next drawn.
        if (!it->second.held || it->second.owner.expired()) {
            FreeEntry(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Text drawn during this frame carries the current number and stays. A line last drawn in
        // frame 5 is freed at the end of frame 6.
        if (it->second.lastFrame < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Nulls each slot as well as destroying it, because TextureFor takes a non-null slot as ready to
// draw.
void SdlRenderer::FreeEntry(TextureEntry& e) {
    for (SDL_Texture*& t : e.looks) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    }
}

// Returns the cached SDL texture for one look, building it on first use. Null means the upload
// failed, and callers must cope with that.
SDL_Texture* SdlRenderer::TextureFor(const Texture2D& tex, Look look) {
    TextureEntry& e = textures_[tex.Id()];
    // A changed version drops all three looks together, since the grey and silhouette forms are
    // made from the same pixels.
    if (e.version != tex.Version()) {
        FreeEntry(e);
        e.version = tex.Version();
        e.owner = tex.weak_from_this();
        e.held = !e.owner.expired();
    }
    SDL_Texture*& slot = e.looks[static_cast<int>(look)];
    if (slot) return slot;
    slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                             tex.Width(), tex.Height());
    // The slot stays null after a failure, so the next draw tries the upload again.
    if (!slot) {
        Console::Error(std::string("Cannot upload texture '") + tex.Name() +
                       "': " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(slot, SDL_ScaleModeLinear);
    if (look == Look::Normal) {
        SDL_UpdateTexture(slot, nullptr, tex.Pixels().data(), tex.Width() * 4);
    } else {
        // Works on a copy because the loop overwrites the colours, and the source texture must
        // keep its own.
        std::vector<std::uint8_t> px = tex.Pixels();
        for (size_t i = 0; i < px.size(); i += 4) {
            std::uint8_t v = 255;
            // The weights add up to 256, so the shift by 8 keeps the range: white stays 255, and
            // pure red gives 255 * 77 >> 8 = 76. The silhouette keeps v at 255, a white that the
            // colour modulation can turn into any flash colour. Alpha is left alone in both, which
            // preserves the outline.
            if (look == Look::Gray)
                v = static_cast<std::uint8_t>((px[i] * 77 + px[i + 1] * 150 + px[i + 2] * 29) >> 8);
            px[i] = px[i + 1] = px[i + 2] = v;
        }
        SDL_UpdateTexture(slot, nullptr, px.data(), tex.Width() * 4);
    }
    return slot;
}

void SdlRenderer::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    // SDL clips in whole pixels: the origin is floored and the size rounded, so x 10.6 with width
    // 20.4 becomes 10 and 20.
    SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
               static_cast<int>(std::lround(c.width)), static_cast<int>(std::lround(c.height))};
    // SDL treats an empty clip as "no clip"; keep an empty clip empty.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::Clear(Color color) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (clips_.empty()) {
        SDL_RenderClear(renderer_);
        return;
    }
    // SDL_RenderClear ignores the clip, so fill the clip without blending.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Rect& r = clips_.back();
    SDL_FRect fr{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(renderer_, &fr);
    // The other drawing methods count on blending being on, so it is restored before returning.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
    // Empty and negative sizes are dropped here, which DrawRect relies on when its side strips
    // have no height left.
    if (rect.width <= 0 || rect.height <= 0) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::DrawRect(const Rect& rect, Color color, float t) {
    // Thickness is held to half the shorter side but never below 1: a 10x4 rectangle asked for 5
    // gets 2, and the top and bottom strips then cover it all.
    t = std::max(1.0f, std::min(t, std::min(rect.width, rect.height) * 0.5f));
    FillRect(Rect(rect.x, rect.y, rect.width, t), color);
    FillRect(Rect(rect.x, rect.YMax() - t, rect.width, t), color);
    // The sides start below the top strip and end above the bottom one, so a translucent colour is
    // not blended twice at the corners of a rectangle at least 2 pixels each way.
    FillRect(Rect(rect.x, rect.y + t, t, rect.height - 2 * t), color);
    FillRect(Rect(rect.XMax() - t, rect.y + t, t, rect.height - 2 * t), color);
}

// Draws one triangle from the centre to each edge of the ring, so the centre must see the whole
// outline. Vertex 0 is the centre and the modulo closes the ring: three points give (0,1,2),
// (0,2,3), (0,3,1).
void SdlRenderer::Fan(Vector2 center, std::span<const Vector2> ring, Color color) {
    if (ring.size() < 3) return;
    SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> v;
    v.reserve(ring.size() + 1);
    v.push_back({{center.x, center.y}, c, {0, 0}});
    for (Vector2 p : ring) v.push_back({{p.x, p.y}, c, {0, 0}});
    std::vector<int> idx;
    idx.reserve(ring.size() * 3);
    int n = static_cast<int>(ring.size());
    for (int i = 0; i < n; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void SdlRenderer::FillCircle(Vector2 center, float radius, Color color) {
    if (radius <= 0) return;
    int n = Segments(radius);
    // The buffer is a member so that repeated circles reuse its memory; Fan copies the points and
    // does not keep the span.
    scratch_.resize(n);
    for (int i = 0; i < n; ++i) {
        float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        scratch_[i] = {center.x + std::cos(a) * radius, center.y + std::sin(a) * radius};
    }
    Fan(center, scratch_, color);
}

void SdlRenderer::DrawCircle(Vector2 center, float radius, Color color, float thickness) {
    if (radius <= 0) return;
    // The band grows inwards from the radius: radius 10 with thickness 3 leaves an inner radius of
    // 7, and a thickness of 10 or more fills the disc.
    float inner = std::max(0.0f, radius - std::max(1.0f, thickness));
    int n = Segments(radius);
    SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> v;
    v.reserve(2 * n);
    for (int i = 0; i < n; ++i) {
        float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        float cs = std::cos(a), sn = std::sin(a);
        v.push_back({{center.x + cs * radius, center.y + sn * radius}, c, {0, 0}});
        v.push_back({{center.x + cs * inner, center.y + sn * inner}, c, {0, 0}});
    }
    std::vector<int> idx;
    idx.reserve(6 * n);
    for (int i = 0; i < n; ++i) {
        // Even vertices lie on the outer edge and odd ones on the inner. Two triangles join each
        // pair to the next, and the modulo wraps the last: with n = 12, i = 11 gives a = 22, b =
        // 23, c2 = 0, d = 1.
        int a = 2 * i, b = a + 1, c2 = (2 * i + 2) % (2 * n), d = c2 + 1;
        idx.insert(idx.end(), {a, b, c2, b, d, c2});
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

// Fans out from the average of the corners, which lies inside any convex polygon; the method suits
// convex shapes.
void SdlRenderer::FillPolygon(std::span<const Vector2> points, Color color) {
    if (points.size() < 3) return;
    Vector2 c;
    for (Vector2 p : points) c += p;
    c /= static_cast<float>(points.size());
    Fan(c, points, color);
}

void SdlRenderer::DrawLine(Vector2 from, Vector2 to, float width, Color color) {
    Vector2 d = to - from;
    float len = d.Magnitude();
    // Also protects the division by the length below, so a line with no length draws nothing.
    if (len < 1e-4f) return;
    // Half the width along the line's normal: from (0,0) to (10,0) with width 4, n is (0,2) and
    // the corners lie at y = 2 and y = -2.
    Vector2 n = Vector2(-d.y, d.x) / len * (std::max(1.0f, width) * 0.5f);
    Vector2 quad[4] = {from + n, to + n, to - n, from - n};
    Fan((from + to) * 0.5f, quad, color);
}

void SdlRenderer::DrawTexture(const TextureDraw& d) {
    if (!d.texture || d.destination.width == 0 || d.destination.height == 0) return;
    const Texture2D& tex = *d.texture;
    SDL_Rect src{0, 0, tex.Width(), tex.Height()};
    // A source without a positive size means the whole texture.
    if (d.source.width > 0 && d.source.height > 0)
        src = {static_cast<int>(d.source.x), static_cast<int>(d.source.y),
               static_cast<int>(std::lround(d.source.width)),
               static_cast<int>(std::lround(d.source.height))};
    SDL_FRect dst{d.destination.x, d.destination.y, d.destination.width, d.destination.height};
    // SDL wants the turning point in pixels from the destination's corner: pivot (0.5, 0.5) on a
    // 40x20 destination gives (20, 10).
    SDL_FPoint center{d.pivot.x * dst.w, d.pivot.y * dst.h};
    // The remainder is the signed distance to the nearest full turn, so 360 and 720 degrees count
    // as not turned.
    bool turned = std::fabs(std::remainder(d.rotation, 360.0f)) > 1e-3f;
    int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    auto draw = [&](Look look, Color mod, float alpha) {
        SDL_Texture* t = TextureFor(tex, look);
        if (!t || alpha <= 0) return;
        // Modulation stays on the cached texture between draws, so colour and alpha are set anew
        // for each one.
        SDL_SetTextureColorMod(t, Color::ToByte(mod.r), Color::ToByte(mod.g), Color::ToByte(mod.b));
        SDL_SetTextureAlphaMod(t, Color::ToByte(alpha));
        // The software renderer's smoothed rotation is slow; its turned sprites use the nearest
        // texel (a window's accelerated renderer keeps smoothing).
        if (software_)
            SDL_SetTextureScaleMode(t, turned ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopyExF(renderer_, t, &src, &dst, d.rotation, &center,
                          static_cast<SDL_RendererFlip>(flip));
    };
    float g = Mathf::Clamp01(d.grayscale);
    float f = Mathf::Clamp01(d.flash);
    // Looks are layered: the texture, its grey form over it, then the flash silhouette.
    if (g < 1) draw(Look::Normal, d.tint, d.tint.a);
    // A partial grey fades over the normal look: 0.25 draws it at a quarter of the tint's alpha.
    // At 1 the normal look is skipped and grey takes the full alpha.
    if (g > 0) draw(Look::Gray, d.tint, d.tint.a * (g < 1 ? g : 1));
    if (f > 0) draw(Look::Silhouette, d.flashColor, d.tint.a * d.flashColor.a * f);
}

void SdlRenderer::DrawGeometry(std::span<const RenderVertex> vertices, std::span<const int> indices,
                               const Texture2D* texture) {
    if (vertices.empty()) return;
    std::vector<SDL_Vertex> v(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        v[i] = {{vertices[i].position.x, vertices[i].position.y},
                ToSdl(vertices[i].color),
                {vertices[i].uv.x, vertices[i].uv.y}};
    SDL_Texture* t = nullptr;
    if (texture) {
        t = TextureFor(*texture, Look::Normal);
        // Undoes whatever tint DrawTexture last left on this shared texture; vertex colours alone
        // should tint the geometry.
        if (t) SDL_SetTextureColorMod(t, 255, 255, 255), SDL_SetTextureAlphaMod(t, 255);
    }
    // One index out of range drops the whole draw, since SDL would read past the vertex array.
    // With no indices, the vertices are taken in order, three to a triangle.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return;  // refuse bad geometry
    SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()),
                       indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

SdlRenderer::TextEntry* SdlRenderer::TextImage(const std::string& line, int px) {
    // The separator keeps size and text apart: without it, size 1 with "23" and size 12 with "3"
    // would share a key.
    std::string key = std::to_string(px) + '\x1f' + line;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* font = Fonts::Get(px);
        if (!font) return nullptr;
        // Rendered in white so that one image serves every colour; DrawText applies the style's
        // colour by modulation.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        TextEntry e;
        e.texture = SDL_CreateTextureFromSurface(renderer_, s);
        e.width = s->w, e.height = s->h;
        SDL_FreeSurface(s);
        if (!e.texture) return nullptr;
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        it = texts_.emplace(std::move(key), e).first;
    }
    it->second.lastFrame = frame_;
    // The pointer stays good while other lines are added, because an unordered_map does not move
    // its elements; it ends when EndFrame or ResizeOffscreen removes the entry.
    return &it->second;
}

void SdlRenderer::DrawText(std::string_view text, Vector2 position, const TextStyle& style) {
    int px = std::clamp(static_cast<int>(std::lround(style.size)), 1, 512);
    TTF_Font* font = Fonts::Get(px);
    if (!font) return;
    float y = position.y;
    float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    SDL_Color c = ToSdl(style.color);
    size_t start = 0;
    // The test includes the end position, so text ending in a newline has a last empty line. Empty
    // lines draw nothing but still move y down.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty()) {
            if (TextEntry* e = TextImage(line, px)) {
                // Each line is aligned by its own width around position.x, which is its left edge,
                // centre or right edge.
                float x = position.x;
                if (style.align == TextAlign::Center) x -= e->width * 0.5f;
                if (style.align == TextAlign::Right) x -= static_cast<float>(e->width);
                SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(e->texture, c.a);
                SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(e->width),
                              static_cast<float>(e->height)};
                SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
            }
        }
        y += lineSkip;
        start = end + 1;
    }
}

Vector2 SdlRenderer::MeasureText(std::string_view text, float size) {
    return Fonts::Measure(text, size);
}

void SdlRenderer::PushClipRect(const Rect& rect) {
    // Each entry is already cut by those beneath it, so a nested clip can only shrink, and
    // PopClipRect restores the outer one by dropping the top.
    clips_.push_back(clips_.empty() ? rect : Intersect(clips_.back(), rect));
    ApplyClip();
}

void SdlRenderer::PopClipRect() {
    if (clips_.empty()) return;
    clips_.pop_back();
    ApplyClip();
}

std::shared_ptr<Texture2D> SdlRenderer::ReadPixels(const Rect& rect) {
    Rect full(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    // Parts outside the target are cut off, so the result can be smaller than the rectangle asked
    // for; nothing left at all throws.
    Rect r = Intersect(rect, full);
    SDL_Rect sr{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                static_cast<int>(r.height)};
    if (sr.w <= 0 || sr.h <= 0)
        throw OutOfRangeError("ReadPixels rectangle lies outside the target");
    auto tex = Texture2D::Create(sr.w, sr.h);
    if (SDL_RenderReadPixels(renderer_, &sr, SDL_PIXELFORMAT_RGBA32, tex->MutablePixels().data(),
                             sr.w * 4) != 0)
        throw NotSupportedError(std::string("Cannot read pixels: ") + SDL_GetError());
    tex->Apply();
    return tex;
}

}  // namespace Platform
