/*
 * Maps each status to a string literal, so the returned pointer stays valid for the whole run and
 * must not be freed.
 */
#include "framework/Scripts/UIModule/ScreenFlow/BaseScreen/Presenter/ScreenStatus.h"

namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter {

const char* ToString(ScreenStatus status) {
    switch (status) {
        case ScreenStatus::Opened:
            return "Opened";
        case ScreenStatus::Closed:
            return "Closed";
        case ScreenStatus::Hide:
            return "Hide";
        case ScreenStatus::Destroyed:
            return "Destroyed";
    }
    // Reached only by a value outside the enumerators, such as a cast 4.
    return "?";
}

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::BaseScreen::Presenter
