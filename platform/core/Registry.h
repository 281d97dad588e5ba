#pragma once
// The class registry: our reflection. Every class the game must enumerate, inspect, create by
// name or convert to JSON is registered here with its short and full name, module, kind,
// base, interfaces, generic definition, fields and metadata records.
//
// Filling: only by explicit registration calls made in a fixed order by the program or a test
// (e.g. RegisterEngineClasses(Registry&)), never by static initialisers. SetModule(name)
// names the module of the classes added after it; modules keep the order of first use.
//
//   reg.SetModule("Engine");
//   reg.AddInterface<IUpdatable>("IUpdatable", "Platform.IUpdatable");
//   reg.Add<MyComp>("MyComp", "Game.MyComp")
//       .Base<Component>()
//       .Interface<IUpdatable>()
//       .Field("speed", &MyComp::speed)
//       .Meta(ViewKey{"MyView"});
//
// Errors: registering a C++ type or a full name twice -> DuplicateKeyError; Get<T>() of an
// unregistered type -> KeyNotFoundError; creating an abstract class, an interface or a class
// without a factory -> NotSupportedError; a cast to a class the object does not derive from ->
// InvalidCastError.
//
// Threads: register on the main thread before any worker starts; afterwards every read call
// is const and safe from any thread. Registry::Instance() is the one global registry; tests
// may build their own Registry objects.
//
// Objects: an ObjectRef points at an object of exactly the class it names (Ref() finds the
// run-time class of a polymorphic object). Casts between a class and its registered bases and
// interfaces go through the registered upcasts, so they are correct with multiple inheritance.
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Errors.h"
#include "platform/core/FieldInfo.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"
#include "platform/core/OrderedMap.h"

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

namespace detail {

// State of one registry-driven JSON conversion: the registry and the objects being written
// (a pointer member back to one of them is a reference loop and is left out).
struct JsonContext {
    const Registry& registry;
    std::vector<const void*> writing;
};

Json WriteObject(JsonContext& ctx, ObjectRef object, const ClassInfo& declared);
// nullopt when the object is already being written (a loop).
std::optional<Json> WriteReferenced(JsonContext& ctx, ObjectRef object, const ClassInfo& declared);
SharedObject ReadObject(JsonContext& ctx, const Json& json, const ClassInfo& declared);
void PopulateObject(JsonContext& ctx, ObjectRef object, const Json& json);

Json WriteFloating(double value, bool isFloat);
double ReadFloating(const Json& json);
std::int64_t ReadInteger(const Json& json, std::int64_t min, std::uint64_t max);
[[noreturn]] void ThrowShape(const char* expected, const Json& json);

template <class T>
struct VectorTraits : std::false_type {};
template <class T, class A>
struct VectorTraits<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct PointerTraits : std::false_type {};
template <class T>
struct PointerTraits<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
// Maps become JSON objects; integer keys are written as their number text.
template <class K>
constexpr bool kIsMapKey = std::is_same_v<K, std::string> ||
                           (std::is_integral_v<K> && !std::is_same_v<K, bool>);
template <class T>
struct MapTraits : std::false_type {};
template <class K, class V, class C, class A>
requires kIsMapKey<K>
struct MapTraits<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Element = V;
};
template <class K, class V, class H, class E, class A>
requires kIsMapKey<K>
struct MapTraits<std::unordered_map<K, V, H, E, A>> : std::true_type {
    using Key = K;
    using Element = V;
};
template <class K, class V, class H, class E, class A, class VC, class I>
requires kIsMapKey<K>
struct MapTraits<tsl::ordered_map<K, V, H, E, A, VC, I>> : std::true_type {
    using Key = K;
    using Element = V;
};

template <class K>
std::string MapKeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        return FormatNumber(key);
    }
}
template <class K>
K MapKeyFromText(const std::string& text) {
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else {
        K key{};
        if (!TryParseNumber(text, key)) throw FormatError("\"" + text + "\" is not a valid key");
        return key;
    }
}

template <class T>
concept NlohmannConvertible = std::is_constructible_v<Json, const T&> &&
    requires(const Json& j, T& value) {
    j.get_to(value);
};

