#pragma once
// SceneInstance: what a scene load handle yields. It names the scene built by the scene
// manager and, for a load made with activation held (activeOnLoad false), lets the caller
// activate it: ActivateAsync() allows activation and completes once the scene is live (the
// scene manager activates at the start of the next frame); it fails with the load's error
// when the scene could not be activated. The scene itself is owned by the scene manager: it
// is reached through a generation-checked handle and GetScene() answers nullptr once it is
// unloaded. Main thread only.
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace Tovarin::Scripts::AssetLibrary {

class SceneInstance {
public:
    SceneInstance(std::string name, std::shared_ptr<Platform::SceneOperation> operation)
        : name_(std::move(name)), operation_(std::move(operation)) {}

    const std::string& Name() const { return name_; }
    Platform::Scene* GetScene() const {
        return operation_ ? operation_->GetScene().Get() : nullptr;
    }
    Platform::Handle<Platform::Scene> SceneHandle() const {
        return operation_ ? operation_->GetScene() : Platform::Handle<Platform::Scene>();
    }
    // True once the scene is live (activated and not unloaded).
    bool IsActivated() const;
    Platform::Task<> ActivateAsync();
    const std::shared_ptr<Platform::SceneOperation>& Operation() const { return operation_; }

private:
    std::string name_;
    std::shared_ptr<Platform::SceneOperation> operation_;
};

}  // namespace Tovarin::Scripts::AssetLibrary
