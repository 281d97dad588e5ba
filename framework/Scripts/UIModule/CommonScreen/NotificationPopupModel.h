#pragma once
// The notice popup's model: a title, a text, the mode (an option pair of a confirming button and
// a cancel button, or one closing button) and the optional callbacks run after the popup has
// started to close.
#include <functional>
#include <string>

namespace Tovarin::Scripts::UIModule::CommonScreen {

enum class NotificationType { Close = 0, Option = 1 };

struct NotificationPopupModel {
    std::string Title;
    std::string Content;
    NotificationType Type = NotificationType::Close;
    std::function<void()> OkAction;
    std::function<void()> OkNoticeAction;
    std::function<void()> CancelAction;
    std::function<void()> CloseAction;
};

}  // namespace Tovarin::Scripts::UIModule::CommonScreen
