#pragma once
// Item presenter templates (list cells, reward icons) with a free / in-use flag, so that
// FeatureExtension::GetOrCreateMvpItem can hand one presenter object to another view:
// free -> in use (BindData) -> free (Dispose).
//
//   FeatureBaseItemPresenterTemplate<V>     free when made; BindData() marks it in use
//   FeatureBaseItemPresenterTemplate<V, M>  in use when made (it exists for a model);
//                                           BindData(model) marks it in use
// Dispose() frees either. A presenter that overrides BindData calls the template's so the flag
// stays right. Constructor: the signal bus (SignalBus), the asset library.
#include <memory>

#include "framework/Scripts/AssetLibrary/IGameAssets.h"
#include "framework/Scripts/UIModule/MVP/BaseUIItemPresenter.h"
#include "platform/di/SignalBus.h"

namespace Vesperin::Scripts::MVP {

template <class TView, class TModel = void>
class FeatureBaseItemPresenterTemplate;

template <class TView>
class FeatureBaseItemPresenterTemplate<TView, void>
    : public Tovarin::Scripts::UIModule::MVP::BaseUIItemPresenter<TView> {
public:
    FeatureBaseItemPresenterTemplate(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets)
        : Tovarin::Scripts::UIModule::MVP::BaseUIItemPresenter<TView>(std::move(gameAssets)),
          SignalBus(std::move(signalBus)) {}

    bool IsFree() const { return isFree_; }
    virtual void BindData() { isFree_ = false; }
    virtual void Dispose() { isFree_ = true; }

    std::shared_ptr<Platform::SignalBus> SignalBus;

private:
    bool isFree_ = true;
};

template <class TView, class TModel>
class FeatureBaseItemPresenterTemplate
    : public Tovarin::Scripts::UIModule::MVP::BaseUIItemPresenter<TView, TModel> {
public:
    FeatureBaseItemPresenterTemplate(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Tovarin::Scripts::AssetLibrary::IGameAssets> gameAssets)
        : Tovarin::Scripts::UIModule::MVP::BaseUIItemPresenter<TView, TModel>(
              std::move(gameAssets)),
          SignalBus(std::move(signalBus)) {}

    bool IsFree() const { return isFree_; }
    void BindData(TModel) override { isFree_ = false; }
    void Dispose() override {
        Tovarin::Scripts::UIModule::MVP::BaseUIItemPresenter<TView, TModel>::Dispose();
        isFree_ = true;
    }

    std::shared_ptr<Platform::SignalBus> SignalBus;

private:
    bool isFree_ = false;
};

}  // namespace Vesperin::Scripts::MVP
