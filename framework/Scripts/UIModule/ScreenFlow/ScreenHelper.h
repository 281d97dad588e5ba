#pragma once
// ScreenHelper: screen ids. A screen's id is the current scene name kept by SceneDirector, "/",
// and the simple class name of its view class (no namespace, no template arguments); with no
// current scene name it is "/" followed by the class name. The queued UI actions use the same
// text as a screen's location.
#include <string>
#include <typeindex>

namespace UIModule::ScreenFlow {

class ScreenHelper {
public:
    template <class TView>
    static std::string GetScreenId() {
        return GetScreenId(std::type_index(typeid(TView)));
    }
    static std::string GetScreenId(std::type_index viewType);

    // The class's short name in the class registry when it is registered, else its C++ name
    // without namespaces and template arguments.
    static std::string SimpleName(std::type_index type);
};

}  // namespace UIModule::ScreenFlow
