#pragma once
// ReflectionUtils: questions about classes, answered from the class registry
// (Platform::Registry::Instance()).
//
// Order: "every concrete class derived from T" comes in registration order: modules in the
// order they were first used, classes in the order they were registered within a module.
// Registration runs from fixed per-module lists, so the order is the same on every run; the
// bulk binders (ContainerBindingUtils) bind in this order.
//
// GetAllDerivedTypes is lazy: each walk asks the registry again (classes registered after the
// call show up in later walks); a T that is not registered fails the walk with
// KeyNotFoundError. Interfaces, abstract classes, value types and enums are never listed; T
// itself is when it is concrete.
//
// CopyTo copies, for every field of the source's class (own fields first, then the bases'),
// the value into the first field of the target's class with that name whose declared type
// accepts it; other fields are skipped silently. Copies are shallow (shared pointers share).
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/Scripts/Utilities/Extension/Sequence.h"
#include "platform/core/RegistryLookup.h"

namespace Tovarin::Scripts::Utilities::Extension {

// Which fields GetRecursiveFields keeps.
enum class FieldFlags { Public = 1, NonPublic = 2, All = 3 };

struct ReflectionUtils {
    template <class T>
    static Sequence<const Platform::ClassInfo*> GetAllDerivedTypes(bool sameAssembly) {
        return GetAllDerivedTypes(std::type_index(typeid(T)), sameAssembly);
    }
    static Sequence<const Platform::ClassInfo*> GetAllDerivedTypes(std::type_index type,
                                                                   bool sameAssembly);
    static Sequence<const Platform::ClassInfo*> GetAllDerivedTypes(const Platform::ClassInfo& type,
                                                                   bool sameAssembly);
    // Concrete classes assignable to T in T's own module.
    template <class T>
    static Sequence<const Platform::ClassInfo*> GetAllDriveType() {
        return GetAllDerivedTypes<T>(true);
    }

    static void CopyTo(Platform::ObjectRef from, Platform::ObjectRef to);
    template <class A, class B>
    static void CopyTo(A* from, B* to) {
        const Platform::Registry& registry = Platform::Registry::Instance();
        if (from == nullptr || to == nullptr) return;
        CopyTo(registry.Ref(from), registry.Ref(to));
    }

    // The fields of `type` that match, then those of its base, up to the root.
    static std::vector<const Platform::FieldInfo*> GetRecursiveFields(
        const Platform::ClassInfo& type, FieldFlags flags = FieldFlags::All);
    // Every class of a module, in registration order.
    static std::vector<const Platform::ClassInfo*> GetTypesSafely(std::string_view module);
};

}  // namespace Tovarin::Scripts::Utilities::Extension
