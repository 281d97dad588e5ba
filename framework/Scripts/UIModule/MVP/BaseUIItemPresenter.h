#pragma once
// Item presenter bases.
//
// BaseUIItemPresenter<TView>            view handling only;
// BaseUIItemPresenter<TView, TModel>    + abstract BindData(TModel) and an empty Dispose();
// BaseUIItemPresenter<TView, M1, M2>    + abstract BindData(M1, M2), no Dispose.
//
// TView is a component that is an IUIView. The view "exists" while View() is set and its object
// has not been destroyed (the presenter holds a generation-checked handle). The view-making
// members do nothing while the view exists; once its object is destroyed the next call makes a
// new one. SetView(TView*) calls OnViewReady() only when no view existed before (replacing a
// live view does not). TemplatePath() starts as the simple class name of TView (its registry
// short name when registered).
//
// Template loads go through IGameAssets::LoadAssetAsync<GameObject>(TemplatePath(), automatic
// release, active scene). A failed load ends the SetView task with the load's error and leaves
// the view unset; a template whose copy carries no TView gives no view. The owner makes one
// view-making call at a time (no guard against overlapping loads). Main thread only.
#include <memory>
#include <string>
#include <utility>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/UIModule/MVP/IUIItemPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/ScreenHelper.h"
#include "platform/core/Errors.h"
#include "platform/di/Inject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Tovarin::Scripts::UIModule::MVP {

template <class TView, class... TModels>
class BaseUIItemPresenter;

template <class TView>
class BaseUIItemPresenter<TView> : public virtual IUIItemPresenter, public virtual IUIPresenter {
public:
    using Inject = Platform::Deps<AssetLibrary::IGameAssets>;

    explicit BaseUIItemPresenter(std::shared_ptr<AssetLibrary::IGameAssets> gameAssets)
        : templatePath_(::UIModule::ScreenFlow::ScreenHelper::SimpleName(typeid(TView))),
          gameAssets_(std::move(gameAssets)) {}

    TView* View() const { return view_.Get(); }
    bool HasView() const { return view_.IsAlive(); }
    virtual const std::string& TemplatePath() const { return templatePath_; }
    void SetTemplatePath(std::string path) { templatePath_ = std::move(path); }
    const std::shared_ptr<AssetLibrary::IGameAssets>& GameAssets() const { return gameAssets_; }

    // Loads the template and copies it under `parent`.
    virtual Platform::Task<> SetView(Platform::Transform* parent) {
        if (HasView()) co_return;
        auto* copy = co_await LoadAndCopy(parent);
        AttachCopy(copy);
    }

    virtual void SetView(TView* viewInstance) {
        const bool existed = HasView();
        view_ = viewInstance;
        if (!existed) OnViewReady();
    }

    // A view of another class is a programming error.
    void SetView(IUIView* viewInstance) override {
        auto* typed = dynamic_cast<TView*>(viewInstance);
        if (viewInstance && !typed)
            throw Platform::InvalidCastError("The view is not a " + templatePath_);
        SetView(typed);
    }

    // Loads the template and copies it at the top of the active scene, at `worldPosition`.
    Platform::Task<> SetView(Platform::Vector3 worldPosition) {
        if (HasView()) co_return;
        auto* copy = co_await LoadAndCopy(nullptr);
        AttachCopy(copy);
        if (TView* v = View()) v->GetTransform()->SetPosition(worldPosition);
    }

    // Sets TemplatePath (only when no view exists) and loads it under `parent`.
    Platform::Task<> SetView(std::string templatePath, Platform::Transform* parent) {
        if (HasView()) co_return;
        templatePath_ = std::move(templatePath);
        co_await SetView(parent);
    }

    void SetView(const Platform::GameObject* templateObject, Platform::Transform* parent) {
        if (HasView()) return;
        AttachCopy(Platform::Object::Instantiate(templateObject, parent));
    }

    void SetView(const TView* templateView, Platform::Transform* parent) {
        if (HasView() || !templateView) return;
        SetView(Platform::Object::Instantiate(templateView, parent));
    }

    void SetActiveView(bool value) override {
        if (TView* v = View()) v->GetGameObject()->SetActive(value);
    }

protected:
    virtual void OnViewReady() {}

private:
    Platform::Task<Platform::GameObject*> LoadAndCopy(Platform::Transform* parent) {
        auto handle = gameAssets_->LoadAssetAsync<Platform::GameObject>(TemplatePath(), true, "");
        auto load = handle.ToTask();
        std::shared_ptr<Platform::GameObject> original = co_await load;
        co_return Platform::Object::Instantiate(original.get(), parent);
    }
    void AttachCopy(Platform::GameObject* copy) {
        if (!copy) return;
        if (TView* v = copy->GetComponent<TView>()) SetView(v);
    }

    Platform::Handle<TView> view_;
    std::string templatePath_;
    std::shared_ptr<AssetLibrary::IGameAssets> gameAssets_;
};

template <class TView, class TModel>
class BaseUIItemPresenter<TView, TModel> : public BaseUIItemPresenter<TView>,
                                           public IUIItemPresenterOf<TView, TModel> {
public:
    using BaseUIItemPresenter<TView>::BaseUIItemPresenter;
    using BaseUIItemPresenter<TView>::SetView;

    Platform::Task<> SetView(Platform::Transform* parent) override {
        return BaseUIItemPresenter<TView>::SetView(parent);
    }
    void SetView(TView* viewInstance) override {
        BaseUIItemPresenter<TView>::SetView(viewInstance);
    }
    void SetView(IUIView* viewInstance) override {
        BaseUIItemPresenter<TView>::SetView(viewInstance);
    }
    void SetActiveView(bool value) override { BaseUIItemPresenter<TView>::SetActiveView(value); }

    void BindData(TModel param) override = 0;
    // The owner's step for dropping what the presenter holds for its model.
    virtual void Dispose() {}
};

template <class TView, class TModel1, class TModel2>
class BaseUIItemPresenter<TView, TModel1, TModel2> : public BaseUIItemPresenter<TView> {
public:
    using BaseUIItemPresenter<TView>::BaseUIItemPresenter;
    virtual void BindData(TModel1 param1, TModel2 param2) = 0;
};

}  // namespace Tovarin::Scripts::UIModule::MVP
