/*
 * Turns a chain of registration calls into a filled ClassInfo. Registry::Add, AddInterface and
 * AddEnum create the entry through NewClass and return a builder that writes straight into it, so
 * there is no final build step. Field is the centre: it wraps a member pointer in type-erased
 * closures, with the JSON part taken from detail::Codec. A builder holds only references, so the
 * registry must outlive it.
 */
#pragma once
// Registering classes in the class registry: Registry::Add, AddInterface and AddEnum and the
// builders they return (base, interfaces, fields, metadata, factory). See Registry.h.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/core/RegistryCodec.h"
#include "platform/core/RegistryLookup.h"

namespace Platform {

namespace detail {

template <class C>
void* CreateDefault() {
    return static_cast<void*>(new C());
}
// The pointer must be the address of a C, as CreateDefault<C> or a factory for C returned it; a
// base address would be wrong under multiple inheritance.
template <class C>
void Destroy(void* p) {
    delete static_cast<C*>(p);
}
// The void* must first become a C* again, because the B part may lie at another address. If B sits
// 16 bytes into C, a C at 1000 gives 1016; casting void* straight to B* would keep 1000.
template <class C, class B>
void* Upcast(void* p) {
    return static_cast<void*>(static_cast<B*>(static_cast<C*>(p)));
}

}  // namespace detail

// Calls can be chained in any order, except that NonSerialized and FieldMeta act on the field
// added last and so must follow their Field call.
template <class C>
class ClassBuilder {
public:
    ClassBuilder(Registry& registry, ClassInfo& info) : registry_(registry), info_(info) {}

