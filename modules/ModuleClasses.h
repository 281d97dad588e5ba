#pragma once
// Registers the modules' classes (quests) in the class registry, in a fixed order.
namespace Platform {
class Registry;
}

namespace QuestModule {
void RegisterModuleClasses(Platform::Registry& registry);
}
