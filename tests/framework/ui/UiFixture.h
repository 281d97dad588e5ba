/*
 * Gives screen-flow tests a common stage on which the order of events can be compared as a list of
 * strings. The fixture starts the engine host, declares the signals on a bus and owns the journal;
 * MakeView creates a scripted view wired to that journal, and JournalSignals adds the signals to
 * the same list. A test then drives frames through Frame and settles a view's animations itself
 * when the view is not instant.
 */
#pragma once
// Shared set-up of the screen-flow tests: the platform host on its virtual clock, a signal bus with
// the screen-flow signals, a scripted view component and an event journal that records, in
// order, what presenters, views and signal handlers did.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/View/IScreenView.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "framework/Scripts/UIModule/ScreenFlow/Signals/ScreenSignals.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/host/EngineHost.h"

namespace UiTest {

using Journal = std::vector<std::string>;

// A view whose animations finish when the test says so (or at once when `instant`).
class ScriptedView : public Platform::Component,
                     public Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::View::IScreenView {
public:
    // Null mutes the view; MakeView points it at the fixture's journal.
    Journal* journal = nullptr;
    bool ready = true;
    bool instant = true;
    bool visible = false;
    bool failOpen = false;
    bool failClose = false;
    // Each Open or Close that is not instant puts a new source here, so a test has to complete the
    // one present after the call. Completing an earlier one does not finish the animation.
    Platform::TaskCompletionSource<> openAnim;
    Platform::TaskCompletionSource<> closeAnim;
    int opens = 0;

    Platform::Transform* RectTransform() const override { return GetTransform(); }
    bool IsReadyToUse() const override { return ready; }
    // Counted and visible before it can fail: a failed open leaves `visible` true and `opens`
    // raised, but runs no callbacks. Otherwise those wait until the animation is over.
    Platform::Task<> Open() override {
        Note("view.Open");
        ++opens;
        visible = true;
        if (failOpen) throw Platform::InvalidOperationError("open failed");
        if (!instant) {
            // A source that has already completed would let a second Open through without waiting.
            openAnim = {};
            co_await openAnim.GetTask();
        }
        for (auto& [id, cb] : didOpen_) cb();
    }
    // The view stays visible until the closing animation ends. With failClose it throws before
    // that, so it remains visible and the close callbacks do not run.
    Platform::Task<> Close() override {
        Note("view.Close");
        if (failClose) throw Platform::InvalidOperationError("close failed");
        if (!instant) {
            closeAnim = {};
            co_await closeAnim.GetTask();
        }
        visible = false;
        for (auto& [id, cb] : didClose_) cb();
    }
    // Takes effect at once and runs no close callbacks, which sets it apart from Close.
    void Hide() override {
        Note("view.Hide");
        visible = false;
    }
    void Show() override { visible = true; }
    void DestroySelf() override {
        Note("view.DestroySelf");
        Platform::Object::Destroy(GetGameObject());
    }
    int AddViewDidClose(std::function<void()> cb) override { return Add(didClose_, std::move(cb)); }
    void RemoveViewDidClose(int id) override { Remove(didClose_, id); }
    int AddViewDidOpen(std::function<void()> cb) override { return Add(didOpen_, std::move(cb)); }
    void RemoveViewDidOpen(int id) override { Remove(didOpen_, id); }
    int AddViewDidDestroy(std::function<void()> cb) override {
        return Add(didDestroy_, std::move(cb));
    }
    void RemoveViewDidDestroy(int id) override { Remove(didDestroy_, id); }
    // Lets a test check that whoever subscribed to the destruction has also unsubscribed.
    std::size_t DestroyCallbacks() const { return didDestroy_.size(); }

protected:
    void OnDestroy() override {
        // Works on a copy, because a callback may remove itself through RemoveViewDidDestroy and
        // so change the list during the loop.
        auto callbacks = didDestroy_;
        for (auto& [id, cb] : callbacks) cb();
    }

private:
    using List = std::vector<std::pair<int, std::function<void()>>>;
    // One counter serves the three lists. Ids start at 1 and do not repeat within a view, so 0 is
    // never a valid id.
    int Add(List& list, std::function<void()> cb) {
        list.emplace_back(++nextId_, std::move(cb));
        return nextId_;
    }
    // An id that is not in the list changes nothing, so removing twice does no harm.
    static void Remove(List& list, int id) {
        std::erase_if(list, [id](const auto& e) { return e.first == id; });
    }
    // The object's name goes in front, so a view named "Main" writes "Main:view.Open" and several
    // views can share a journal.
    void Note(const std::string& what) {
        if (journal) journal->push_back(Name() + ":" + what);
    }
    List didClose_, didOpen_, didDestroy_;
    int nextId_ = 0;
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : bus(std::make_shared<Platform::SignalBus>()) {
        // The scene name is static and outlives a fixture. It is cleared here and in the
        // destructor so that no test sees the name left by another.
        Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector::CurrentSceneName.clear();
        using namespace Tovarin::Scripts::UIModule::ScreenFlow::Signals;
        // Declared during construction, so the signals are known to the bus before a test body
        // subscribes or fires.
        bus->DeclareSignal<ScreenShowSignal>();
        bus->DeclareSignal<ScreenCloseSignal>();
        bus->DeclareSignal<ScreenSelfDestroyedSignal>();
        bus->DeclareSignal<ScreenHideSignal>();
        bus->DeclareSignal<PopupShowedSignal>();
        bus->DeclareSignal<PopupHiddenSignal>();
        bus->DeclareSignal<PopupBlurBgShowedSignal>();
        bus->DeclareSignal<ManualInitScreenSignal>();
        bus->DeclareSignal<StartLoadingNewSceneSignal>();
        bus->DeclareSignal<FinishLoadingNewSceneSignal>();
    }
    ~UiFixture() override {
        Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector::CurrentSceneName.clear();
    }

    // Records every screen-flow signal in the journal as "<signal>:<screen id>".
    void JournalSignals() {
        using namespace Tovarin::Scripts::UIModule::ScreenFlow::Signals;
        // These five leave entries. The hide, blur background, manual init and scene loading
        // signals are declared on the bus but not watched here.
        Watch<ScreenShowSignal>("Show");
        Watch<ScreenCloseSignal>("CloseSignal");
        Watch<PopupShowedSignal>("PopupShowed");
        Watch<PopupHiddenSignal>("PopupHidden");
        Watch<ScreenSelfDestroyedSignal>("SelfDestroyed");
    }
    template <class S>
    void Watch(std::string name) {
        // The name is captured by value because the handler outlives this call. S needs a
        // ScreenPresenter member; when it is null the entry ends after the colon, as in "Show:".
        bus->Subscribe<S>([this, name](const S& s) {
            journal.push_back(name + ":" +
                              (s.ScreenPresenter ? s.ScreenPresenter->ScreenId() : ""));
        });
    }

    // V needs a `journal` member of the matching type. The returned pointer belongs to the new
    // object and is not for the caller to delete.
    template <class V = ScriptedView>
    V* MakeView(std::string name, Platform::Transform* parent = nullptr) {
        auto* go = Platform::GameObject::Create(std::move(name), parent);
        auto* v = go->AddComponent<V>();
        v->journal = &journal;
        return v;
    }

    void Frame(int n = 1) { app.RunFrames(n); }

    // The platform host (headless, memory store); it resets the globals when it starts and ends.
    Platform::EngineHost host{Platform::EngineHost::ForTests()};
    // Bound to the host declared just above. Members are set up in declaration order, so the host
    // has to stay first.
    Platform::Application& app = host.App();
    std::shared_ptr<Platform::SignalBus> bus;
    Journal journal;
    Platform::ConsoleCapture console;
};

}  // namespace UiTest
