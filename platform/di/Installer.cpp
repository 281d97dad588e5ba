/*
 * Remembers the container before calling the no-argument override, so bindings written there can
 * reach it through Container(), which throws while none is set.
 */
#include "platform/di/Installer.h"

#include "platform/core/Errors.h"

namespace Platform {

void Installer::InstallBindings(DiContainer& container) {
    container_ = &container;
    InstallBindings();
}

DiContainer& Installer::Container() const {
    if (!container_)
        throw InvalidOperationError(
            "Installer::Container() is only valid while the installer runs");
    return *container_;
}

}  // namespace Platform
