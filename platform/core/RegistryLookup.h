#pragma once
// The class registry's lookups: find classes by type or name, list the concrete classes
// derived from one, create, cast and reach the fields of registered objects. Registering
// classes is RegistryBuilder.h and their JSON ObjectJson.h; Registry.h has all of it.
//
// Errors: Get<T>() of an unregistered type -> KeyNotFoundError; creating an abstract class, an
// interface or a class without a factory -> NotSupportedError; a cast to a class the object
// does not derive from -> InvalidCastError.
//
// Threads: register on the main thread before any worker starts; afterwards every read call
// is const and safe from any thread. Registry::Instance() is the one global registry; tests
// may build their own Registry objects.
//
// Objects: an ObjectRef points at an object of exactly the class it names (Ref() finds the
// run-time class of a polymorphic object). Casts between a class and its registered bases and
// interfaces go through the registered upcasts, so they are correct with multiple inheritance.
#include <any>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Errors.h"

namespace Platform {

// Order of "every concrete class derived from T": by short name (ties by full name), or in
// registration order (modules in load order, classes in declaration order).
enum class ClassOrder { ByShortName, Registration };

template <class C>
class ClassBuilder;
template <class E>
class EnumBuilder;

class Registry {
public:
    static Registry& Instance();

    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Registers class C. Concrete default-constructible classes get a factory; abstract C++
    // classes are abstract. Returns the builder for base, interfaces, fields and metadata.
    template <class C>
    ClassBuilder<C> Add(std::string shortName, std::string fullName);
    // Registers an interface (never concrete, never created).
    template <class I>
    ClassBuilder<I> AddInterface(std::string shortName, std::string fullName);
    // Registers an enumeration; add its named values with Value().
    template <class E>
    EnumBuilder<E> AddEnum(std::string shortName, std::string fullName);
    // Registers an open generic class that instances name with GenericOf(fullName).
    const ClassInfo& AddGenericDefinition(std::string shortName, std::string fullName);

    void SetModule(std::string module);
    const std::string& CurrentModule() const { return module_; }
    // Modules in order of first use.
    const std::vector<std::string>& Modules() const { return modules_; }
    // Forgets every class (tests that reuse Instance()).
    void Clear();

    const ClassInfo* Find(std::type_index type) const;
    template <class T>
    const ClassInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // Like Find, but throws KeyNotFoundError naming the C++ type.
    template <class T>
    const ClassInfo& Get() const;
    const ClassInfo* FindByFullName(std::string_view fullName) const;
    std::vector<const ClassInfo*> FindByShortName(std::string_view shortName) const;
    // A full name, or a short name that names exactly one class; else nullptr.
    const ClassInfo* FindByName(std::string_view name) const;
    // Every class in registration order.
    const std::vector<const ClassInfo*>& Classes() const { return order_; }

    // Every concrete class assignable to `base` (base itself included when concrete); with
    // sameModule only those of base's module. Computed on each call.
    std::vector<const ClassInfo*> ConcreteDerived(const ClassInfo& base,
                                                  ClassOrder order = ClassOrder::ByShortName,
                                                  bool sameModule = false) const;
    template <class T>
    std::vector<const ClassInfo*> ConcreteDerived(ClassOrder order = ClassOrder::ByShortName,
                                                  bool sameModule = false) const {
        return ConcreteDerived(Get<T>(), order, sameModule);
    }

    // The object with its run-time class (when polymorphic and registered) else its static
    // class; KeyNotFoundError when neither is registered. Null gives an empty ObjectRef.
    template <class T>
    ObjectRef Ref(T* object) const;

    // New instance of `info` seen as T (a registered base or interface, or the class itself).
    template <class T>
    std::shared_ptr<T> CreateShared(const ClassInfo& info) const;
    // Needs T to have a virtual destructor unless T is the class itself
    // (InvalidOperationError otherwise).
    template <class T>
    std::unique_ptr<T> CreateUnique(const ClassInfo& info) const;

