#pragma once
// The status of a screen or popup presenter. Every presenter starts Closed.
namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

enum class ScreenStatus { Opened = 0, Closed = 1, Hide = 2, Destroyed = 3 };

const char* ToString(ScreenStatus status);

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
