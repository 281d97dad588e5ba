#pragma once
// Physics materials as content: a JSON file {"name": .., "friction": .., "bounciness": ..}
// loads through the asset library as a PhysicsMaterial2D (missing values keep the defaults).
#include <memory>

#include "framework/Scripts/AssetLibrary/AssetTraits.h"
#include "platform/physics/Physics2DTypes.h"

namespace Tovarin::Scripts::AssetLibrary {

template <>
struct AssetTraits<Platform::PhysicsMaterial2D> {
    static constexpr const char* Name = "PhysicsMaterial2D";
    static std::shared_ptr<Platform::PhysicsMaterial2D> FromContent(const ContentPtr& content,
                                                                    const AssetLoadContext&);
};

}  // namespace Tovarin::Scripts::AssetLibrary
