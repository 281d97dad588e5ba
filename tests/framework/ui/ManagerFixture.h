/*
 * Builds a working ScreenManager for tests to derive from. The constructor registers four
 * presenters, stores a view template under each one's key, starts the project context with the
 * signal bus bound, and only then creates the manager and hands it its roots. Tests open screens
 * through Open, which runs the frame a popup needs, and read the result back as ids through Stack
 * and Current. Views and presenters write to one inherited journal, the presenters through static
 * pointers that the destructor clears.
 */
#pragma once
// A screen manager on the test asset library, with the test presenters registered under their
// view keys, a project context for their creation and a canvas with its three roots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TemplateAssets.h"
#include "TestPresenters.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenInfoAttribute.h"
#include "framework/Scripts/UIModule/ScreenFlow/Managers/ScreenManager.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/ProjectContext.h"

namespace UiTest {

using Tovarin::Scripts::UIModule::ScreenFlow::Managers::ScreenManager;

class ManagerFixture : public UiFixture {
protected:
    ManagerFixture() {
        auto& reg = Platform::Registry::Instance();
        // The key in the attribute has to match the one given to AddTemplate below, since it links
        // the presenter to its view.
        reg.Add<ScreenA>("ScreenA", "Tests.ScreenA").Meta(P::ScreenInfoAttribute("UIScreenA"));
        reg.Add<ScreenB>("ScreenB", "Tests.ScreenB").Meta(P::ScreenInfoAttribute("UIScreenB"));
        reg.Add<PopupP>("PopupP", "Tests.PopupP").Meta(P::PopupInfoAttribute("UIPopupP"));
        reg.Add<OverlayQ>("OverlayQ", "Tests.OverlayQ")
            .Meta(P::PopupInfoAttribute("UIOverlayQ", true, false, true));
        // Open hands back a presenter only after it has been opened, too late to give it a
        // journal, so the pointer is set on the classes beforehand.
        ScreenA::sJournal = ScreenB::sJournal = PopupP::sJournal = OverlayQ::sJournal = &journal;

        assets = std::make_shared<TemplateAssets>();
        assets->AddTemplate<MainScreenView>("UIScreenA")->journal = &journal;
        assets->AddTemplate<OtherScreenView>("UIScreenB")->journal = &journal;
        assets->AddTemplate<PopupView>("UIPopupP")->journal = &journal;
        assets->AddTemplate<OverlayView>("UIOverlayQ")->journal = &journal;

        project = &host.Project();
        // The installer is added before Start so that the bus is bound when the context starts.
        // The manager and the presenters' container then share the same bus.
        project->AddInstaller(
            [this](Platform::DiContainer& c) { c.Bind<Platform::SignalBus>().FromInstance(bus); });
        project->Start();

        auto* canvas = Platform::GameObject::Create("Canvas");
        show = Platform::GameObject::Create("Show", canvas->GetTransform())->GetTransform();
        hidden = Platform::GameObject::Create("Hidden", canvas->GetTransform())->GetTransform();
        overlay = Platform::GameObject::Create("Overlay", canvas->GetTransform())->GetTransform();
        manager =
            Platform::GameObject::Create("ScreenManager")
                ->AddComponent<ScreenManager>(
                    bus, std::make_shared<Tovarin::Scripts::Utilities::LogService::LogService>(),
                    assets);
        manager->SetCurrentRootScreen(show);
        manager->SetCurrentHiddenRoot(hidden);
        manager->SetCurrentOverlayRoot(overlay);
    }
    ~ManagerFixture() override {
        // The static pointers outlive the fixture, while the journal goes with it; left set, they
        // would dangle into the next test.
        ScreenA::sJournal = ScreenB::sJournal = PopupP::sJournal = OverlayQ::sJournal = nullptr;
    }

    template <class T>
    std::shared_ptr<T> Open() {
        auto task = manager->OpenScreen<T>();
        Frame();  // popups open their view after the frame ends
        // EXPECT does not stop the helper, so after a failed open GetResult is still called on the
        // unsuccessful task.
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.GetResult();
    }
    std::vector<std::string> Stack() const {
        std::vector<std::string> ids;
        for (auto& p : manager->ActiveScreens()) ids.push_back(p->ScreenId());
        return ids;
    }
    std::string Current() const {
        auto& c = manager->CurrentActiveScreen().Value();
        // "-" stands for no current screen, so tests can compare plain strings without a null
        // check.
        return c ? c->ScreenId() : "-";
    }

    std::shared_ptr<TemplateAssets> assets;
    Platform::ProjectContext* project = nullptr;
    Platform::Transform* show = nullptr;
    Platform::Transform* hidden = nullptr;
    Platform::Transform* overlay = nullptr;
    ScreenManager* manager = nullptr;
};

}  // namespace UiTest
