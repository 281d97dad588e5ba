#pragma once
// What the registry knows about one class: names, module, kind, base, interfaces, generic
// definition and arguments, fields, metadata records and a factory. ClassInfo objects are
// owned by their Registry, never move, and are filled only by the registration builders.
//
// Relations (base, interfaces, generic definition) are stored by type and resolved through the
// registry when asked, so classes may be registered in any order; a relation to a class that
// is not (yet) registered answers nullptr / is left out. After registration ClassInfo is
// read-only and may be read from any thread.
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/FieldInfo.h"

namespace Platform {

class Registry;

// Class: an ordinary class (concrete unless abstract). Interface: a pure contract.
// ValueType: a plain struct that is never listed as a derived class. Enum: an enumeration
// with named values. GenericDefinition: an open generic class (no C++ type of its own) that
// generic instances name with GenericOf.
enum class ClassKind { Class, Interface, ValueType, Enum, GenericDefinition };

class ClassInfo {
public:
    ClassInfo(const Registry* registry, std::string shortName, std::string fullName,
              std::string module, ClassKind kind, std::optional<std::type_index> type,
              std::size_t index);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& ShortName() const { return shortName_; }
    const std::string& FullName() const { return fullName_; }
    const std::string& Module() const { return module_; }
    ClassKind Kind() const { return kind_; }
    // The C++ type; empty for generic definitions.
    std::optional<std::type_index> Type() const { return type_; }
    // Position in registration order.
    std::size_t Index() const { return index_; }
    const Registry& Owner() const { return *registry_; }

    bool IsInterface() const { return kind_ == ClassKind::Interface; }
    bool IsAbstract() const { return abstract_ || kind_ == ClassKind::Interface; }
    // Not an interface, not abstract, not a value type, enum or generic definition.
    bool IsConcrete() const { return kind_ == ClassKind::Class && !abstract_; }
    // A factory exists (concrete default-constructible classes and value types, or one given
    // with Factory()).
    bool CanCreate() const { return static_cast<bool>(create_) && !IsAbstract(); }

    // The base class, or nullptr.
    const ClassInfo* Base() const;
    // Interfaces named on this class, in registration order.
    std::vector<const ClassInfo*> DeclaredInterfaces() const;
    // Every interface implemented: declared ones (each followed by the interfaces it extends),
    // then those of the base chain; each once.
    std::vector<const ClassInfo*> Interfaces() const;
    // True for itself, every class of its base chain and every interface it implements.
    bool IsAssignableTo(const ClassInfo& other) const;

    // The open generic definition of a generic instance, or nullptr.
    const ClassInfo* GenericDefinition() const;
    const std::vector<std::type_index>& GenericArguments() const { return genericArguments_; }
    bool IsGenericDefinition() const { return kind_ == ClassKind::GenericDefinition; }
    // Walks this class and its base chain: true when a class equals `generic` or is an
    // instance of it. A class is a subclass of itself and of its own generic definition.
    bool IsSubclassOfRawGeneric(const ClassInfo& generic) const;

    // Fields registered on this class, in registration order.
    const std::deque<FieldInfo>& DeclaredFields() const { return fields_; }
    // Own fields, then the base class's, nearest base first.
    std::vector<const FieldInfo*> Fields() const;
    // First field of that name in Fields() order, or nullptr.
    const FieldInfo* FindField(std::string_view name) const;

    // A metadata record of type M on this class or, when inherit, on the nearest base class
    // that carries one; nullptr when there is none.
    template <class M>
    const M* GetMeta(bool inherit = true) const {
        for (const ClassInfo* c = this; c != nullptr; c = inherit ? c->Base() : nullptr) {
            for (const auto& [type, record] : c->meta_) {
                if (type == std::type_index(typeid(M))) return std::any_cast<M>(&record);
            }
        }
        return nullptr;
    }

    // Makes a new instance; NotSupportedError when the class cannot be created.
    SharedObject Create() const;
    // A new instance owned by the caller, to be freed with DestroyRaw (or through a pointer
    // to a base with a virtual destructor).
    void* CreateRaw() const;
    void DestroyRaw(void* object) const;
    // Pointer to the `target` part of an object of this class, or nullptr when this class is
    // not assignable to target.
    void* CastTo(void* object, const ClassInfo& target) const;
    void* CastTo(void* object, std::type_index target) const;

    // Enumerations: values in registration order, and look-ups (exact name first, then
    // ignoring ASCII case).
    const std::vector<std::pair<std::string, std::int64_t>>& EnumValues() const {
        return enumValues_;
    }
    std::optional<std::int64_t> EnumValueOf(std::string_view name) const;
    const std::string* EnumNameOf(std::int64_t value) const;

private:
    friend class Registry;
    template <class C>
    friend class ClassBuilder;
    template <class E>
    friend class EnumBuilder;

    struct Parent {
        std::type_index type;
        void* (*upcast)(void*);
        bool isInterface;
    };

    void* CastToType(void* object, std::type_index target, int depth) const;

    const Registry* registry_;
    std::string shortName_;
    std::string fullName_;
    std::string module_;
    ClassKind kind_;
    bool abstract_ = false;
    std::optional<std::type_index> type_;
    std::size_t index_;
    std::vector<Parent> parents_;
    std::string genericDefinition_;
    std::vector<std::type_index> genericArguments_;
    std::deque<FieldInfo> fields_;
    std::vector<std::pair<std::type_index, std::any>> meta_;
    std::function<void*()> create_;
    void (*destroy_)(void*) = nullptr;
    std::vector<std::pair<std::string, std::int64_t>> enumValues_;
};

}  // namespace Platform
