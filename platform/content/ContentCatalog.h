#pragma once
// The catalog of content keys: which file (location) a key names and which keys a label groups.
//
// Sources, in lookup order:
//   1. catalog.json at the content root (optional):
//        {"entries": [{"key": "Sprites/Hero", "file": "Art/hero.png", "guid": "<guid text>",
//                      "labels": ["hero"]}, ...],
//         "labels": {"levels": ["Levels/Level1", ...]}}
//      "file" is relative to the root (or a gen: key); "guid" adds a second key for the same
//      location; a key listed twice gives that key two locations. "labels" attaches labels to
//      keys of any source.
//   2. Implicit keys: every file below the root, by its path relative to the root without the
//      last extension ("Resources/GameConfigs/ZQXConfig"), and also with the extension.
//      Files and folders whose name starts with '.' are skipped, as is catalog.json.
//   3. gen: keys (ProceduralContent.h) locate to themselves and need no entry.
//
// Locate() refuses malformed keys (absolute, "..") with InvalidKeyError; an unknown key gives
// no locations. A bad catalog file throws FormatError naming the file and the entry. The
// catalog is immutable once built and safe to read from any thread. Orders are deterministic:
// explicit entries in file order, implicit files sorted by path.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct ContentLocation {
    std::string primaryKey;  // the address it was declared under
    std::string internalId;  // file relative to the content root, or the gen: key
    std::vector<std::string> labels;
};

class ContentCatalog {
public:
    // Reads <root>/catalog.json when present and scans the root for implicit keys.
    static std::shared_ptr<const ContentCatalog> Load(const std::filesystem::path& root);
    // From an already parsed catalog document (origin names it in errors).
    static std::shared_ptr<const ContentCatalog> FromJson(const nlohmann::ordered_json& doc,
                                                          const std::filesystem::path& root,
                                                          bool scanImplicitKeys,
                                                          std::string_view origin = "catalog");

    const std::filesystem::path& Root() const { return root_; }
    // Every location of the key (several when declared several times); empty when unknown.
    std::vector<ContentLocation> Locate(std::string_view key) const;
    bool Contains(std::string_view key) const { return !Locate(key).empty(); }
    // The first location of the key, or nullopt.
    std::optional<ContentLocation> Find(std::string_view key) const;
    // Every key with at least one location (explicit, then implicit), in catalog order.
    const std::vector<std::string>& Keys() const { return keys_; }
    // Locations carrying the label, in catalog order, each once; empty for an unknown label.
    std::vector<ContentLocation> LocationsForLabel(std::string_view label) const;
    // Keys under which the label was given (entries' primary keys and "labels" lists).
    std::vector<std::string> KeysForLabel(std::string_view label) const;
    // Absolute file of a location (gen: locations have none: empty path).
    std::filesystem::path FileOf(const ContentLocation& location) const;

private:
    void AddKey(const std::string& key, size_t locationIndex);

    std::filesystem::path root_;
    std::vector<std::unique_ptr<ContentLocation>> locations_;
    std::map<std::string, std::vector<size_t>, std::less<>> byKey_;
    std::vector<std::string> keys_;
    std::vector<std::pair<std::string, std::string>> labelKeys_;  // (label, key) in order
};

}  // namespace Platform
