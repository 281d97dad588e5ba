/*
 * Stands in for the asset library by serving template objects kept in a map under their key. A
 * load is logged and gets a new handle, and its operation either goes straight to Finish or waits
 * in a pending list until the test calls Complete, which passes it to Finish as well. Finish
 * settles both kinds, judging by the templates and failing keys as they are at that moment.
 */
#pragma once
// An asset library double for the screen-flow tests: view templates are objects the test builds
// in the template scene and files under a key. Loads complete at once, or when the test says so
// (`held` keys), or fail (`failing` keys). Only the view-template load is served.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace UiTest {

namespace A = Tovarin::Scripts::AssetLibrary;

class TemplateAssets : public A::IGameAssets {
public:
    // A dormant template object named `key` carrying a V.
    template <class V>
    V* AddTemplate(const std::string& key) {
        auto* scene = Platform::Application::Current()->Scenes().TemplateScene();
        auto* go = Platform::GameObject::Create(key, scene);
        // A second template under the same key takes over the entry, while the first object stays
        // in the scene.
        templates_[key] = go;
        return go->AddComponent<V>();
    }
    std::set<std::string> held;
    std::set<std::string> failing;
    std::vector<std::string> loads;

    // Completes every held load of `key`.
    void Complete(const std::string& key) {
        // The list leaves the map before an operation is finished, so a load of the same key
        // started meanwhile goes into a new list and not the one being walked. A key with nothing
        // pending yields an empty list and the call does nothing.
        auto pending = std::move(pending_[key]);
        pending_.erase(key);
        for (auto& op : pending) Finish(key, *op);
    }

    A::AssetHandle<> LoadAssetOfTypeAsync(const std::string& key, const A::AssetType&, bool,
                                          const std::string&) override {
        // Logged before the outcome is chosen, so held and failing loads count too, in the order
        // of the requests.
        loads.push_back(key);
        auto handle = A::AssetHandle<Platform::GameObject>::Create(key);
        // Being held wins over failing: a key in both sets fails once Complete is called. Complete
        // does not take the key out of `held`, so the next load waits again.
        if (held.contains(key)) {
            pending_[key].push_back(handle.Operation());
        } else {
            Finish(key, *handle.Operation());
        }
        return handle;
    }

    A::AssetHandle<> DownloadDependenciesAsync(const A::AssetLabelReference&) override {
        return No();
    }
    A::AssetHandle<> DownloadDependenciesAsync(const std::vector<std::string>&,
                                               A::MergeMode) override {
        return No();
    }
    A::AssetHandle<A::SceneInstance> LoadSceneAsync(const std::string&, Platform::LoadSceneMode,
                                                    bool) override {
        return No();
    }
    A::AssetHandle<A::SceneInstance> LoadSceneAsync(const A::AssetReference&,
                                                    Platform::LoadSceneMode, bool) override {
        return No();
    }
    A::AssetHandle<A::SceneInstance> UnloadSceneAsync(const std::string&) override { return No(); }
    A::AssetHandle<A::SceneInstance> UnloadSceneAsync(const A::AssetReference&) override {
        return No();
    }
    Platform::Task<> UnloadUnusedAssets(std::string) override { return No(); }
    A::AssetHandle<A::LabelLoadResult> LoadAssetsByLabelAsync(const std::string&) override {
        return No();
    }
    void ReleaseAsset(const std::string&) override {}
    void ReleaseAsset(const A::AssetReference&) override {}
    Platform::Task<Platform::GameObject*> InstantiateAsync(const std::string&, Platform::Vector3,
                                                           Platform::Vector3, Platform::Transform*,
                                                           bool) override {
        return No();
    }
    bool DestroyInstance(Platform::GameObject*) override { return false; }
    const A::AssetMap& GetLoadingAssets() const override { return loading_; }

private:
    // Converts to whatever return type the calling override has, and throws while doing so. The
    // caller therefore gets the exception from the call itself, not through a failed handle or
    // task.
    struct NotServed {
        template <class T>
        operator T() const {
            throw Platform::NotSupportedError("not served by the test asset library");
        }
    };
    static NotServed No() { return {}; }

    // Success passes on a pointer with an empty owner: it refers to the template but deletes
    // nothing when the last copy goes.
    void Finish(const std::string& key, A::AssetOperation& op) {
        auto it = templates_.find(key);
        if (failing.contains(key) || it == templates_.end()) {
            op.Fail(Platform::ErrorKind::KeyNotFound, "no template " + key);
            return;
        }
        // The library hands out shared results; the template scene owns the object.
        op.Succeed(std::shared_ptr<Platform::GameObject>(std::shared_ptr<void>(), it->second));
    }

    std::map<std::string, Platform::GameObject*> templates_;
    // Operations are shared with their handles, so a waiting one stays alive even if the caller
    // drops its handle.
    std::map<std::string, std::vector<std::shared_ptr<A::AssetOperation>>> pending_;
    A::AssetMap loading_;
};

}  // namespace UiTest
