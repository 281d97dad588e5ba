#pragma once
// The JSON type by name only, for headers that pass it around without reading it; Json.h has
// the whole library and the helpers.
#include <nlohmann/json_fwd.hpp>

namespace Platform {

using Json = nlohmann::ordered_json;

}  // namespace Platform
