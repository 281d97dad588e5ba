#pragma once
// StartupPool: a scene component that fills pools when its scene starts. In mode WhenCreated
// it runs CreateStartupPools when the component awakes, in WhenStarted when its object
// starts, in CallManually only when called. CreateStartupPools runs once: it marks itself done,
// then creates each entry's pool (size copies of template, default root) through
// ObjectPoolExtensions, in order; entries without a template are skipped by the pool.
// Prefab field: "startupPoolMode"; the entries are set by the code that places the component.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace Tovarin::Scripts::Utilities::ObjectPool {

enum class StartupPoolMode { WhenCreated = 0, WhenStarted = 1, CallManually = 2 };

struct StartupPoolModel {
    int size = 0;
    Platform::Handle<Platform::GameObject> templateObject;  // "template"
};

class StartupPool : public Platform::Component {
public:
    void CreateStartupPools();

    StartupPoolMode startupPoolMode = StartupPoolMode::WhenCreated;
    std::vector<StartupPoolModel> startupPools;
    bool startupPoolsCreated = false;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Tovarin::Scripts::Utilities::ObjectPool
