#pragma once
// How many objects (GameObjects and components) are alive now, in every scene and in none: a
// leak check, since loading a scene again and again must leave it flat.
#include <cstddef>

namespace Platform {

std::size_t LiveObjectCount();

}  // namespace Platform
