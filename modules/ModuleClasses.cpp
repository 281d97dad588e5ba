#include "modules/ModuleClasses.h"

#include "modules/QuestModule/QuestEnums.h"
#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

RP_DECLARED_LIST(Modules);

namespace QuestModule {

void RegisterModuleClasses(Platform::Registry& registry) {
    registry.SetModule("Modules");
    // Before the tables and the journal that use them.
    RegisterQuestEnums(registry);
    RP_RUN_DECLARED_LIST(Modules, registry);
}

}  // namespace QuestModule
