/*
 * Holds an image as one tightly packed RGBA byte array and moves it in and out of PNG through SDL.
 * The factories end in Create, whose constructor checks the size, so the limits hold for decoded
 * files as well as blank textures. Both PNG loaders pass their decoded surface to FromSurface,
 * which frees it. SetPixel leaves the version alone, so Apply has to follow before a backend can
 * notice the change.
 */
#include "platform/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/core/Errors.h"

namespace Platform {

namespace {
std::atomic<std::uint64_t> g_nextId{1};

void CheckSize(int w, int h) {
    if (w <= 0 || h <= 0 || w > Texture2D::kMaxSide || h > Texture2D::kMaxSide)
        throw OutOfRangeError("Texture size " + std::to_string(w) + "x" + std::to_string(h) +
                              " is outside 1.." + std::to_string(Texture2D::kMaxSide));
}

// Takes over loaded and frees it, so callers must not touch it afterwards. A null surface means
// decoding failed and becomes a FormatError.
std::shared_ptr<Texture2D> FromSurface(SDL_Surface* loaded, const std::string& origin) {
    if (!loaded) throw FormatError("Cannot decode image " + origin + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw FormatError("Cannot convert image " + origin + ": " + SDL_GetError());
    std::shared_ptr<Texture2D> tex;
    try {
        tex = Texture2D::Create(rgba->w, rgba->h);
    } catch (...) {
        // Create throws for an image over the size limit, and nothing else would free the surface.
        SDL_FreeSurface(rgba);
        throw;
    }
    auto& px = tex->MutablePixels();
    // Copied row by row because SDL may pad rows: 3 pixels take 12 bytes, while pitch can be
    // larger.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    tex->SetName(origin);
    return tex;
}
}  // namespace

Texture2D::Texture2D(int width, int height) : width_(width), height_(height), id_(g_nextId++) {
    // Has to precede the allocation, since a negative side cast to size_t would ask for a huge
    // buffer.
    CheckSize(width, height);
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
    return std::make_shared<Texture2D>(width, height);
}

std::shared_ptr<Texture2D> Texture2D::FromSpriteData(const SpriteData& data) {
    return FromPixels(data.width, data.height, data.pixels);
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height,
                                                 std::span<const std::uint8_t> rgba) {
    auto tex = Create(width, height);
    // The copy below takes its length from rgba, so the sizes must match exactly: 2 by 2 needs 16
    // bytes.
    if (rgba.size() != tex->pixels_.size())
        throw OutOfRangeError("Pixel data of " + std::to_string(rgba.size()) +
                              " bytes does not fit " + std::to_string(width) + "x" +
                              std::to_string(height));
    std::memcpy(tex->pixels_.data(), rgba.data(), rgba.size());
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(std::span<const std::byte> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw FormatError(std::string("Cannot read image data: ") + SDL_GetError());
    // The 1 makes SDL_image close rw, whether or not decoding succeeds.
    return FromSurface(IMG_Load_RW(rw, 1), "data");
}

std::shared_ptr<Texture2D> Texture2D::LoadPngFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw IoError("Cannot open image file " + file.string());
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IoError("Cannot read image file " + file.string());
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // SDL refuses a zero-length buffer, so an empty file ends here as an IoError.
    if (!rw) throw IoError("Cannot read image file " + file.string());
    return FromSurface(IMG_Load_RW(rw, 1), file.string());
}

SpriteData::Rgba Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw OutOfRangeError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") is outside the texture");
    // Four bytes per pixel, row after row: with width 10, (3, 2) starts at (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, SpriteData::Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw OutOfRangeError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") is outside the texture");
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

std::vector<std::byte> Texture2D::EncodeToPNG() const {
    // The surface borrows pixels_ without copying, so freeing it leaves them in place.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                           height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw IoError(std::string("Cannot wrap pixels for PNG: ") + SDL_GetError());
    // Encode into a growing memory stream: SDL has no such RWops, so write a temporary
    // buffer sized generously and grow on failure.
    std::vector<std::byte> out;
    size_t cap = static_cast<size_t>(width_) * height_ * 4 + 4096;
    for (int attempt = 0; attempt < 4; ++attempt, cap *= 2) {
        out.assign(cap, std::byte{0});
        SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(cap));
        if (!rw) break;
        // The 0 keeps rw open, because its position gives the PNG's length and is read before
        // closing.
        int rc = IMG_SavePNG_RW(s, rw, 0);
        Sint64 written = SDL_RWtell(rw);
        SDL_RWclose(rw);
        if (rc == 0 && written > 0) {
            out.resize(static_cast<size_t>(written));
            SDL_FreeSurface(s);
            return out;
        }
    }
    SDL_FreeSurface(s);
    throw IoError(std::string("PNG encoding failed: ") + IMG_GetError());
}

void Texture2D::SavePng(const std::filesystem::path& file) const {
    // Encoded before the file is opened, since opening truncates it: an encoding failure leaves an
    // existing file as it was.
    std::vector<std::byte> png = EncodeToPNG();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw IoError("Cannot write PNG file " + file.string());
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so a write that fails late still shows in the check below.
    out.close();
    if (!out) throw IoError("Cannot write PNG file " + file.string());
}

std::size_t Texture2D::CountDifferentFrom(SpriteData::Rgba c, int tolerance) const {
    std::size_t n = 0;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        // Bytes widen to int before the subtraction, so differences do not wrap. With tolerance 2,
        // 10 against 12 matches and 10 against 13 counts; a pixel counts once however many
        // channels differ.
        if (std::abs(pixels_[i] - c.r) > tolerance || std::abs(pixels_[i + 1] - c.g) > tolerance ||
            std::abs(pixels_[i + 2] - c.b) > tolerance ||
            std::abs(pixels_[i + 3] - c.a) > tolerance)
            ++n;
    }
    return n;
}

}  // namespace Platform
