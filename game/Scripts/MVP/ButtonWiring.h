#pragma once
// Wiring a button widget of a screen or popup: a click record (name, status, the view's object
// name, the presenter) and an action that runs only while the presenter is alive (the screen
// manager forgets presenters on a scene change, the view's buttons may outlive them a frame).
// Answers the record, which the button owns; null without a button.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "features/Vesperin/Scripts/MVP/FeatureButtonView.h"
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/IScreenPresenter.h"

namespace Game::Scripts::MVP {

inline std::shared_ptr<Vesperin::Scripts::MVP::FeatureButtonModel> WireButton(
    Vesperin::Scripts::MVP::FeatureButtonView* button, std::string name,
    Vesperin::Scripts::MVP::ButtonStatus status, std::string viewName,
    const std::shared_ptr<
        Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter>& presenter,
    std::function<void()> action) {
    if (!button) return nullptr;
    auto record = std::make_shared<Vesperin::Scripts::MVP::FeatureButtonModel>();
    record->ButtonName = std::move(name);
    record->ButtonStatus = status;
    record->ScreenViewName = std::move(viewName);
    record->ScreenPresenter = presenter;
    std::weak_ptr<Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter::IScreenPresenter>
        weak = presenter;
    button->InitButtonEvent(
        [weak, action = std::move(action)](const auto&) {
            if (weak.lock() && action) action();
        },
        record);
    return record;
}

}  // namespace Game::Scripts::MVP
