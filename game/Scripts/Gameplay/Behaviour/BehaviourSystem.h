#pragma once
// BehaviourSystem: maps each behaviour key to its behaviour and runs it.
//
// Construction takes every bound IBehaviour in binding order, points each at this dispatcher and
// files it under its Id; two behaviours with one Id fail the construction (DuplicateKeyError),
// and so the gameplay scene's container.
// DoBehaviour(source, key, value) starts the behaviour of that key (exact case) without waiting
// for it; a key no behaviour has does nothing. A behaviour's failure, whether it throws before
// its first wait or later inside its task, is logged with its key and stops only that
// behaviour, so the rows after it still run. Main thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "game/Scripts/Gameplay/Behaviour/IBehaviour.h"
#include "platform/di/Hooks.h"
#include "platform/di/Inject.h"

namespace Platform {
class Registry;
}

namespace Game::Scripts::Gameplay::Behaviour {

class BehaviourSystem : public Platform::IInitializable {
public:
    using Inject =
        Platform::Deps<Platform::All<IBehaviour>,
                       Platform::Optional<Tovarin::Scripts::Utilities::LogService::ILogService>>;

    explicit BehaviourSystem(
        std::vector<std::shared_ptr<IBehaviour>> behaviours,
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService = nullptr);
    ~BehaviourSystem() override;

    void Initialize() override {}
    void DoBehaviour(Platform::GameObject* source, const std::string& key,
                     const std::string& value);
    // The behaviour of a key, or nullptr.
    std::shared_ptr<IBehaviour> Find(const std::string& key) const;

    static void Register(Platform::Registry& registry);

private:
    void Report(const std::string& key, const std::string& what);

    std::unordered_map<std::string, std::shared_ptr<IBehaviour>> cachedBehaviours;
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logService_;
};

}  // namespace Game::Scripts::Gameplay::Behaviour