    // The base class (at most one).
    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, C> && !std::is_same_v<B, C>, "B must be a base of C");
        for (const auto& p : info_.parents_) {
            if (!p.isInterface) {
                throw InvalidOperationError(info_.FullName() + " already has a base class");
            }
        }
        // Only the type index is stored and no lookup is made, so the base need not be registered
        // before this class.
        info_.parents_.push_back({std::type_index(typeid(B)), &detail::Upcast<C, B>, false});
        return *this;
    }

    // May be called several times; the true flag keeps these entries out of the one-base check in
    // Base().
    template <class I>
    ClassBuilder& Interface() {
        static_assert(std::is_base_of_v<I, C> && !std::is_same_v<I, C>, "C must implement I");
        info_.parents_.push_back({std::type_index(typeid(I)), &detail::Upcast<C, I>, true});
        return *this;
    }

    // Abstract though C++ could instantiate it: never listed as concrete, never created.
    ClassBuilder& Abstract() {
        info_.abstract_ = true;
        return *this;
    }

    // A plain struct: creatable, but never listed among the concrete derived classes.
    ClassBuilder& ValueType() {
        info_.kind_ = ClassKind::ValueType;
        return *this;
    }

    // Overrides the module for this class alone; classes added later still get the one set with
    // SetModule.
    ClassBuilder& Module(std::string module) {
        info_.module_ = std::move(module);
        return *this;
    }

    // C is an instance of the open generic definition registered under `definitionFullName`,
    // with these type arguments.
    template <class... Args>
    ClassBuilder& GenericOf(std::string definitionFullName) {
        // The definition is kept as a name and is not looked up here.
        info_.genericDefinition_ = std::move(definitionFullName);
        info_.genericArguments_ = {std::type_index(typeid(Args))...};
        return *this;
    }

    // A field, also one declared on a base class (&Base::member). The type decides its JSON
    // form (see FieldKind).
    template <class M, class Owner>
    ClassBuilder& Field(std::string name, M Owner::*member,
                        FieldAccess access = FieldAccess::Public) {
        static_assert(std::is_base_of_v<Owner, C>, "the member must belong to C or a base");
        // Only fields registered on this class are compared; a field of the same name on a
        // registered base is not looked at.
        for (const FieldInfo& f : info_.fields_) {
            if (f.Name() == name) {
                throw DuplicateKeyError("Field '" + name + "' is already registered on " +
                                        info_.FullName());
            }
        }
        using Traits = detail::Codec<M>;
        detail::FieldOps ops;
        ops.typeName = &Traits::Name;
        ops.jsonConvertible = &Traits::Convertible;
        ops.get = [member, name](const void* object) -> std::any {
            // Chosen at compile time so that a move-only member can still be registered; only
            // reading it through std::any throws.
            if constexpr (std::is_copy_constructible_v<M>) {
                return std::any(static_cast<const C*>(object)->*member);
            } else {
                throw NotSupportedError("Field '" + name + "' cannot be copied into std::any");
            }
        };
        // The value must hold exactly the field's type, since any_cast does no conversion:
        // std::any(1) is refused by a float field, std::any(1.0f) is taken. Shared pointers also
        // accept a SharedObject whose class can be cast to the pointee.
        ops.set = [member, name](const Registry& registry, void* object, const std::any& value) {
            M& target = static_cast<C*>(object)->*member;
            if constexpr (std::is_same_v<M, std::any>) {
                // A std::any field takes whatever it is given.
                target = value;
                return;
            } else if constexpr (std::is_copy_assignable_v<M>) {
                if (const M* v = std::any_cast<M>(&value)) {
                    target = *v;
                    return;
                }
            }
            if constexpr (detail::PointerTraits<M>::value) {
                using X = typename detail::PointerTraits<M>::Element;
                if (const SharedObject* shared = std::any_cast<SharedObject>(&value)) {
                    auto cast = registry.template Cast<X>(*shared);
                    // An empty cast result is stored only when the incoming object was empty too,
                    // which clears the field. An empty result from a real object means the wrong
                    // class and falls through to the throw.
                    if (cast || !*shared) {
                        target = std::move(cast);
                        return;
                    }
                }
            }
            throw InvalidCastError("Field '" + name + "' is " + Traits::Name(registry) +
                                   "; cannot set a value of type " +
                                   Registry::TypeDisplayName(value.type()));
        };
        // An empty result from Write is passed on as it is and means that the value is to be left
        // out.
        ops.toJson = [member](detail::JsonContext& ctx, const void* object) {
            return Traits::Write(ctx, static_cast<const C*>(object)->*member);
        };
        ops.fromJson = [member](detail::JsonContext& ctx, void* object, const Json& json) {
            Traits::Read(ctx, json, static_cast<C*>(object)->*member);
        };
        // The type inside a list, map or shared pointer; it stays empty for other fields.
        // CopyFields dereferences it for pointer fields, so it must be set for each of them.
        std::optional<std::type_index> element;
        if constexpr (detail::VectorTraits<M>::value) {
            element = std::type_index(typeid(typename detail::VectorTraits<M>::Element));
        } else if constexpr (detail::MapTraits<M>::value) {
            element = std::type_index(typeid(typename detail::MapTraits<M>::Element));
        } else if constexpr (detail::PointerTraits<M>::value) {
            using X = typename detail::PointerTraits<M>::Element;
            element = std::type_index(typeid(X));
            if constexpr (std::is_class_v<X>) {
                ops.getPointer = [member](const Registry& registry, const void* object) {
                    const M& p = static_cast<const C*>(object)->*member;
                    if (!p) return SharedObject{};
                    // The declared type X may be a base of the real object, so Ref supplies both
                    // the run-time class and the address that belongs to it.
                    ObjectRef ref = registry.Ref(p.get());
                    // The aliasing constructor shares ownership with the field's pointer while
                    // pointing at the address from Ref, which can differ from p.get().
                    return SharedObject{ref.info, std::shared_ptr<void>(p, ref.ptr)};
                };
                ops.setPointer = [member](const Registry& registry, void* object,
                                          const SharedObject& value) {
                    M& target = static_cast<C*>(object)->*member;
                    auto cast = registry.template Cast<X>(value);
                    // A null value clears the field; a non-null one that casts to nothing is an
                    // error.
                    if (!cast && value) throw InvalidCastError("pointee is not assignable");
                    target = std::move(cast);
                };
            }
        }
        // The closures above hold their own copies of the name, so it can be moved into the entry
        // now.
        info_.fields_.emplace_back(&info_, std::move(name), std::type_index(typeid(M)),
                                   Traits::Kind(), access, element, std::move(ops));
        return *this;
    }

    // The last added field is not written or read by the registry-driven JSON.
    ClassBuilder& NonSerialized() {
        LastField().serialized_ = false;
        return *this;
    }
    // A metadata record on the last added field.
    template <class M>
    ClassBuilder& FieldMeta(M record) {
        LastField().meta_.emplace_back(std::type_index(typeid(M)), std::any(std::move(record)));
        return *this;
    }
    // A metadata record on the class (looked up by its type with ClassInfo::GetMeta).
    template <class M>
    ClassBuilder& Meta(M record) {
        // Records are appended under their C++ type; an earlier record of the same type is not
        // replaced.
        info_.meta_.emplace_back(std::type_index(typeid(M)), std::any(std::move(record)));
        return *this;
    }
    // Replaces the default factory (e.g. for classes without a default constructor).
    ClassBuilder& Factory(std::function<std::unique_ptr<C>()> make) {
        // release() hands ownership to whoever called create_, and the object has to be given back
        // through destroy_.
        info_.create_ = [make = std::move(make)]() -> void* {
            return static_cast<void*>(make().release());
        };
        // Set here as well because Add leaves it empty for a class that is abstract or lacks a
        // default constructor.
        info_.destroy_ = &detail::Destroy<C>;
        return *this;
    }

    const ClassInfo& Info() const { return info_; }

