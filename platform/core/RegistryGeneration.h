#pragma once
// A process-wide count that moves on each Registry::Clear() and each destroyed Registry. A
// cache keyed by ClassInfo addresses drops its entries when the count moved: a class registered
// afterwards can sit at a forgotten class's address, with fields of its own. Safe from any
// thread.
#include <cstdint>

namespace Platform {

std::uint64_t RegistryGeneration();

}  // namespace Platform
