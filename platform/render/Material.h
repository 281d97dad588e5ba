#pragma once
// Material: the look of a renderer beyond its colour: a colour multiplied into the tint and
// named float and colour parameters that the renderer reads. Parameters it understands:
//   "_GrayscaleAmount" (alias "_GrayScale")   0..1 blend toward grey
//   "_FlashAmount" with colour "_FlashColor"  0..1 blend toward a flat colour (hit flash)
//   "OuterOutlineFade", "_TextureLayer1Fade"  0..1 electric look: a flickering pale-blue flash
// Other names are kept and readable but have no effect. A parameter never set reads 0
// (colours: white). Plain value; renderers share one through std::shared_ptr.
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace Platform {

// What the backends draw for a material at a moment.
struct MaterialLook {
    Color tint = Color::White();
    float grayscale = 0;
    float flash = 0;
    Color flashColor = Color::White();
};

class Material {
public:
    static constexpr const char* kGrayscaleAmount = "_GrayscaleAmount";
    static constexpr const char* kGrayScale = "_GrayScale";
    static constexpr const char* kFlashAmount = "_FlashAmount";
    static constexpr const char* kFlashColor = "_FlashColor";
    static constexpr const char* kOuterOutlineFade = "OuterOutlineFade";
    static constexpr const char* kTextureLayer1Fade = "_TextureLayer1Fade";

    void SetFloat(std::string_view name, float value) { floats[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const { return floats.contains(std::string(name)); }
    void SetColor(std::string_view name, Color value) { colors[std::string(name)] = value; }
    Color GetColor(std::string_view name) const;

    // The look at a time in seconds (the electric flicker moves with it).
    MaterialLook Look(float time) const;

    // Fields (registered under these names).
    std::string name;
    Color color = Color::White();
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
};

}  // namespace Platform
