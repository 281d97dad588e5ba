#pragma once
// Layers: 32 object layers by index, with a name table. Built-in names: 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI", and the game's 6 "Ground",
// 7 "Rope", 8 "Agent", 9 "DragIgnoreCollision". Unnamed layers have the empty name.
// Main thread only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform {

struct LayerMask {
    std::uint32_t value = 0;

    static constexpr int Count = 32;
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or a bad index.
    static const std::string& LayerToName(int layer);
    // Names a layer (6..31; built-in 0..5 are fixed): OutOfRangeError otherwise.
    static void SetLayerName(int layer, std::string name);
    // Mask of the named layers; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Count && (value >> layer) & 1u;
    }
    static constexpr LayerMask Of(int layer) { return {1u << layer}; }
    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace Platform
