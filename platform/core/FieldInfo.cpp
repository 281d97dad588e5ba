/*
 * Runs the type-erased operations of a registered field against live objects. Get, Set, ToJson and
 * FromJson pass the object through Adjust, which turns its address into that of the
 * declaring-class part, and then call the matching function in ops_. The Registry those functions
 * need comes from the owning ClassInfo, so owner_ must stay valid for as long as the field is
 * used.
 */
#include "platform/core/FieldInfo.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"

namespace Platform {

// Serialisation starts out equal to public access; ClassBuilder is a friend and can reach
// serialized_ afterwards.
FieldInfo::FieldInfo(const ClassInfo* owner, std::string name, std::type_index type, FieldKind kind,
                     FieldAccess access, std::optional<std::type_index> elementType,
                     detail::FieldOps ops)
    : owner_(owner),
      name_(std::move(name)),
      type_(type),
      kind_(kind),
      access_(access),
      serialized_(access == FieldAccess::Public),
      elementType_(elementType),
      ops_(std::move(ops)) {}

std::string FieldInfo::TypeName() const {
    return ops_.typeName(owner_->Owner());
}

bool FieldInfo::IsJsonConvertible() const {
    return ops_.jsonConvertible(owner_->Owner());
}

// The functions in ops_ take an untyped pointer and trust it to be the declaring class, so a
// pointer must not reach them without this cast. With multiple inheritance the base part can sit
// at another address than the object.
void* FieldInfo::Adjust(ObjectRef object) const {
    if (!object || object.info == nullptr) {
        throw ArgumentMissingError("Field '" + name_ + "': no object");
    }
    void* p = object.info->CastTo(object.ptr, *owner_);
    if (p == nullptr) {
        throw InvalidCastError("Field '" + name_ + "' belongs to " + owner_->FullName() +
                               ", not to " + object.info->FullName());
    }
    return p;
}

std::any FieldInfo::Get(ObjectRef object) const {
    return ops_.get(Adjust(object));
}

void FieldInfo::Set(ObjectRef object, const std::any& value) const {
    ops_.set(owner_->Owner(), Adjust(object), value);
}

Json FieldInfo::ToJson(ObjectRef object) const {
    if (!IsJsonConvertible()) {
        throw NotSupportedError("Field '" + name_ + "' of " + owner_->FullName() + " (" +
                                TypeName() + ") has no JSON form");
    }
    void* p = Adjust(object);
    // The loop check starts with object.ptr, not p, because WriteReferenced compares addresses of
    // whole objects.
    detail::JsonContext ctx{owner_->Owner(), {object.ptr}};
    auto value = ops_.toJson(ctx, p);
    // There is no enclosing JSON object to leave a member out of here, so a missing value becomes
    // null.
    return value ? std::move(*value) : Json();
}

void FieldInfo::FromJson(ObjectRef object, const Json& value) const {
    if (!IsJsonConvertible()) {
        throw NotSupportedError("Field '" + name_ + "' of " + owner_->FullName() + " (" +
                                TypeName() + ") has no JSON form");
    }
    void* p = Adjust(object);
    detail::JsonContext ctx{owner_->Owner(), {}};
    try {
        ops_.fromJson(ctx, p, value);
    } catch (const Error& e) {
        // ThrowError keeps the error class while the field name is added; exceptions not derived
        // from Error pass through unchanged.
        ThrowError(e.Kind(), "Field '" + name_ + "' of " + owner_->FullName() + ": " + e.what());
    }
}

}  // namespace Platform
