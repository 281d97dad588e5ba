/*
 * Stores the registered classes and finds them by C++ type, full name or short name. Entries come
 * in through NewClass, which stores the ClassInfo in classes_ and puts pointers to it in the
 * lookup maps and in order_; the builders then fill that same entry in place. Field access and
 * copying work through the type-erased operations recorded with each field. A counter shared by
 * all registries tells when ClassInfo pointers may have gone stale.
 */
#include "platform/core/Registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/core/RegistryGeneration.h"

namespace Platform {

Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

namespace {
// Counts the times a registry was cleared or destroyed, for the whole process and not per
// registry. Adding classes leaves it alone, since that invalidates no entry.
std::atomic<std::uint64_t> generation{0};
}  // namespace

Registry::Registry() = default;
Registry::~Registry() {
    generation.fetch_add(1, std::memory_order_acq_rel);
}

std::uint64_t RegistryGeneration() {
    return generation.load(std::memory_order_acquire);
}

// All checks come before the first change, so a rejected registration leaves the registry as it
// was. A class without a C++ type skips the byType_ index and can be found only by name.
ClassInfo& Registry::NewClass(std::string shortName, std::string fullName, ClassKind kind,
                              std::optional<std::type_index> type) {
    if (shortName.empty() || fullName.empty()) {
        throw ArgumentMissingError("A registered class needs a short and a full name");
    }
    if (type && byType_.count(*type) != 0) {
        throw DuplicateKeyError("C++ type " + TypeDisplayName(*type) +
                                " is already registered as " + byType_.at(*type)->FullName());
    }
    if (byFullName_.count(fullName) != 0) {
        throw DuplicateKeyError("Class " + fullName + " is already registered");
    }
    // Records the module named by SetModule. A later Module() call on the builder changes only the
    // class entry, not this list.
    if (std::find(modules_.begin(), modules_.end(), module_) == modules_.end()) {
        modules_.push_back(module_);
    }
    // The names are moved into the entry, so the map keys below are read back from it. The last
    // argument is the position in registration order: 0 for the first class.
    ClassInfo& info = classes_.emplace_back(this, std::move(shortName), std::move(fullName),
                                            module_, kind, type, order_.size());
    order_.push_back(&info);
    if (type) byType_.emplace(*type, &info);
    byFullName_.emplace(info.FullName(), &info);
    byShortName_[info.ShortName()].push_back(&info);
    return info;
}

// An open template is not a C++ type, so there is no type_index to register it under.
const ClassInfo& Registry::AddGenericDefinition(std::string shortName, std::string fullName) {
    return NewClass(std::move(shortName), std::move(fullName), ClassKind::GenericDefinition,
                    std::nullopt);
}

void Registry::SetModule(std::string module) {
    module_ = std::move(module);
}

// Every ClassInfo pointer or reference handed out before this call dangles afterwards, which the
// raised generation signals. The current module is reset too, so SetModule must be called again
// before refilling.
void Registry::Clear() {
    byType_.clear();
    byFullName_.clear();
    byShortName_.clear();
    order_.clear();
    classes_.clear();
    modules_.clear();
    module_.clear();
    generation.fetch_add(1, std::memory_order_acq_rel);
}

const ClassInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::FindByFullName(std::string_view fullName) const {
    auto it = byFullName_.find(std::string(fullName));
    return it == byFullName_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::FindByShortName(std::string_view shortName) const {
    auto it = byShortName_.find(std::string(shortName));
    return it == byShortName_.end() ? std::vector<const ClassInfo*>{} : it->second;
}

const ClassInfo* Registry::FindByName(std::string_view name) const {
    if (const ClassInfo* info = FindByFullName(name)) return info;
    auto it = byShortName_.find(std::string(name));
    // A short name counts only when it is unique: if A.Item and B.Item are both registered, "Item"
    // gives null and the full name is needed.
    if (it != byShortName_.end() && it->second.size() == 1) return it->second.front();
    return nullptr;
}

std::vector<const ClassInfo*> Registry::ConcreteDerived(const ClassInfo& base, ClassOrder order,
                                                        bool sameModule) const {
    std::vector<const ClassInfo*> out;
    for (const ClassInfo* info : order_) {
        if (!info->IsConcrete() || !info->IsAssignableTo(base)) continue;
        if (sameModule && info->Module() != base.Module()) continue;
        out.push_back(info);
    }
    if (order == ClassOrder::ByShortName) {
        std::stable_sort(out.begin(), out.end(), [](const ClassInfo* a, const ClassInfo* b) {
            if (a->ShortName() != b->ShortName()) return a->ShortName() < b->ShortName();
            // Full names are unique, so this tie-break makes the order independent of registration
            // order.
            return a->FullName() < b->FullName();
        });
    }
    return out;
}

std::any Registry::GetField(ObjectRef object, std::string_view name) const {
    if (!object) throw ArgumentMissingError("GetField: no object");
    const FieldInfo* field = object.info->FindField(name);
    if (field == nullptr) {
        throw KeyNotFoundError(object.info->FullName() + " has no field '" + std::string(name) +
                               "'");
    }
    return field->Get(object);
}

void Registry::SetField(ObjectRef object, std::string_view name, const std::any& value) const {
    if (!object) throw ArgumentMissingError("SetField: no object");
    const FieldInfo* field = object.info->FindField(name);
    if (field == nullptr) {
        throw KeyNotFoundError(object.info->FullName() + " has no field '" + std::string(name) +
                               "'");
    }
    field->Set(object, value);
}

namespace {

// Whether a field of declared type `to` accepts the value of a field of declared type `from`.
bool Accepts(const Registry& registry, const FieldInfo& to, const FieldInfo& from) {
    // Different types match only when both are shared pointers to registered classes and the
    // source pointee derives from the target's. A shared_ptr<Derived> field can thus fill a
    // shared_ptr<Base> field, but not the reverse.
    if (to.Type() == from.Type()) return true;
    if (to.Kind() != FieldKind::Pointer || from.Kind() != FieldKind::Pointer) return false;
    // These operations exist only for pointers to class types, so a shared_ptr<int> stops here.
    if (!to.Ops().setPointer || !from.Ops().getPointer) return false;
    const ClassInfo* toPointee = registry.Find(*to.ElementType());
    const ClassInfo* fromPointee = registry.Find(*from.ElementType());
    return toPointee != nullptr && fromPointee != nullptr &&
           fromPointee->IsAssignableTo(*toPointee);
}

}  // namespace

// Pairs fields by name and accepted type. A source field without a partner is ignored, and target
// fields without one keep their values.
void Registry::CopyFields(ObjectRef from, ObjectRef to) const {
    if (!from || !to) throw ArgumentMissingError("CopyFields: no object");
    std::vector<const FieldInfo*> targets = to.info->Fields();
    for (const FieldInfo* source : from.info->Fields()) {
        for (const FieldInfo* target : targets) {
            if (target->Name() != source->Name() || !Accepts(*this, *target, *source)) continue;
            // The field operations cast their void* straight to the class that registered the
            // field, so each side needs the address of that part of its object.
            void* src = source->Adjust(from);
            void* dst = target->Adjust(to);
            if (target->Type() == source->Type()) {
                // Types that cannot be copied are skipped.
                try {
                    target->Ops().set(*this, dst, source->Ops().get(src));
                } catch (const NotSupportedError&) {
                }
            } else {
                target->Ops().setPointer(*this, dst, source->Ops().getPointer(*this, src));
            }
            break;
        }
    }
}

// __cxa_demangle allocates its result with malloc, hence the free, which accepts null. When
// demangling fails the raw type name is returned.
std::string Registry::TypeDisplayName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace Platform
