#pragma once
// TypeExtension: class-level metadata records and generic ancestry, from the class registry.
// GetCustomAttribute<M>(obj) finds the record of type M on the object's run-time class or the
// nearest base carrying one (nullptr when none, or for a null object). IsSubclassOfRawGeneric
// walks toCheck and its bases: true when one of them is baseType or an instance of the open
// generic baseType, so a class is a "subclass" of itself and of its own generic definition.
#include "platform/core/RegistryLookup.h"

namespace Tovarin::Scripts::Utilities::Extension {

struct TypeExtension {
    template <class M, class O>
    static const M* GetCustomAttribute(const O* instance) {
        if (instance == nullptr) return nullptr;
        const Platform::ObjectRef ref = Platform::Registry::Instance().Ref(instance);
        return ref.info->template GetMeta<M>(true);
    }
    static bool IsSubclassOfRawGeneric(const Platform::ClassInfo* toCheck,
                                       const Platform::ClassInfo& baseType) {
        return toCheck != nullptr && toCheck->IsSubclassOfRawGeneric(baseType);
    }
};

}  // namespace Tovarin::Scripts::Utilities::Extension
