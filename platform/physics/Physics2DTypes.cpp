/*
 * Returns a collision's name and tag by reference, falling back to one shared empty string when
 * gameObject is null.
 */
#include "platform/physics/Physics2DTypes.h"

#include "platform/engine/GameObject.h"

namespace Platform {
namespace {
const std::string kEmpty;
}

const std::string& Collision2D::Name() const {
    return gameObject ? gameObject->Name() : kEmpty;
}
const std::string& Collision2D::Tag() const {
    return gameObject ? gameObject->Tag() : kEmpty;
}

}  // namespace Platform
