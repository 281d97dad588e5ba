#pragma once
// Texture2D: an RGBA image in memory (8 bits per channel, rows top to bottom), the form every
// texture takes before a backend uploads it. Sprites, captures and decoded PNG files are
// Texture2D objects; backends keep their own GPU copy per texture id and upload again when
// Version() changes (after Apply()).
//
// Hold textures in std::shared_ptr (Create*): backends watch them through weak pointers and
// drop their copy when the texture goes. A texture on the stack still draws, but is uploaded
// anew every frame.
//
// PNG: LoadPng/LoadPngFile decode through SDL2_image (FormatError for data that is no
// image, IoError for a file that cannot be read); EncodeToPNG/SavePng write through
// IMG_SavePNG (IoError when writing fails). Sizes are capped at 8192 px a side
// (OutOfRangeError beyond). Main thread only for mutation; reading is safe from any thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/content/ProceduralContent.h"
#include "platform/engine/Math.h"

namespace Platform {

class Texture2D : public std::enable_shared_from_this<Texture2D> {
public:
    static constexpr int kMaxSide = 8192;

    // Transparent black pixels.
    Texture2D(int width, int height);
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    static std::shared_ptr<Texture2D> Create(int width, int height);
    // Copies the pixels of generated sprite data.
    static std::shared_ptr<Texture2D> FromSpriteData(const SpriteData& data);
    // From RGBA32 pixels (width * height * 4 bytes): OutOfRangeError when the size disagrees.
    static std::shared_ptr<Texture2D> FromPixels(int width, int height,
                                                 std::span<const std::uint8_t> rgba);
    static std::shared_ptr<Texture2D> LoadPng(std::span<const std::byte> bytes);
    static std::shared_ptr<Texture2D> LoadPngFile(const std::filesystem::path& file);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Unique for the run; never reused.
    std::uint64_t Id() const { return id_; }
    // Changes on every Apply() (and pixel writes through MutablePixels()).
    std::uint64_t Version() const { return version_; }

    // Content key or file the texture came from ("" for made ones).
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // (x, y) from the top-left corner; OutOfRangeError outside the image.
    SpriteData::Rgba GetPixel(int x, int y) const;
    void SetPixel(int x, int y, SpriteData::Rgba c);
    // Makes pixel changes visible to the backends.
    void Apply() { ++version_; }

    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Writable pixels; call Apply() after changing them.
    std::vector<std::uint8_t>& MutablePixels() { return pixels_; }

    // PNG file image of the pixels.
    std::vector<std::byte> EncodeToPNG() const;
    void SavePng(const std::filesystem::path& file) const;

    // Counts pixels whose colour differs from c by more than `tolerance` in any
    // channel (tests and tools checking that something was drawn).
    std::size_t CountDifferentFrom(SpriteData::Rgba c, int tolerance = 0) const;

private:
    int width_;
    int height_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::string name_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace Platform
