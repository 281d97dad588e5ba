/*
 * Sets the module name first, then runs the module's declared registrations against the same
 * registry, which they fill.
 */
#include "WorkedExampleClasses.h"

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Registry.h"

RP_DECLARED_LIST(WorkedExample);

namespace WorkedExample {

void RegisterWorkedExampleClasses(Platform::Registry& registry) {
    registry.SetModule("WorkedExample");
    RP_RUN_DECLARED_LIST(WorkedExample, registry);
}

}  // namespace WorkedExample