template <class T>
constexpr bool kIsScalar = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

// JSON and naming rules of one field type.
template <class T>
struct Codec {
    static constexpr FieldKind Kind() {
        if constexpr (kIsScalar<T>) {
            return FieldKind::Value;
        } else if constexpr (std::is_enum_v<T>) {
            return FieldKind::Enum;
        } else if constexpr (VectorTraits<T>::value) {
            return FieldKind::List;
        } else if constexpr (MapTraits<T>::value) {
            return FieldKind::Map;
        } else if constexpr (PointerTraits<T>::value) {
            return FieldKind::Pointer;
        } else if constexpr (std::is_class_v<T> && !NlohmannConvertible<T> &&
                             !std::is_same_v<T, std::any>) {
            return FieldKind::Object;
        } else {
            return FieldKind::Other;
        }
    }

    static std::string Name(const Registry& registry) {
        if constexpr (std::is_same_v<T, bool>)
            return "bool";
        else if constexpr (std::is_same_v<T, std::string>)
            return "string";
        else if constexpr (std::is_same_v<T, float>)
            return "float";
        else if constexpr (std::is_same_v<T, double>)
            return "double";
        else if constexpr (std::is_integral_v<T>)
            return detail::NumberTypeName<T>();
        else if constexpr (VectorTraits<T>::value) {
            return "vector<" + Codec<typename VectorTraits<T>::Element>::Name(registry) + ">";
        } else if constexpr (MapTraits<T>::value) {
            return "map<" + Codec<typename MapTraits<T>::Key>::Name(registry) + "," +
                   Codec<typename MapTraits<T>::Element>::Name(registry) + ">";
        } else if constexpr (PointerTraits<T>::value) {
            return "shared_ptr<" + Codec<typename PointerTraits<T>::Element>::Name(registry) + ">";
        } else {
            if (const ClassInfo* info = registry.Find(std::type_index(typeid(T)))) {
                return info->ShortName();
            }
            return Registry::TypeDisplayName(typeid(T));
        }
    }

    static bool Convertible(const Registry& registry) {
        if constexpr (kIsScalar<T> || std::is_enum_v<T>) {
            return true;
        } else if constexpr (VectorTraits<T>::value) {
            return Codec<typename VectorTraits<T>::Element>::Convertible(registry);
        } else if constexpr (MapTraits<T>::value) {
            return Codec<typename MapTraits<T>::Element>::Convertible(registry);
        } else if constexpr (PointerTraits<T>::value) {
            return Codec<typename PointerTraits<T>::Element>::Convertible(registry);
        } else if constexpr (Kind() == FieldKind::Object) {
            const ClassInfo* info = registry.Find(std::type_index(typeid(T)));
            return info != nullptr && info->Kind() != ClassKind::Enum;
        } else {
            return NlohmannConvertible<T>;
        }
    }

    static std::optional<Json> Write(JsonContext& ctx, const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
            return Json(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return WriteFloating(static_cast<double>(value), std::is_same_v<T, float>);
        } else if constexpr (std::is_integral_v<T>) {
            return Json(value);
        } else if constexpr (std::is_enum_v<T>) {
            return Json(static_cast<std::int64_t>(value));
        } else if constexpr (VectorTraits<T>::value) {
            Json out = Json::array();
            for (const auto& element : value) {
                using E = typename VectorTraits<T>::Element;
                if (auto item = Codec<E>::Write(ctx, static_cast<const E&>(element))) {
                    out.push_back(std::move(*item));
                }
            }
            return out;
        } else if constexpr (MapTraits<T>::value) {
            Json out = Json::object();
            for (const auto& [key, element] : value) {
                if (auto item = Codec<typename MapTraits<T>::Element>::Write(ctx, element)) {
                    out[MapKeyText(key)] = std::move(*item);
                }
            }
            return out;
        } else if constexpr (PointerTraits<T>::value) {
            using X = typename PointerTraits<T>::Element;
            if (!value) return Json(nullptr);
            if constexpr (std::is_class_v<X>) {
                if (const ClassInfo* declared = ctx.registry.Find(std::type_index(typeid(X)))) {
                    return WriteReferenced(ctx, ctx.registry.Ref(value.get()), *declared);
                }
            }
            return Codec<X>::Write(ctx, *value);
        } else if constexpr (Kind() == FieldKind::Object) {
            const ClassInfo& info = RequireClass(ctx.registry);
            return WriteObject(ctx, ObjectRef{&info, const_cast<T*>(&value)}, info);
        } else if constexpr (NlohmannConvertible<T>) {
            return Json(value);
        } else {
            throw NotSupportedError("No JSON form for " + Registry::TypeDisplayName(typeid(T)));
        }
    }

