#pragma once
// Making a presenter the way the screen flow does: the container builds it with its constructor
// dependencies, then the fields the container would inject (the log service) are filled, then
// its injection method Initialize() runs, once.
#include <memory>
#include <type_traits>

#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/BaseScreenPresenterCore.h"
#include "platform/di/DiContainer.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

struct ScreenPresenterFactory {
    template <class T>
    static std::shared_ptr<T> Create(Platform::DiContainer& container) {
        static_assert(std::is_base_of_v<IScreenPresenter, T>, "T must be a screen presenter");
        std::shared_ptr<T> presenter = container.Instantiate<T>();
        if constexpr (std::is_base_of_v<BaseScreenPresenterCore, T>)
            static_cast<BaseScreenPresenterCore&>(*presenter).InjectFields(container);
        presenter->Initialize();
        return presenter;
    }
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
