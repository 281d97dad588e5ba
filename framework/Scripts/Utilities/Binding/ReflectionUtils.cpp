/*
 * Answers class and field queries by walking the registry's data. Both GetAllDerivedTypes
 * overloads only differ in how they supply the base class; Walk turns that into a lazy sequence.
 * The field and module queries run at once and return plain vectors.
 */
#include "framework/Scripts/Utilities/Binding/ReflectionUtils.h"

#include <memory>

namespace Tovarin::Scripts::Utilities::Extension {

namespace {

using Platform::ClassInfo;
using Platform::Registry;

Sequence<const ClassInfo*> Walk(std::function<const ClassInfo&()> base, bool sameAssembly) {
    // The outer lambda makes fresh state for a walk and the inner one yields one class per call.
    // The state sits behind shared pointers because a std::function can be copied, and copies must
    // advance the same position.
    return Sequence<const ClassInfo*>::Generate([base, sameAssembly] {
        auto found = std::make_shared<std::vector<const ClassInfo*>>();
        auto index = std::make_shared<std::size_t>(0);
        auto filled = std::make_shared<bool>(false);
        return std::function<bool(const ClassInfo*&)>([=](const ClassInfo*& out) {
            // A separate flag, since an empty result would otherwise look like a query not yet
            // made. Calling base() here delays the error for an unregistered type until the first
            // element is asked for.
            if (!*filled) {
                *filled = true;
                *found = Registry::Instance().ConcreteDerived(
                    base(), Platform::ClassOrder::Registration, sameAssembly);
            }
            if (*index >= found->size()) return false;
            out = (*found)[(*index)++];
            return true;
        });
    });
}

}  // namespace

Sequence<const ClassInfo*> ReflectionUtils::GetAllDerivedTypes(std::type_index type,
                                                               bool sameAssembly) {
    return Walk(
        [type]() -> const ClassInfo& {
            const ClassInfo* info = Registry::Instance().Find(type);
            if (info == nullptr) {
                throw Platform::KeyNotFoundError("Class " + Registry::TypeDisplayName(type) +
                                                 " is not registered");
            }
            return *info;
        },
        sameAssembly);
}

Sequence<const ClassInfo*> ReflectionUtils::GetAllDerivedTypes(const ClassInfo& type,
                                                               bool sameAssembly) {
    // Only the address is kept, so the class info must outlive the sequence.
    const ClassInfo* info = &type;
    return Walk([info]() -> const ClassInfo& { return *info; }, sameAssembly);
}

void ReflectionUtils::CopyTo(Platform::ObjectRef from, Platform::ObjectRef to) {
    // A null reference on either side makes the copy a no-op.
    if (!from || !to) return;
    from.info->Owner().CopyFields(from, to);
}

std::vector<const Platform::FieldInfo*> ReflectionUtils::GetRecursiveFields(const ClassInfo& type,
                                                                            FieldFlags flags) {
    std::vector<const Platform::FieldInfo*> out;
    const int mask = static_cast<int>(flags);
    for (const ClassInfo* c = &type; c != nullptr; c = c->Base()) {
        for (const Platform::FieldInfo& field : c->DeclaredFields()) {
            const int bit = field.IsPublic() ? static_cast<int>(FieldFlags::Public)
                                             : static_cast<int>(FieldFlags::NonPublic);
            // A field carries exactly one bit: with flags Public (1), a non-public field gives 1 &
            // 2 = 0 and is dropped, while All (3) keeps both sorts.
            if ((mask & bit) != 0) out.push_back(&field);
        }
    }
    return out;
}

// An exact name match with no filter on the kind of class; an unknown module gives an empty
// vector.
std::vector<const ClassInfo*> ReflectionUtils::GetTypesSafely(std::string_view module) {
    std::vector<const ClassInfo*> out;
    for (const ClassInfo* info : Registry::Instance().Classes()) {
        if (info->Module() == module) out.push_back(info);
    }
    return out;
}

}  // namespace Tovarin::Scripts::Utilities::Extension
