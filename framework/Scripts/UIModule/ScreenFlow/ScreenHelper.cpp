/*
 * Builds the text ids that tie a view class to the scene it is shown in.
 */
#include "framework/Scripts/UIModule/ScreenFlow/ScreenHelper.h"

#include "framework/Scripts/UIModule/ScreenFlow/Managers/SceneDirector.h"
#include "platform/core/RegistryLookup.h"

namespace UIModule::ScreenFlow {

// The scene name is read on each call, so an id kept across a scene change can differ from a fresh
// one.
std::string ScreenHelper::GetScreenId(std::type_index viewType) {
    return Tovarin::Scripts::UIModule::ScreenFlow::Managers::SceneDirector::CurrentSceneName + "/" +
           SimpleName(viewType);
}

std::string ScreenHelper::SimpleName(std::type_index type) {
    if (const Platform::ClassInfo* info = Platform::Registry::Instance().Find(type))
        return info->ShortName();
    // For A::Foo<B::Bar>, cutting at '<' first leaves A::Foo and then Foo; searching for the last
    // "::" first would leave Bar>.
    std::string name = Platform::Registry::TypeDisplayName(type);
    // Drop template arguments, then every enclosing namespace or class.
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace UIModule::ScreenFlow
