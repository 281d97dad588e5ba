/*
 * Tests two small services without the data fixture. The first is a pair of load flags that must
 * both be set before the data counts as loaded. The second listens for screen-show signals and
 * runs the hooks whose presenter class is that of the shown screen. Stub presenters supply the
 * classes, and recording hooks write their names to a shared log, so the log shows which hooks ran
 * and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "features/Vesperin/Scripts/Services/FeatureDataState.h"
#include "features/Vesperin/Scripts/Services/FeatureScreenShowServices.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "platform/di/SignalBus.h"

namespace {

using Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter;
using Tovarin::Scripts::UIModule::ScreenFlow::Signals::ScreenShowSignal;
using Vesperin::Scripts::Services::FeatureBaseScreenShow;
using Vesperin::Scripts::Services::IFeatureScreenShow;

// Only the class matters to the dispatcher.
class StubPresenter : public IScreenPresenter {
public:
    void SetView(Tovarin::Scripts::UIModule::MVP::IUIView*) override {}
    void Initialize() override {}
    void Dispose() override {}
    const std::string& ScreenId() const override { return id_; }
    bool IsClosePrevious() const override { return false; }
    // The return type is spelled out in full because inside this class the plain name ScreenStatus
    // means the method.
    Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::ScreenStatus ScreenStatus()
        const override {
        return {};
    }
    void SetViewParent(Platform::Transform*) override {}
    Platform::Transform* GetViewParent() const override { return nullptr; }
    Platform::Transform* CurrentTransform() const override { return nullptr; }
    // The co_return turns each of these bodies into a coroutine that finishes without work; with
    // an empty body there would be no task to return.
    Platform::Task<> BindData() override { co_return; }
    Platform::Task<> OpenViewAsync() override { co_return; }
    Platform::Task<> CloseViewAsync() override { co_return; }
    void CloseView() override {}
    void HideView() override {}
    void DestroyView() override {}
    void OnOverlap() override {}
    int ViewSiblingIndex() const override { return 0; }
    void SetViewSiblingIndex(int) override {}

private:
    // A member and not a local, since ScreenId returns a reference that must outlive the call.
    std::string id_;
};
// These add nothing but a type of their own, which is what typeid tells apart.
class HomePresenter : public StubPresenter {};
class ShopPresenter : public StubPresenter {};

// Reports one presenter class and logs its own name when run. The log is held by reference, so it
// has to outlive the hook.
class RecordingHook : public FeatureBaseScreenShow {
public:
    RecordingHook(std::type_index presenter, std::string name, std::vector<std::string>& log)
        : FeatureBaseScreenShow(nullptr),
          presenter_(presenter),
          name_(std::move(name)),
          log_(log) {}
    std::type_index ScreenPresenter() const override { return presenter_; }
    void OnProcessScreenShow() override { log_.push_back(name_); }

private:
    std::type_index presenter_;
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(FeatureDataStateTest, BothFlagsAreNeeded) {
    Vesperin::Scripts::Services::FeatureDataState state;
    state.SetIsBlueprintLoaded(true);
    EXPECT_FALSE(state.IsBlueprintAndLocalDataLoaded());
    // Taken back so that the second flag is tested alone too; this also shows that a flag can be
    // cleared again.
    state.SetIsBlueprintLoaded(false);
    state.SetIsLocalDataLoaded(true);
    EXPECT_FALSE(state.IsBlueprintAndLocalDataLoaded());
    state.SetIsBlueprintLoaded(true);
    EXPECT_TRUE(state.IsBlueprintAndLocalDataLoaded());
}

TEST(FeatureScreenShowServicesTest, HooksOfTheShownPresenterClassRunInListOrder) {
    auto bus = std::make_shared<Platform::SignalBus>();
    // No installer runs here, so the signal is declared by hand before the service is initialised.
    bus->DeclareSignal<ScreenShowSignal>();
    std::vector<std::string> log;
    // The shop hook sits between the two home hooks, so the expected log shows both the filtering
    // and the kept list order.
    std::vector<std::shared_ptr<IFeatureScreenShow>> hooks{
        std::make_shared<RecordingHook>(typeid(HomePresenter), "home 1", log),
        std::make_shared<RecordingHook>(typeid(ShopPresenter), "shop", log),
        std::make_shared<RecordingHook>(typeid(HomePresenter), "home 2", log)};
    Vesperin::Scripts::Services::FeatureScreenShowServices services(hooks, bus);
    services.Initialize();

    bus->Fire(ScreenShowSignal{std::make_shared<HomePresenter>()});
    EXPECT_EQ(log, (std::vector<std::string>{"home 1", "home 2"}));
    log.clear();
    // HomePresenter derives from StubPresenter, but showing the base class runs no home hook. A
    // signal without a presenter is ignored as well and must not be dereferenced.
    bus->Fire(ScreenShowSignal{std::make_shared<StubPresenter>()});
    bus->Fire(ScreenShowSignal{nullptr});
    EXPECT_TRUE(log.empty());
}

}  // namespace
