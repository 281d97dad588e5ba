#pragma once
// The coin counter screen: view CoinCounterView (view key "UICoinCounter", the prefab
// UICoinCounter.json) shows the wallet's coins in its txtCoins label while it is open.
#include <memory>

#include "CoinWallet.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/View/BaseView.h"
#include "platform/engine/Handle.h"
#include "platform/reactive/Disposable.h"
#include "platform/ui/Text.h"

namespace WorkedExample {

class CoinCounterView : public Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::BaseView {
public:
    Platform::Handle<Platform::Text> txtCoins;

protected:
    void BindViewFields() override { BindChild(txtCoins, "txtCoins"); }
    // A copy of the view (the screen is made from its prefab) points at its own label.
    void OnCloned(const Platform::CloneMap& map) override {
        BaseView::OnCloned(map);
        txtCoins = map.Remap(txtCoins);
    }
};

class CoinCounterPresenter
    : public Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<
          CoinCounterView> {
public:
    CoinCounterPresenter(std::shared_ptr<Platform::SignalBus> bus,
                         std::shared_ptr<CoinWallet> wallet);

    Platform::Task<> BindData() override;
    void Dispose() override;

private:
    std::shared_ptr<CoinWallet> wallet_;
    std::shared_ptr<Platform::IDisposable> shown_;
};

}  // namespace WorkedExample
