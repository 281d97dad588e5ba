#pragma once
// FeatureToastController: one floating line of text. ShowToast puts the toast under the anchor of
// its position at the given offset, shows the text and floats it up to y 100 over one second of
// unscaled time, then hides it. A new toast replaces a running one at once. A UI toast moves
// through its rectangle's anchored position (the layout places it from there every pass).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/tween/Tween.h"

namespace Platform {
class GameObject;
class Registry;
class Text;
}  // namespace Platform

namespace Vesperin::Scripts::Services {

enum class ToastPosition { Bottom = 0, Top = 1, Center = 2 };

class FeatureToastController : public Platform::Component {
public:
    void ShowToast(const std::string& message, float offsetX, float offsetY,
                   ToastPosition position);
    Platform::GameObject* GetParentObj(ToastPosition position) const;

    static void Register(Platform::Registry& registry);

    Platform::Handle<Platform::GameObject> bottomObj;
    Platform::Handle<Platform::GameObject> topObj;
    Platform::Handle<Platform::GameObject> centerObj;
    Platform::Handle<Platform::GameObject> toastObj;
    Platform::Handle<Platform::Text> txtToast;

protected:
    void OnCloned(const Platform::CloneMap& map) override;

private:
    Platform::Tween floatUp_;
};

}  // namespace Vesperin::Scripts::Services