private:
    // Throws when no field has been added yet, instead of calling back() on an empty vector.
    FieldInfo& LastField() {
        if (info_.fields_.empty()) {
            throw InvalidOperationError(info_.FullName() + " has no field to qualify");
        }
        return info_.fields_.back();
    }

    Registry& registry_;
    ClassInfo& info_;
};

template <class E>
class EnumBuilder {
public:
    explicit EnumBuilder(ClassInfo& info) : info_(info) {}
    EnumBuilder& Value(std::string name, E value) {
        // Values of any underlying type are widened to 64 bits. The names are what the JSON reader
        // looks up when an enum arrives as a string.
        info_.enumValues_.emplace_back(std::move(name), static_cast<std::int64_t>(value));
        return *this;
    }
    EnumBuilder& Module(std::string module) {
        info_.module_ = std::move(module);
        return *this;
    }
    const ClassInfo& Info() const { return info_; }

private:
    ClassInfo& info_;
};

// Fails like NewClass on a repeated type or full name, before any builder exists.
template <class C>
ClassBuilder<C> Registry::Add(std::string shortName, std::string fullName) {
    static_assert(std::is_class_v<C>, "Add registers classes; use AddEnum for enumerations");
    ClassInfo& info = NewClass(std::move(shortName), std::move(fullName), ClassKind::Class,
                               std::type_index(typeid(C)));
    info.abstract_ = std::is_abstract_v<C>;
    // Needs if constexpr, as new C() would not compile for the other classes. Those have no
    // factory until Factory() gives them one.
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
        info.create_ = &detail::CreateDefault<C>;
        info.destroy_ = &detail::Destroy<C>;
    }
    return ClassBuilder<C>(*this, info);
}

// No factory is set, and the Interface kind is what marks the entry.
template <class I>
ClassBuilder<I> Registry::AddInterface(std::string shortName, std::string fullName) {
    ClassInfo& info = NewClass(std::move(shortName), std::move(fullName), ClassKind::Interface,
                               std::type_index(typeid(I)));
    return ClassBuilder<I>(*this, info);
}

// Starts with no values; they are added one by one through the builder.
template <class E>
EnumBuilder<E> Registry::AddEnum(std::string shortName, std::string fullName) {
    static_assert(std::is_enum_v<E>);
    return EnumBuilder<E>(NewClass(std::move(shortName), std::move(fullName), ClassKind::Enum,
                                   std::type_index(typeid(E))));
}

}  // namespace Platform
