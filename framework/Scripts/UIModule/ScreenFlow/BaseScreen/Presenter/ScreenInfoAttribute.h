#pragma once
// The view-key records of presenter classes, kept as metadata records in the class registry:
//
//   reg.Add<HomePresenter>("HomePresenter", "Game.HomePresenter")
//       .Base<...>()
//       .Meta(ScreenInfoAttribute("UIHomeScreen"));
//   reg.Add<NoticePresenter>(...).Meta(PopupInfoAttribute("UIPopupNotice", true, false, true));
//
// AssetScreenPath is the content key of the view's template (loaded when the screen is first
// requested) and the name of the view's object when the view is placed in the scene by hand.
// The record is looked up on the presenter's run-time class and then its registered base
// classes, nearest first, so a subclass inherits its base's key; a PopupInfoAttribute counts as
// a ScreenInfoAttribute. Of PopupInfoAttribute's flags the screen flow acts on IsOverlay only.
#include <optional>
#include <string>
#include <typeindex>

namespace Platform {
class Registry;
}

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

struct ScreenInfoAttribute {
    explicit ScreenInfoAttribute(std::string assetScreenPath)
        : AssetScreenPath(std::move(assetScreenPath)) {}
    std::string AssetScreenPath;
};

struct PopupInfoAttribute : ScreenInfoAttribute {
    explicit PopupInfoAttribute(std::string viewKey, bool isEnableBlur = true,
                                bool isCloseWhenTapOutside = true, bool isOverlay = false)
        : ScreenInfoAttribute(std::move(viewKey)),
          isEnableBlur_(isEnableBlur),
          isCloseWhenTapOutside_(isCloseWhenTapOutside),
          isOverlay_(isOverlay) {}
    bool IsEnableBlur() const { return isEnableBlur_; }
    bool IsCloseWhenTapOutside() const { return isCloseWhenTapOutside_; }
    bool IsOverlay() const { return isOverlay_; }

private:
    bool isEnableBlur_;
    bool isCloseWhenTapOutside_;
    bool isOverlay_;
};

// What a presenter class's record says; empty when neither the class nor a registered base
// carries one (or the class is not registered).
struct ScreenInfo {
    std::string AssetScreenPath;
    bool isPopupRecord = false;
    bool IsOverlay = false;
};
std::optional<ScreenInfo> FindScreenInfo(std::type_index presenterClass);
std::optional<ScreenInfo> FindScreenInfo(const Platform::Registry& registry,
                                         std::type_index presenterClass);

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
