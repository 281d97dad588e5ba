/*
 * Registers the queue and its context as cached bindings, since the waiting lists and tracked ids
 * live inside the service and a second instance would not share them.
 */
#include "framework/Scripts/UIModule/Utilities/GameQueueAction/GameQueueActionInstaller.h"

#include "framework/Scripts/UIModule/Utilities/GameQueueAction/GameQueueActionContext.h"
#include "platform/di/DiContainer.h"

namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction {

void GameQueueActionInstaller::Install(Platform::DiContainer& container) {
    container.Bind<GameQueueActionServices>().AsCached();
    container.Bind<GameQueueActionContext>().AsCached();
}

}  // namespace Tovarin::Scripts::UIModule::Utilities::GameQueueAction
