#pragma once
// TypeId: a small dense number per C++ type, used by the container and the signal bus to find
// bindings and signals with one array index instead of hashing type names.
//
// Ids are handed out on first use, process-wide, and never reused; TypeIdOf<T>() caches its id
// in a function-local static, so after the first call it costs one guard check. The runtime
// form TypeIdOf(std::type_index) gives the same id for the same type (registry-driven code).
// Thread-safe.
//
// TypeName gives a readable name for messages: what the name provider answers, else the full
// name in the core registry, else the demangled C++ name.
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Platform {

class TypeId {
public:
    // An invalid id (no type).
    TypeId() = default;

    bool IsValid() const { return index_ != kInvalid; }
    explicit operator bool() const { return IsValid(); }
    std::uint32_t Index() const { return index_; }
    // The C++ type (typeid(void) for an invalid id).
    std::type_index Type() const { return type_; }

    friend bool operator==(const TypeId& a, const TypeId& b) { return a.index_ == b.index_; }

private:
    static constexpr std::uint32_t kInvalid = 0xffffffffu;
    friend TypeId TypeIdOf(std::type_index type);
    TypeId(std::uint32_t index, std::type_index type) : index_(index), type_(type) {}

    std::uint32_t index_ = kInvalid;
    std::type_index type_ = typeid(void);
};

TypeId TypeIdOf(std::type_index type);

template <class T>
TypeId TypeIdOf() {
    static const TypeId id = TypeIdOf(std::type_index(typeid(T)));
    return id;
}

// Readable name of a type for error and log messages.
std::string TypeName(std::type_index type);
inline std::string TypeName(const TypeId& id) {
    return TypeName(id.Type());
}
template <class T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

// Lets a higher layer name types it knows (returns an empty string for the others). Set once at
// start-up on the main thread; pass an empty function to go back to demangled names.
void SetTypeNameProvider(std::function<std::string(std::type_index)> provider);

}  // namespace Platform
