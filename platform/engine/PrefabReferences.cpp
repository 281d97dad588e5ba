/*
 * Keeps the reference converters in one function-local table, built on first call, so a Register
 * during static initialization never meets an unconstructed map.
 */
#include "platform/engine/PrefabReferences.h"

namespace Platform {

std::unordered_map<std::type_index, PrefabReferences::Kind>& PrefabReferences::Table() {
    static std::unordered_map<std::type_index, Kind> table;
    return table;
}

const PrefabReferences::Kind* PrefabReferences::Find(std::type_index fieldType) {
    auto& table = Table();
    auto it = table.find(fieldType);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace Platform
