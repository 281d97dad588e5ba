#pragma once
// The parsed, cached form of one prefab (or scene) file. Built once per file by PrefabLibrary
// and instantiated any number of times; immutable and shared.
//
// File format (content/README.md has the full description):
//   an object node, or {"objects": [node, ...]} for several roots (scenes). A node:
//     {"id": "saw", "name": "Saw", "tag": "Trap", "layer": 3, "active": true,
//      "transform": {"position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z]},
//      "components": [{"type": "SawBlade", "id": "blade", "enabled": true,
//                      "fields": {"speed": 360, "target": {"ref": "hero", "component": "Body"}}}],
//      "children": [node, ...]}
//   or a nested prefab instance:
//     {"prefab": "Prefabs/Saw", "id": "saw1", "name": "...", "transform": {...},
//      "overrides": {"<id inside the nested prefab>": {"active": false,
//                    "components": {"<component id or type>": {"speed": 720}}}},
//      "components": [...], "children": [...]}   (added to the nested root)
//
// Parsing checks the shape, the ids (unique per file) and, through the class registry, that
// every component type exists and every field name is a registered field of it. A failure
// throws FormatError "<file>: object '<path>': <what>" naming the field or component.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

class ClassInfo;
class PrefabAsset;
class Registry;

struct PrefabTransform {
    std::optional<Vector3> position;
    std::optional<Vector3> rotation;  // Euler angles, degrees
    std::optional<Vector3> scale;
};

struct PrefabComponent {
    std::string type;
    std::string id;
    std::optional<bool> enabled;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    const ClassInfo* info = nullptr;
};

// Overrides applied to one object of a nested instance (addressed by its id inside the
// nested prefab; "" is the nested root).
struct PrefabOverride {
    std::string target;
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    PrefabTransform transform;
    // (component id or type name, fields) in file order.
    std::vector<std::pair<std::string, nlohmann::ordered_json>> components;
};

struct PrefabNode {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    PrefabTransform transform;
    std::vector<PrefabComponent> components;
    std::vector<PrefabNode> children;
    // Nested instance: the key and its parsed form; empty for a plain object.
    std::string prefab;
    std::shared_ptr<const PrefabAsset> nested;
    std::vector<PrefabOverride> overrides;
    // Name path from the file's root, for messages.
    std::string path;
};

class PrefabAsset {
public:
    // Resolves the key of a nested prefab to its parsed form (the library's cache).
    using NestedLoader = std::function<std::shared_ptr<const PrefabAsset>(const std::string&)>;

    // Parses `doc` (from `origin`, the file named in messages) with the registry's classes.
    static std::shared_ptr<const PrefabAsset> Parse(std::string key, std::string origin,
                                                    const nlohmann::ordered_json& doc,
                                                    const Registry& registry,
                                                    const NestedLoader& nested);

    const std::string& Key() const { return key_; }
    const std::string& Origin() const { return origin_; }
    const std::vector<PrefabNode>& Roots() const { return roots_; }
    // Objects one instance makes, nested instances included.
    size_t ObjectCount() const { return objectCount_; }

private:
    std::string key_;
    std::string origin_;
    std::vector<PrefabNode> roots_;
    size_t objectCount_ = 0;
};

}  // namespace Platform
