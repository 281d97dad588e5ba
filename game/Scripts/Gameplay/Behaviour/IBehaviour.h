#pragma once
// IBehaviour: one verb of the level rows, found by its text key (`Id`, exact case) and run on
// a source object (may be null) with the row's value text. Execute returns a task that
// completes when the behaviour is done; behaviours that wait return before they finish. One
// instance per class per gameplay scene, so state kept in fields is shared by every row of the
// level that uses the key.
#include <string>

#include "platform/async/Task.h"

namespace Platform {
class GameObject;
}

namespace Game::Scripts::Gameplay::Behaviour {

class BehaviourSystem;

class IBehaviour {
public:
    virtual ~IBehaviour() = default;
    virtual std::string Id() const = 0;
    virtual Platform::Task<> Execute(Platform::GameObject* source, std::string value) = 0;
    virtual Behaviour::BehaviourSystem* BehaviourSystem() const = 0;
    virtual void SetBehaviourSystem(Behaviour::BehaviourSystem* system) = 0;
};

}  // namespace Game::Scripts::Gameplay::Behaviour
