#pragma once
// Insertion-ordered hash map: iteration follows the order in which keys were first inserted.
// Lookup is O(1); erase() keeps the order of the remaining entries but is O(n) (it shifts the
// value vector); unordered_erase() is O(1) and moves the last entry into the hole.
#include <tsl/ordered_map.h>

#include <functional>

namespace Platform {

template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
using OrderedMap = tsl::ordered_map<Key, Value, Hash, KeyEqual>;

}  // namespace Platform
