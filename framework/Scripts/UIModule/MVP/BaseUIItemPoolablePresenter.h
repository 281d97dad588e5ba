#pragma once
// Pooled item presenters and the pool that spawns them.
//
// BaseUIItemPoolablePresenter<TView[, TModel[, TModel2]]> is told when a pool spawns it
// (OnSpawned stores the pool and shows the view) and when it goes back (OnDespawned clears the
// pool and hides the view). Dispose() gives it back to the pool that spawned it, which calls
// OnDespawned(); a presenter that no pool spawned has nowhere to go and Dispose does nothing.
//
// UIItemPresenterPool<TPresenter> makes presenters through a container (constructor
// dependencies resolved there) and reuses despawned ones, newest first. It owns every
// presenter it made; the container must outlive the pool. Main thread only.
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/Scripts/UIModule/MVP/BaseUIItemPresenter.h"
#include "platform/di/DiContainer.h"

namespace Tovarin::Scripts::UIModule::MVP {

class IUIItemPresenterPool {
public:
    virtual ~IUIItemPresenterPool() = default;
    virtual void Despawn(IUIItemPresenter& presenter) = 0;
};

// The pool-facing part shared by every pooled form.
class IPoolableItemPresenter {
public:
    virtual ~IPoolableItemPresenter() = default;
    virtual void OnSpawned(IUIItemPresenterPool* pool) = 0;
    virtual void OnDespawned() = 0;
};

template <class TView, class... TModels>
class BaseUIItemPoolablePresenter;

template <class TView>
class BaseUIItemPoolablePresenter<TView> : public BaseUIItemPresenter<TView>,
                                           public IPoolableItemPresenter {
public:
    using BaseUIItemPresenter<TView>::BaseUIItemPresenter;

    IUIItemPresenterPool* Pool() const { return pool; }

    void OnDespawned() override {
        pool = nullptr;
        this->SetActiveView(false);
    }
    void OnSpawned(IUIItemPresenterPool* spawnedFrom) override {
        pool = spawnedFrom;
        this->SetActiveView(true);
    }
    virtual void Dispose() {
        if (pool) pool->Despawn(*this);
    }

protected:
    IUIItemPresenterPool* pool = nullptr;
};

template <class TView, class TModel>
class BaseUIItemPoolablePresenter<TView, TModel> : public BaseUIItemPoolablePresenter<TView>,
                                                   public IUIItemPresenterOf<TView, TModel> {
public:
    using BaseUIItemPoolablePresenter<TView>::BaseUIItemPoolablePresenter;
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
};

template <class TView, class TModel1, class TModel2>
class BaseUIItemPoolablePresenter<TView, TModel1, TModel2>
    : public BaseUIItemPoolablePresenter<TView> {
public:
    using BaseUIItemPoolablePresenter<TView>::BaseUIItemPoolablePresenter;
    virtual void BindData(TModel1 param1, TModel2 param2) = 0;
};

template <class TPresenter>
class UIItemPresenterPool : public IUIItemPresenterPool {
public:
    explicit UIItemPresenterPool(Platform::DiContainer& container) : container_(&container) {}

    std::shared_ptr<TPresenter> Spawn() {
        std::shared_ptr<TPresenter> item;
        if (!free_.empty()) {
            item = free_.back();
            free_.pop_back();
        } else {
            item = container_->Instantiate<TPresenter>();
            all_.push_back(item);
        }
        item->OnSpawned(this);
        return item;
    }
    void Despawn(IUIItemPresenter& presenter) override {
        auto it = std::find_if(all_.begin(), all_.end(),
                               [&](const auto& p) { return p.get() == &presenter; });
        if (it == all_.end()) return;
        if (std::find(free_.begin(), free_.end(), *it) != free_.end()) return;
        (*it)->OnDespawned();
        free_.push_back(*it);
    }
    int FreeCount() const { return static_cast<int>(free_.size()); }
    int CreatedCount() const { return static_cast<int>(all_.size()); }

private:
    Platform::DiContainer* container_;
    std::vector<std::shared_ptr<TPresenter>> all_;
    std::vector<std::shared_ptr<TPresenter>> free_;
};

}  // namespace Tovarin::Scripts::UIModule::MVP
