/*
 * Supplies presenters whose lifecycle steps can be checked as text. Journaling sits between a real
 * presenter base and a small concrete class, notes each step it overrides under the class's tag,
 * and passes Dispose, OnOverlap and OnViewReady on to the base. ModelScreen stands apart: it keeps
 * the titles of the models bound to it instead of using a journal.
 */
#pragma once
// Presenters used by several screen-flow tests: they write what they are asked to do into the
// fixture's journal.
#include <memory>
#include <string>

#include "UiFixture.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BasePopupPresenter.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenter.h"

namespace UiTest {

namespace P = Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter;

// The views add nothing to ScriptedView; they are separate types so that each presenter below can
// name its own.
class MainScreenView : public ScriptedView {};
class OtherScreenView : public ScriptedView {};
class PopupView : public ScriptedView {};
class OverlayView : public ScriptedView {};

// Writes "<tag>.<step>" for each overridable step into a journal shared through a pointer.
template <class Base>
class Journaling : public Base {
public:
    using Base::Base;
    // Presenters made by a container write into the journal current at their creation.
    static inline Journal* sJournal = nullptr;
    // Read from sJournal during construction, so a later change of sJournal leaves existing
    // presenters on their old journal. With null, steps are counted but not written.
    Journal* journal = sJournal;
    std::string tag = "P";
    int binds = 0;
    int disposes = 0;
    bool failBind = false;

    // The note and the count come before the throw, so a bind that fails still shows up in both.
    Platform::Task<> BindData() override {
        Note("BindData");
        ++binds;
        if (failBind) throw Platform::InvalidOperationError("bind failed");
        co_return;
    }
    // The note comes first, which places "Dispose" ahead of anything the base's own Dispose causes
    // to be journaled.
    void Dispose() override {
        Note("Dispose");
        ++disposes;
        Base::Dispose();
    }
    void OnOverlap() override {
        Note("OnOverlap");
        Base::OnOverlap();
    }
    void OnViewReady() override {
        Note("OnViewReady");
        Base::OnViewReady();
    }

protected:
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + "." + what);
    }
};

class ScreenA : public Journaling<P::BaseScreenPresenter<MainScreenView>> {
public:
    explicit ScreenA(std::shared_ptr<Platform::SignalBus> bus) : Journaling(std::move(bus)) {
        tag = "A";
    }
};
class ScreenB : public Journaling<P::BaseScreenPresenter<OtherScreenView>> {
public:
    explicit ScreenB(std::shared_ptr<Platform::SignalBus> bus) : Journaling(std::move(bus)) {
        tag = "B";
    }
};
class PopupP : public Journaling<P::BasePopupPresenter<PopupView>> {
public:
    explicit PopupP(std::shared_ptr<Platform::SignalBus> bus) : Journaling(std::move(bus)) {
        tag = "P";
    }
};
class OverlayQ : public Journaling<P::BasePopupPresenter<OverlayView>> {
public:
    explicit OverlayQ(std::shared_ptr<Platform::SignalBus> bus) : Journaling(std::move(bus)) {
        tag = "Q";
    }
};

struct Card {
    std::string title;
};
class ModelScreen : public P::BaseScreenPresenter<MainScreenView, std::shared_ptr<Card>> {
public:
    using BaseScreenPresenter::BaseScreenPresenter;
    std::vector<std::string> bound;
    // The model must not be null, as its title is read unchecked. Titles add up in `bound`, one
    // for each bind.
    Platform::Task<> BindData(std::shared_ptr<Card> model) override {
        bound.push_back(model->title);
        co_return;
    }
};

}  // namespace UiTest
