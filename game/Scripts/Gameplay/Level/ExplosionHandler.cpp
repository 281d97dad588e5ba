/*
 * Tags a list of objects as explosive, gives them colliders where needed and remembers them as
 * handles.
 */
#include "game/Scripts/Gameplay/Level/ExplosionHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"

namespace Game::Scripts::Gameplay::Level {

void ExplosionHandler::BindData(std::vector<Platform::GameObject*> objects) {
    // Only the remembered list is reset; objects from an earlier call keep their tag and any
    // collider added to them.
    explosionObjects.clear();
    for (auto* object : objects) {
        if (!object) continue;
        explosionObjects.emplace_back(object);
        if (!object->CompareTag(kExplosionTag)) object->SetTag(kExplosionTag);
        if (!object->GetComponent<Platform::Collider2D>())
            object->AddComponent<Platform::BoxCollider2D>();
    }
}

}  // namespace Game::Scripts::Gameplay::Level
