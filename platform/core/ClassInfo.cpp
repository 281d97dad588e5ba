/*
 * Answers questions about a registered class by walking its relations. Base class and interfaces
 * share one list, parents_, whose entries hold a C++ type and an upcast function; each query looks
 * the types up in the registry at call time. Field, generic and interface queries climb the chain
 * given by Base(), whereas assignability and casts search through all parents recursively.
 * Creation and destruction go through the stored function pointers, and enum look-ups scan the
 * registered name and value pairs.
 */
#include "platform/core/ClassInfo.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/core/TextCompare.h"

namespace Platform {
namespace {

// Depth-first walk that appends to `out`. If C declares IA, IA extends IB, and C's base also
// declares IB, the result is IA, IB: the second IB is skipped.
void AddInterfaces(const ClassInfo& info, std::vector<const ClassInfo*>& out) {
    for (const ClassInfo* i : info.DeclaredInterfaces()) {
        // An interface already listed has had its own parents visited, so skipping it loses
        // nothing and avoids repeated walks.
        if (std::find(out.begin(), out.end(), i) != out.end()) continue;
        out.push_back(i);
        AddInterfaces(*i, out);
    }
    if (const ClassInfo* base = info.Base()) AddInterfaces(*base, out);
}

}  // namespace

ClassInfo::ClassInfo(const Registry* registry, std::string shortName, std::string fullName,
                     std::string module, ClassKind kind, std::optional<std::type_index> type,
                     std::size_t index)
    : registry_(registry),
      shortName_(std::move(shortName)),
      fullName_(std::move(fullName)),
      module_(std::move(module)),
      kind_(kind),
      type_(type),
      index_(index) {}

const ClassInfo* ClassInfo::Base() const {
    for (const Parent& p : parents_) {
        // The first non-interface parent settles the answer, even when the registry does not know
        // its type and the result is nullptr.
        if (!p.isInterface) return registry_->Find(p.type);
    }
    return nullptr;
}

std::vector<const ClassInfo*> ClassInfo::DeclaredInterfaces() const {
    std::vector<const ClassInfo*> out;
    for (const Parent& p : parents_) {
        if (!p.isInterface) continue;
        if (const ClassInfo* info = registry_->Find(p.type)) out.push_back(info);
    }
    return out;
}

std::vector<const ClassInfo*> ClassInfo::Interfaces() const {
    std::vector<const ClassInfo*> out;
    AddInterfaces(*this, out);
    return out;
}

bool ClassInfo::IsAssignableTo(const ClassInfo& other) const {
    // Identity is by address, so both objects must come from the same registry.
    if (this == &other) return true;
    for (const Parent& p : parents_) {
        const ClassInfo* parent = registry_->Find(p.type);
        if (parent != nullptr && parent->IsAssignableTo(other)) return true;
    }
    return false;
}

const ClassInfo* ClassInfo::GenericDefinition() const {
    if (genericDefinition_.empty()) return nullptr;
    // Looked up by name because an open definition has no C++ type to search for.
    return registry_->FindByFullName(genericDefinition_);
}

bool ClassInfo::IsSubclassOfRawGeneric(const ClassInfo& generic) const {
    // Only the base chain is followed; generic interfaces are not considered.
    for (const ClassInfo* c = this; c != nullptr; c = c->Base()) {
        if (c == &generic || c->GenericDefinition() == &generic) return true;
    }
    return false;
}

std::vector<const FieldInfo*> ClassInfo::Fields() const {
    std::vector<const FieldInfo*> out;
    for (const ClassInfo* c = this; c != nullptr; c = c->Base()) {
        // Nothing is merged: a name used in both a derived and a base class appears twice, the
        // derived one first, which is the one FindField returns.
        for (const FieldInfo& f : c->fields_) out.push_back(&f);
    }
    return out;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->Base()) {
        for (const FieldInfo& f : c->fields_) {
            if (f.Name() == name) return &f;
        }
    }
    return nullptr;
}

void* ClassInfo::CreateRaw() const {
    // An abstract class is refused even if it was given a factory.
    if (!CanCreate()) {
        // Interface is tested first because IsAbstract() is also true for interfaces.
        std::string why = IsInterface()  ? "it is an interface"
                          : IsAbstract() ? "it is abstract"
                                         : "it has no factory";
        throw NotSupportedError("Cannot create " + fullName_ + ": " + why);
    }
    return create_();
}

void ClassInfo::DestroyRaw(void* object) const {
    if (object != nullptr && destroy_ != nullptr) destroy_(object);
}

SharedObject ClassInfo::Create() const {
    void* raw = CreateRaw();
    // A void pointer cannot be deleted by type, so the class's own destroy function travels along
    // as the deleter.
    return SharedObject{this, std::shared_ptr<void>(raw, destroy_)};
}

void* ClassInfo::CastTo(void* object, const ClassInfo& target) const {
    // Handled before the type check so that a class without a C++ type still casts to itself.
    if (&target == this) return object;
    if (!target.type_) return nullptr;
    return CastTo(object, *target.type_);
}

void* ClassInfo::CastTo(void* object, std::type_index target) const {
    // Null must stop here, before an upcast function is given the pointer.
    if (object == nullptr) return nullptr;
    return CastToType(object, target, 0);
}

void* ClassInfo::CastToType(void* object, std::type_index target, int depth) const {
    if (type_ == target) return object;
    // Registered relations are C++ base relations, so there is no cycle; the bound only
    // protects against a corrupted registry.
    if (depth > 64) return nullptr;
    for (const Parent& p : parents_) {
        // An upcast may move the address: with a second base at offset 16, an object at 0x1000
        // gives 0x1010, and the parent's own upcasts must start from that adjusted pointer.
        void* up = p.upcast(object);
        // Compared before the registry look-up, so a direct parent that is not registered can
        // still be reached.
        if (p.type == target) return up;
        if (const ClassInfo* parent = registry_->Find(p.type)) {
            if (void* found = parent->CastToType(up, target, depth + 1)) return found;
        }
    }
    return nullptr;
}

std::optional<std::int64_t> ClassInfo::EnumValueOf(std::string_view name) const {
    // A full exact pass comes first: with "on"=1 and "ON"=2, "ON" gives 2, while "On" falls to the
    // second pass and gives 1.
    for (const auto& [n, v] : enumValues_) {
        if (n == name) return v;
    }
    for (const auto& [n, v] : enumValues_) {
        if (EqualsIgnoreCase(n, name)) return v;
    }
    return std::nullopt;
}

const std::string* ClassInfo::EnumNameOf(std::int64_t value) const {
    for (const auto& [n, v] : enumValues_) {
        // When several names share a value, the one registered first wins.
        if (v == value) return &n;
    }
    return nullptr;
}

}  // namespace Platform
