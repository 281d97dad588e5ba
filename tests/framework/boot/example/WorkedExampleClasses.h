#pragma once
// The worked example's module list: every RP_REGISTRATION(WorkedExample, ...) of this program,
// sorted by class name. Register after the framework's classes.
namespace Platform {
class Registry;
}

namespace WorkedExample {

void RegisterWorkedExampleClasses(Platform::Registry& registry);

}  // namespace WorkedExample
