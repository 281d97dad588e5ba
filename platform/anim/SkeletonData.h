#pragma once
// SkeletonData: the shared, read-only description of a skeleton: bones with their setup
// pose, slots in draw order, skins by name and animations by name.
//
// JSON format (content/Skeletons/<name>.json, loaded by content key "Skeletons/<name>"):
//   {"name": "StickFigure",
//    "bones": [{"name": "root"},
//              {"name": "hip", "parent": "root", "x": 0, "y": 0, "rotation": 90,
//               "scaleX": 1, "scaleY": 1, "length": 0.8, "thickness": 0.14,
//               "limits": [-30, 30]}, ...],
//    "slots": [{"name": "hip", "bone": "hip", "color": "#ffffff"}, ...],
//    "skins": {"default": {"<slot>": <attachment>, ...}, "face/face1": {...}},
//    "animations": {"idle": {"duration": 2, "bones": {"<bone>": {
//        "rotate": [{"time": 0, "angle": 0}, ...],
//        "translate": [{"time": 0, "x": 0, "y": 0}], "scale": [{"time": 0, "x": 1, "y": 1}]}}}}}
// A bone's parent must come before it (so bones are in parent-first order); the first bone
// is the root and has no parent. "length", "thickness" and "limits" (hinge angle limits in
// degrees relative to the parent, as posed) are what the rag-doll builds its bodies from.
// An attachment is a shape object or {"shapes": [shape, ...]}; a shape is
//   {"type": "circle"|"box"|"line"|"polyline"|"polygon"|"sprite", "color": "#rrggbb[aa]" or
//    [r, g, b, a], "x", "y", "radius", "width", "height", "rotation", "lineWidth", "filled",
//    "points": [[x, y], ...], "sprite": "<content key>"}.
// Slot order is draw order (later slots on top). Skins are kept in file order.
//
// Errors: FromJson throws FormatError naming the origin and the offending bone, slot, skin
// or animation (unknown parent or bone, duplicate names, unknown shape type, bad colour,
// missing fields). Load throws what the content layer throws for the key (InvalidKeyError,
// KeyNotFoundError for a missing file) and FormatError for a malformed one; loads are cached
// per key. Main thread only.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/Skin.h"
#include "platform/engine/Math.h"

namespace Platform {

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // index, -1 for the root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float length = 0;
    float thickness = 0;  // 0: the rag-doll's default
    std::optional<std::pair<float, float>> limits;
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color color = Color::White();
};

class SkeletonData {
public:
    // Parses the JSON format above; `origin` names the source in messages.
    static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::ordered_json& doc,
                                                        std::string_view origin);
    // By content key (".json" is added), cached.
    static std::shared_ptr<const SkeletonData> Load(std::string_view key);
    static void ClearCache();

    const std::string& Name() const { return name_; }
    const std::vector<BoneData>& Bones() const { return bones_; }
    const std::vector<SlotData>& Slots() const { return slots_; }
    const std::vector<std::shared_ptr<Skin>>& Skins() const { return skins_; }
    const std::vector<std::shared_ptr<Animation>>& Animations() const { return animations_; }

    // nullptr when absent.
    const BoneData* FindBone(std::string_view name) const;
    int FindBoneIndex(std::string_view name) const;  // -1 when absent
    const SlotData* FindSlot(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    SkinPtr FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    // The skin named "default" (null when the data has none).
    const SkinPtr& DefaultSkin() const { return defaultSkin_; }

private:
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::shared_ptr<Skin>> skins_;
    std::vector<std::shared_ptr<Animation>> animations_;
    SkinPtr defaultSkin_;
};

// "#rgb", "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] floats 0..1; nullopt when malformed.
std::optional<Color> ParseAnimColor(const nlohmann::ordered_json& value);

}  // namespace Platform