    static void Read(JsonContext& ctx, const Json& json, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean()) ThrowShape("a boolean", json);
            out = json.get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.is_string()) ThrowShape("a string", json);
            out = json.get<std::string>();
        } else if constexpr (std::is_floating_point_v<T>) {
            out = static_cast<T>(ReadFloating(json));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            out = static_cast<T>(ReadInteger(json, std::numeric_limits<T>::min(),
                                             std::uint64_t(std::numeric_limits<T>::max())));
        } else if constexpr (std::is_integral_v<T>) {
            if (json.is_number_unsigned()) {
                std::uint64_t v = json.get<std::uint64_t>();
                if (v > std::numeric_limits<T>::max()) ThrowShape("a smaller number", json);
                out = static_cast<T>(v);
            } else {
                out = static_cast<T>(ReadInteger(json, 0, std::numeric_limits<T>::max()));
            }
        } else if constexpr (std::is_enum_v<T>) {
            const ClassInfo* info = ctx.registry.Find(std::type_index(typeid(T)));
            if (json.is_string() && info != nullptr) {
                auto v = info->EnumValueOf(json.get<std::string>());
                if (!v) {
                    throw FormatError("\"" + json.get<std::string>() + "\" is not a value of " +
                                      info->FullName());
                }
                out = static_cast<T>(*v);
            } else {
                using U = std::underlying_type_t<T>;
                U raw{};
                Codec<U>::Read(ctx, json, raw);
                out = static_cast<T>(raw);
            }
        } else if constexpr (VectorTraits<T>::value) {
            using E = typename VectorTraits<T>::Element;
            if (!json.is_array()) ThrowShape("an array", json);
            T result;
            result.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                E element{};
                try {
                    Codec<E>::Read(ctx, json[i], element);
                } catch (const Error& e) {
                    ThrowError(e.Kind(), "[" + std::to_string(i) + "]: " + e.what());
                }
                result.push_back(std::move(element));
            }
            out = std::move(result);
        } else if constexpr (MapTraits<T>::value) {
            using E = typename MapTraits<T>::Element;
            if (!json.is_object()) ThrowShape("an object", json);
            T result;
            for (const auto& [key, item] : json.items()) {
                E element{};
                try {
                    Codec<E>::Read(ctx, item, element);
                } catch (const Error& e) {
                    ThrowError(e.Kind(), "[\"" + key + "\"]: " + e.what());
                }
                result[MapKeyFromText<typename MapTraits<T>::Key>(key)] = std::move(element);
            }
            out = std::move(result);
        } else if constexpr (PointerTraits<T>::value) {
            using X = typename PointerTraits<T>::Element;
            if (json.is_null()) {
                out.reset();
                return;
            }
            if constexpr (std::is_class_v<X>) {
                if (const ClassInfo* declared = ctx.registry.Find(std::type_index(typeid(X)))) {
                    out = ctx.registry.template Cast<X>(ReadObject(ctx, json, *declared));
                    return;
                }
            }
            if constexpr (std::is_default_constructible_v<X>) {
                auto created = std::make_shared<X>();
                Codec<X>::Read(ctx, json, *created);
                out = std::move(created);
            } else {
                throw NotSupportedError("Cannot create " + Registry::TypeDisplayName(typeid(X)));
            }
        } else if constexpr (Kind() == FieldKind::Object) {
            const ClassInfo& info = RequireClass(ctx.registry);
            PopulateObject(ctx, ObjectRef{&info, &out}, json);
        } else if constexpr (NlohmannConvertible<T>) {
            try {
                json.get_to(out);
            } catch (const nlohmann::json::exception& e) {
                throw FormatError(e.what());
            }
        } else {
            throw NotSupportedError("No JSON form for " + Registry::TypeDisplayName(typeid(T)));
        }
    }

    static const ClassInfo& RequireClass(const Registry& registry) {
        const ClassInfo* info = registry.Find(std::type_index(typeid(T)));
        if (info == nullptr) {
            throw NotSupportedError("No JSON form for unregistered class " +
                                    Registry::TypeDisplayName(typeid(T)));
        }
        return *info;
    }
};

