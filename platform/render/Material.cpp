/*
 * Looks up named parameters and reduces them to the tint, grey and flash values of a MaterialLook
 * for a given time.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float Material::GetFloat(std::string_view name) const {
    // find, unlike operator[], adds no entry, so reading leaves HasFloat unaffected.
    auto it = floats.find(std::string(name));
    return it == floats.end() ? 0.0f : it->second;
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors.find(std::string(name));
    return it == colors.end() ? Color::White() : it->second;
}

MaterialLook Material::Look(float time) const {
    MaterialLook look;
    look.tint = color;
    look.grayscale = Mathf::Clamp01(std::max(GetFloat(kGrayscaleAmount), GetFloat(kGrayScale)));
    look.flash = Mathf::Clamp01(GetFloat(kFlashAmount));
    look.flashColor = GetColor(kFlashColor);
    float electric =
        Mathf::Clamp01(std::max(GetFloat(kOuterOutlineFade), GetFloat(kTextureLayer1Fade)));
    if (electric > 0) {
        // Two sines at unrelated rates read as an irregular crackle.
        float flicker = 0.5f + 0.25f * std::sin(time * 47.0f) + 0.25f * std::sin(time * 71.0f);
        // flicker stays within 0 to 1, so a full electric value swings the amount between 0.35 and
        // 0.8.
        float amount = electric * (0.35f + 0.45f * flicker);
        // The stronger flash wins along with its colour; a plain flash of 1 is never replaced.
        if (amount > look.flash) {
            look.flash = amount;
            look.flashColor = Color(0.55f, 0.85f, 1.0f, 1.0f);
        }
    }
    return look;
}

}  // namespace Platform
