/*
 * Builds a 2D physics material from a JSON object, letting the material's own initial values stand
 * in for absent numbers.
 */
#include "game/Scripts/Gameplay/Agent/PhysicsMaterialAsset.h"

#include <nlohmann/json.hpp>

#include "platform/core/Errors.h"

namespace Tovarin::Scripts::AssetLibrary {

std::shared_ptr<Platform::PhysicsMaterial2D> AssetTraits<Platform::PhysicsMaterial2D>::FromContent(
    const ContentPtr& content, const AssetLoadContext&) {
    const auto& json = content->Json();
    if (!json.is_object()) throw Platform::FormatError("a physics material is a JSON object");
    auto material = std::make_shared<Platform::PhysicsMaterial2D>();
    // A missing key yields the default given here, while a present value of the wrong type makes
    // the JSON library throw.
    material->name = json.value("name", std::string());
    material->friction = json.value("friction", material->friction);
    material->bounciness = json.value("bounciness", material->bounciness);
    return material;
}

}  // namespace Tovarin::Scripts::AssetLibrary
