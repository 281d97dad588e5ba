#pragma once
// SceneDirector: changes the engine's scene by content key and brackets the change with
// StartLoadingNewSceneSignal and FinishLoadingNewSceneSignal.
//
// CurrentSceneName (process-wide) is the key of the current scene: empty until the first change,
// set at the start of a load, before the new scene exists, so everything made while it loads
// already carries the new name. Screen ids are made from it (ScreenHelper).
#include <string>

namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers {

class SceneDirector {
public:
    static inline std::string CurrentSceneName;
};

}  // namespace Tovarin::Scripts::UIModule::ScreenFlow::Managers
