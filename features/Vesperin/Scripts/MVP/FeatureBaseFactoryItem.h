#pragma once
// Item factories: a view loaded from content and a new presenter bound to it.
//
//   CreateView(key)   loads the view's template object by content key (released with its scene),
//                     spawns an instance from the object pool and answers its TView (null when
//                     the instance carries none)
//   Create(key)       a new presenter from the container, CreateView(key), SetView, BindData()
//   Create(view)      a new presenter, SetView(view), BindData()
// The model form binds with BindData(param) instead. A failed load ends the task with the load's
// error. Constructor: the container, the asset library. No concrete factory exists in the game;
// the feature installer binds any that is added. Main thread only.
#include <memory>
#include <string>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/Utilities/ObjectPool/ObjectPoolExtensions.h"
#include "platform/async/Task.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"

namespace Vesperin::Scripts::MVP {

class IFeatureBaseItemFactory {
public:
    virtual ~IFeatureBaseItemFactory() = default;
};

namespace Detail {
class FeatureFactoryBase : public IFeatureBaseItemFactory {
public:
    FeatureFactoryBase(Platform::DiContainer& container,
                       std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets)
        : DiContainer(&container), GameAssets(std::move(gameAssets)) {}

    Platform::DiContainer* DiContainer;
    std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> GameAssets;

protected:
    template <class TView>
    Platform::Task<TView*> CreateViewOf(std::string viewAddressPath) {
        auto handle =
            GameAssets->LoadAssetAsync<Platform::GameObject>(std::move(viewAddressPath), true, "");
        auto load = handle.ToTask();
        std::shared_ptr<Platform::GameObject> original = co_await load;
        Platform::GameObject* copy =
            Tovarin::Scripts::Utilities::ObjectPool::ObjectPoolExtensions::Spawn(original.get());
        co_return copy ? copy->GetComponent<TView>() : nullptr;
    }
};
}  // namespace Detail

template <class... Ts>
class FeatureBaseFactoryItem;

template <class TView, class TPresenter>
class FeatureBaseFactoryItem<TView, TPresenter> : public Detail::FeatureFactoryBase {
public:
    using Detail::FeatureFactoryBase::FeatureFactoryBase;

    Platform::Task<std::shared_ptr<TPresenter>> Create(std::string viewAddressPath) {
        auto presenter = DiContainer->Instantiate<TPresenter>();
        auto make = CreateView(std::move(viewAddressPath));
        TView* view = co_await make;
        presenter->SetView(view);
        presenter->BindData();
        co_return presenter;
    }
    Platform::Task<std::shared_ptr<TPresenter>> Create(TView* view) {
        auto presenter = DiContainer->Instantiate<TPresenter>();
        presenter->SetView(view);
        presenter->BindData();
        return Platform::Task<std::shared_ptr<TPresenter>>::FromResult(presenter);
    }

protected:
    Platform::Task<TView*> CreateView(std::string viewAddressPath) {
        return CreateViewOf<TView>(std::move(viewAddressPath));
    }
};

template <class TView, class TModel, class TPresenter>
class FeatureBaseFactoryItem<TView, TModel, TPresenter> : public Detail::FeatureFactoryBase {
public:
    using Detail::FeatureFactoryBase::FeatureFactoryBase;

    Platform::Task<std::shared_ptr<TPresenter>> Create(std::string viewAddressPath, TModel param) {
        auto presenter = DiContainer->Instantiate<TPresenter>();
        auto make = CreateView(std::move(viewAddressPath));
        TView* view = co_await make;
        presenter->SetView(view);
        presenter->BindData(std::move(param));
        co_return presenter;
    }
    Platform::Task<std::shared_ptr<TPresenter>> Create(TView* view, TModel param) {
        auto presenter = DiContainer->Instantiate<TPresenter>();
        presenter->SetView(view);
        presenter->BindData(std::move(param));
        return Platform::Task<std::shared_ptr<TPresenter>>::FromResult(presenter);
    }

protected:
    Platform::Task<TView*> CreateView(std::string viewAddressPath) {
        return CreateViewOf<TView>(std::move(viewAddressPath));
    }
};

}  // namespace Vesperin::Scripts::MVP
