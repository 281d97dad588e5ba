#pragma once
// One registered field of a class: name, declared type, access, and type-erased get/set and
// JSON conversion. FieldInfo objects are owned by their ClassInfo and live as long as the
// Registry; their addresses are stable once registration has finished.
//
// Objects are passed as ObjectRef (a pointer to an object of exactly the class `info` names,
// e.g. from Registry::Ref). Get/Set/ToJson/FromJson accept an object of the declaring class or
// of any registered class derived from it, and cast to the declaring class through the
// registry (safe with multiple inheritance).
//
// Errors: Get on a type that cannot be copied into std::any -> NotSupportedError; Set with a
// value of another type -> InvalidCastError; ToJson on a field that has no JSON form ->
// NotSupportedError; FromJson of a value of the wrong shape -> FormatError; an object whose
// class is not derived from the declaring class -> InvalidCastError.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/JsonFwd.h"

namespace Platform {

class ClassInfo;
class Registry;

// Value: bool, number or std::string. List: std::vector. Map: std::map, std::unordered_map or
// OrderedMap with string or integer keys (a JSON object; integer keys as number text).
// Object: a registered class held by value. Pointer: std::shared_ptr. Other: anything else
// (handles and engine types reached through std::any; JSON only if nlohmann knows the type).
enum class FieldKind { Value, Enum, List, Map, Object, Pointer, Other };

enum class FieldAccess { Public, NonPublic };

// A borrowed object: `ptr` points at an object whose class is exactly `info`.
struct ObjectRef {
    const ClassInfo* info = nullptr;
    void* ptr = nullptr;
    explicit operator bool() const { return ptr != nullptr; }
};

// An owned object: `ptr` points at an object whose class is exactly `info` (null when empty).
struct SharedObject {
    const ClassInfo* info = nullptr;
    std::shared_ptr<void> ptr;
    explicit operator bool() const { return ptr != nullptr; }
    ObjectRef Ref() const { return ObjectRef{info, ptr.get()}; }
};

namespace detail {
struct JsonContext;

// Type-erased operations of one field; `object` always points at the field's declaring class.
struct FieldOps {
    std::string (*typeName)(const Registry&) = nullptr;
    bool (*jsonConvertible)(const Registry&) = nullptr;
    std::function<std::any(const void* object)> get;
    std::function<void(const Registry&, void* object, const std::any&)> set;
    // Copies the field from one object to another of the same declaring type family;
    // false when the type cannot be copied.
    std::function<bool(const void* from, void* to)> copy;
    // nullopt: leave the member out (a reference loop).
    std::function<std::optional<Json>(JsonContext&, const void* object)> toJson;
    std::function<void(JsonContext&, void* object, const Json&)> fromJson;
    // Pointer fields to registered classes: the pointee as an owned object, and assignment
    // from one (upcast through the registry).
    std::function<SharedObject(const Registry&, const void* object)> getPointer;
    std::function<void(const Registry&, void* object, const SharedObject&)> setPointer;
};
}  // namespace detail

class FieldInfo {
public:
    FieldInfo(const ClassInfo* owner, std::string name, std::type_index type, FieldKind kind,
              FieldAccess access, std::optional<std::type_index> elementType, detail::FieldOps ops);

    const std::string& Name() const { return name_; }
    // The declared C++ type.
    std::type_index Type() const { return type_; }
    FieldKind Kind() const { return kind_; }
    bool IsPublic() const { return access_ == FieldAccess::Public; }
    // Serialised fields are written and read by the registry-driven JSON (public by default).
    bool IsSerialized() const { return serialized_; }
    // Element type of a List, value type of a Map, pointee of a Pointer.
    std::optional<std::type_index> ElementType() const { return elementType_; }
    // Display name: "bool", "int", "float", "double", "string", "vector<int>",
    // "map<string,float>", "shared_ptr<Foo>", registered classes and enums by short name.
    std::string TypeName() const;
    const ClassInfo& DeclaringClass() const { return *owner_; }
    // False for types with no JSON form (std::any, handles, unregistered classes).
    bool IsJsonConvertible() const;

    std::any Get(ObjectRef object) const;
    void Set(ObjectRef object, const std::any& value) const;
    Json ToJson(ObjectRef object) const;
    void FromJson(ObjectRef object, const Json& value) const;

    // Field-level metadata record of type M, or nullptr.
    template <class M>
    const M* GetMeta() const {
        for (const auto& [type, record] : meta_) {
            if (type == std::type_index(typeid(M))) return std::any_cast<M>(&record);
        }
        return nullptr;
    }

    // For the registry's own use (copy, JSON of nested objects).
    const detail::FieldOps& Ops() const { return ops_; }
    // Pointer to the declaring-class part of `object`; throws InvalidCastError.
    void* Adjust(ObjectRef object) const;

private:
    template <class C>
    friend class ClassBuilder;

    const ClassInfo* owner_;
    std::string name_;
    std::type_index type_;
    FieldKind kind_;
    FieldAccess access_;
    bool serialized_;
    std::optional<std::type_index> elementType_;
    detail::FieldOps ops_;
    std::vector<std::pair<std::type_index, std::any>> meta_;
};

}  // namespace Platform
