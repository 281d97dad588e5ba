#pragma once
// Copy of a read-only dictionary.
namespace Utilities::Extension {

struct DictionaryExtension {
    // A new map with every pair of `source` in its walking order; null gives an empty map. The
    // copy uses the key type's default comparison whatever the source uses.
    template <class Map>
    static Map Copy(const Map* source) {
        Map out;
        if (!source) return out;
        for (const auto& [k, v] : *source) out.emplace(k, v);
        return out;
    }
};

}  // namespace Utilities::Extension