    // The T part of an object, or nullptr when its class is not assignable to T.
    template <class T>
    T* Cast(ObjectRef object) const {
        if (!object) return nullptr;
        return static_cast<T*>(object.info->CastTo(object.ptr, std::type_index(typeid(T))));
    }
    template <class T>
    std::shared_ptr<T> Cast(const SharedObject& object) const {
        T* p = Cast<T>(object.Ref());
        return p ? std::shared_ptr<T>(object.ptr, p) : nullptr;
    }

    // Field access by name (Fields() order of the object's class). KeyNotFoundError when the
    // class has no such field; see FieldInfo for the other errors.
    std::any GetField(ObjectRef object, std::string_view name) const;
    void SetField(ObjectRef object, std::string_view name, const std::any& value) const;
    template <class V, class T>
    V GetFieldAs(T* object, std::string_view name) const {
        std::any value = GetField(Ref(object), name);
        if (const V* v = std::any_cast<V>(&value)) return *v;
        throw InvalidCastError("Field '" + std::string(name) + "' does not hold the asked type");
    }

    // Shallow field copy by name: for every field of `from`'s class (Fields() order), the
    // first field of `to`'s class with that name whose declared type accepts the value (the
    // same type, or a shared_ptr to a registered class the source pointee derives from) is
    // set to the source value. Fields without a match, or whose type cannot be copied, are
    // skipped; nothing is reported.
    void CopyFields(ObjectRef from, ObjectRef to) const;

    // Demangled C++ name, for messages.
    static std::string TypeDisplayName(std::type_index type);

private:
    template <class C>
    friend class ClassBuilder;
    template <class E>
    friend class EnumBuilder;

    ClassInfo& NewClass(std::string shortName, std::string fullName, ClassKind kind,
                        std::optional<std::type_index> type);

    std::deque<ClassInfo> classes_;
    std::vector<const ClassInfo*> order_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::unordered_map<std::string, ClassInfo*> byFullName_;
    std::unordered_map<std::string, std::vector<const ClassInfo*>> byShortName_;
    std::string module_;
    std::vector<std::string> modules_;
};

template <class T>
const ClassInfo& Registry::Get() const {
    const ClassInfo* info = Find<T>();
    if (info == nullptr) {
        throw KeyNotFoundError("Class " + TypeDisplayName(typeid(T)) + " is not registered");
    }
    return *info;
}

template <class T>
ObjectRef Registry::Ref(T* object) const {
    using U = std::remove_cv_t<T>;
    if (object == nullptr) return {};
    if constexpr (std::is_polymorphic_v<U>) {
        if (const ClassInfo* runtime = Find(std::type_index(typeid(*object)))) {
            return ObjectRef{runtime, const_cast<void*>(dynamic_cast<const void*>(object))};
        }
    }
    if (const ClassInfo* info = Find(std::type_index(typeid(U)))) {
        return ObjectRef{info, const_cast<void*>(static_cast<const void*>(object))};
    }
    throw KeyNotFoundError("Class " + TypeDisplayName(typeid(U)) + " is not registered");
}

template <class T>
std::shared_ptr<T> Registry::CreateShared(const ClassInfo& info) const {
    SharedObject object = info.Create();
    T* target = static_cast<T*>(info.CastTo(object.ptr.get(), std::type_index(typeid(T))));
    if (target == nullptr) {
        throw InvalidCastError(info.FullName() + " is not a " + TypeDisplayName(typeid(T)));
    }
    return std::shared_ptr<T>(object.ptr, target);
}

template <class T>
std::unique_ptr<T> Registry::CreateUnique(const ClassInfo& info) const {
    if constexpr (!std::has_virtual_destructor_v<T>) {
        if (info.Type() != std::type_index(typeid(T))) {
            throw InvalidOperationError("CreateUnique<" + TypeDisplayName(typeid(T)) + "> of " +
                                        info.FullName() +
                                        " needs a virtual destructor; use CreateShared");
        }
    }
    void* raw = info.CreateRaw();
    T* target = static_cast<T*>(info.CastTo(raw, std::type_index(typeid(T))));
    if (target == nullptr) {
        info.DestroyRaw(raw);
        throw InvalidCastError(info.FullName() + " is not a " + TypeDisplayName(typeid(T)));
    }
    return std::unique_ptr<T>(target);
}

}  // namespace Platform
