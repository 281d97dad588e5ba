#pragma once
// QuestInstaller: the quest module's project bindings. Declares the quest signals; binds the
// tracking service, every quest provider and quest context (bulk, to their interfaces and
// themselves) and QuestProviderServices, each once and made at start. QuestManager and the
// journal come from the feature data installer, the tables from the table reader. Binds the
// feature layer's load flags and a claim-reward popup stand-in when nothing bound them before.
#include "platform/di/Installer.h"

namespace Platform {
class DiContainer;
}

namespace QuestModule::Installers {

class QuestInstaller : public Platform::Installer {
public:
    static void Install(Platform::DiContainer& container);
    void InstallBindings(Platform::DiContainer& container) override { Install(container); }
};

}  // namespace QuestModule::Installers