template <class C>
void* CreateDefault() {
    return static_cast<void*>(new C());
}
template <class C>
void Destroy(void* p) {
    delete static_cast<C*>(p);
}
template <class C, class B>
void* Upcast(void* p) {
    return static_cast<void*>(static_cast<B*>(static_cast<C*>(p)));
}

}  // namespace detail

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
        info_.parents_.push_back({std::type_index(typeid(B)), &detail::Upcast<C, B>, false});
        return *this;
    }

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

    ClassBuilder& Module(std::string module) {
        info_.module_ = std::move(module);
        return *this;
    }

    // C is an instance of the open generic definition registered under `definitionFullName`,
    // with these type arguments.
    template <class... Args>
    ClassBuilder& GenericOf(std::string definitionFullName) {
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
            if constexpr (std::is_copy_constructible_v<M>) {
                return std::any(static_cast<const C*>(object)->*member);
            } else {
                throw NotSupportedError("Field '" + name + "' cannot be copied into std::any");
            }
        };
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
        ops.toJson = [member](detail::JsonContext& ctx, const void* object) {
            return Traits::Write(ctx, static_cast<const C*>(object)->*member);
        };
        ops.fromJson = [member](detail::JsonContext& ctx, void* object, const Json& json) {
            Traits::Read(ctx, json, static_cast<C*>(object)->*member);
        };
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
                    ObjectRef ref = registry.Ref(p.get());
                    return SharedObject{ref.info, std::shared_ptr<void>(p, ref.ptr)};
                };
                ops.setPointer = [member](const Registry& registry, void* object,
                                          const SharedObject& value) {
                    M& target = static_cast<C*>(object)->*member;
                    auto cast = registry.template Cast<X>(value);
                    if (!cast && value) throw InvalidCastError("pointee is not assignable");
                    target = std::move(cast);
                };
            }
        }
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
        info_.meta_.emplace_back(std::type_index(typeid(M)), std::any(std::move(record)));
        return *this;
    }
    // Replaces the default factory (e.g. for classes without a default constructor).
    ClassBuilder& Factory(std::function<std::unique_ptr<C>()> make) {
        info_.create_ = [make = std::move(make)]() -> void* {
            return static_cast<void*>(make().release());
        };
        info_.destroy_ = &detail::Destroy<C>;
        return *this;
    }

    const ClassInfo& Info() const { return info_; }

private:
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

template <class C>
ClassBuilder<C> Registry::Add(std::string shortName, std::string fullName) {
    static_assert(std::is_class_v<C>, "Add registers classes; use AddEnum for enumerations");
    ClassInfo& info = NewClass(std::move(shortName), std::move(fullName), ClassKind::Class,
                               std::type_index(typeid(C)));
    info.abstract_ = std::is_abstract_v<C>;
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
        info.create_ = &detail::CreateDefault<C>;
        info.destroy_ = &detail::Destroy<C>;
    }
    return ClassBuilder<C>(*this, info);
}

template <class I>
ClassBuilder<I> Registry::AddInterface(std::string shortName, std::string fullName) {
    ClassInfo& info = NewClass(std::move(shortName), std::move(fullName), ClassKind::Interface,
                               std::type_index(typeid(I)));
    return ClassBuilder<I>(*this, info);
}

template <class E>
EnumBuilder<E> Registry::AddEnum(std::string shortName, std::string fullName) {
    static_assert(std::is_enum_v<E>);
    return EnumBuilder<E>(NewClass(std::move(shortName), std::move(fullName), ClassKind::Enum,
                                   std::type_index(typeid(E))));
}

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
