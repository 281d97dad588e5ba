#pragma once
// The small components every level uses.
// - MappingObjectFromBlueprint: gives its object an object id (`ObjectId`, authored in the level
//   prefab) by which the level's rows name it. No behaviour of its own.
// - ComponentTag: the text tags that select taps, drags and hazards. The list starts empty and
//   is not stored with the prefab, so every tag comes from a behaviour row or from code. Tags
//   compare exactly (case-sensitive).
// - StickManController: the marker on the stick figure's root object.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Gameplay {

class MappingObjectFromBlueprint : public Platform::Component {
public:
    std::string ObjectId;
};

class ComponentTag : public Platform::Component {
public:
    std::vector<std::string> Tags;

    bool HasTag(const std::string& tag) const;
    void ClearTags() { Tags.clear(); }
    // Adds the tag when missing, and appends it to the object's engine tag text.
    void AddTag(const std::string& tag);
};

class StickManController : public Platform::Component {};

void RegisterLevelComponents(Platform::Registry& registry);

}  // namespace Game::Scripts::Gameplay
