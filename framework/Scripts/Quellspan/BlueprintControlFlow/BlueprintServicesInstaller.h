#pragma once
// BlueprintServicesInstaller: binds the table pipeline into a container, in this order:
// PreProcessBlueprintMobile (cached, made when installation ends); FetchBlueprintInfo and
// BlueprintDownloader (only for injection into BlueprintReaderManager); BlueprintReaderManager
// (cached); BlueprintConfig from the container's ZQXConfig (cached; a default entry, resource
// mode, when the asset or its entry is missing, after ZQXConfig's own console line); every
// concrete IGenericBlueprintReader class to itself (cached, made when installation ends); and
// the three table signals declared on the container's bus.
//
// Needs bound before: the signal bus (SignalBusInstaller), ILogService and
// IHandleUserDataServices; ZQXConfig is optional. The bus's main-thread post is pointed at the
// queue of the scheduler current while installing, the queue that also resumes the loading
// task, so the table-reading progress fired on workers arrives in order and before the succeed
// signal. Install on the main thread.
#include "platform/di/Installer.h"

namespace Quellspan::BlueprintControlFlow {

class BlueprintServicesInstaller : public Platform::Installer {
public:
    static void Install(Platform::DiContainer& container);
    void InstallBindings(Platform::DiContainer& container) override { Install(container); }
};

}  // namespace Quellspan::BlueprintControlFlow
