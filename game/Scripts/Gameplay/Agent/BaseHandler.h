#pragma once
// BaseHandler<T>: the base of the gameplay handlers (the stick figure's, the explosion
// objects'). A level hands its handler the data it acts on through BindData; Dispose is the
// container's tear-down hook, so a handler bound in a scene container ends with the scene.
#include "platform/di/Hooks.h"

namespace Game::Scripts::Gameplay {

template <class T>
class BaseHandler : public Platform::IDisposableHook {
public:
    ~BaseHandler() override = default;
    virtual void BindData(T data) = 0;
    void Dispose() override {}
};

}  // namespace Game::Scripts::Gameplay
