#pragma once
// IPoolTemplateSource: where the object pool gets templates by content key and gives them
// back. The asset library implements it (load as a scene-object asset that stays loaded across
// scene changes, release by key); tests bind their own. A load that fails ends the task with
// its error.
#include <string>

#include "platform/async/Task.h"

namespace Platform {
class GameObject;
}

namespace Tovarin::Scripts::Utilities::ObjectPool {

class IPoolTemplateSource {
public:
    virtual ~IPoolTemplateSource() = default;
    virtual Platform::Task<Platform::GameObject*> LoadTemplate(const std::string& key) = 0;
    virtual void ReleaseTemplate(const std::string& key) = 0;
};

}  // namespace Tovarin::Scripts::Utilities::ObjectPool
