/*
 * Maps layer names to indices and bit masks through one table of 32 names, built on first use and
 * changed only by SetLayerName. Lookups scan it in index order, so the lowest index wins when two
 * layers share a name.
 */
#include "platform/engine/Layers.h"

#include <array>

#include "platform/core/Errors.h"

namespace Platform {

namespace {
std::array<std::string, LayerMask::Count>& Names() {
    static std::array<std::string, LayerMask::Count> names = [] {
        std::array<std::string, LayerMask::Count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[6] = "Ground";
        n[7] = "Rope";
        n[8] = "Agent";
        n[9] = "DragIgnoreCollision";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test "" would match layer 3, the first
    // gap in the table.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < Count; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= Count) return empty;
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 6 || layer >= Count)
        throw OutOfRangeError("layer " + std::to_string(layer) + " cannot be named (6..31)");
    Names()[layer] = std::move(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Layer i is bit i: "Water" and "UI" give 1 << 4 | 1 << 5 = 48.
        if (l >= 0) m.value |= 1u << l;
    }
    return m;
}

}  // namespace Platform
