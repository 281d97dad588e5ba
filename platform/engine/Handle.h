#pragma once
// Generation-checked references to scene objects.
//
// ObjectHandle names one Object by (slot, generation). When the object is destroyed the slot's
// generation moves on, so every handle on it reports IsAlive() == false and Get() == nullptr,
// even after the slot is reused by a new object. A default handle is dead. Handles are plain
// values: copy and store them freely; hold a handle, never a raw pointer, wherever the
// reference can outlive its target. Main thread only.
//
// Handle<T> adds the target type. It can be made from any T* whose object is an Object
// (T may be an interface implemented by a component). Get() answers nullptr once the object
// is gone; operator-> on a dead handle throws InvalidOperationError rather than crash.
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Errors.h"
#include "platform/engine/Object.h"

namespace Platform {

struct ObjectHandle {
    std::uint32_t slot = 0;  // 0 = none
    std::uint32_t generation = 0;

    ObjectHandle() = default;
    ObjectHandle(const Object* obj) {  // NOLINT: implicit, like a pointer
        if (obj) *this = obj->GetHandle();
    }
    ObjectHandle(std::uint32_t s, std::uint32_t g) : slot(s), generation(g) {}

    bool IsAlive() const { return slot != 0 && Detail::SlotGeneration(slot) == generation; }
    Object* Get() const { return slot ? Detail::ResolveSlot(slot, generation) : nullptr; }
    explicit operator bool() const { return IsAlive(); }
    bool operator==(const ObjectHandle&) const = default;
    auto operator<=>(const ObjectHandle&) const = default;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) {  // NOLINT: implicit, like a pointer
        if (!p) return;
        if constexpr (std::derived_from<T, Object>) {
            handle_ = ObjectHandle(static_cast<const Object*>(p));
        } else {
            handle_ = ObjectHandle(dynamic_cast<const Object*>(p));
        }
        if (handle_.slot) ptr_ = p;
    }
    template <class U>
    requires(std::convertible_to<U*, T*> && !std::same_as<U, T>) Handle(const Handle<U>& other)
        : handle_(other.Raw()), ptr_(other.Get()) {}

    bool IsAlive() const { return ptr_ && handle_.IsAlive(); }
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw InvalidOperationError("Handle: the object has been destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return IsAlive(); }
    const ObjectHandle& Raw() const { return handle_; }
    void Reset() { *this = Handle(); }

    bool operator==(const Handle& o) const { return handle_ == o.handle_; }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

private:
    ObjectHandle handle_;
    T* ptr_ = nullptr;
};

}  // namespace Platform

template <>
struct std::hash<Platform::ObjectHandle> {
    size_t operator()(const Platform::ObjectHandle& h) const noexcept {
        return std::hash<std::uint64_t>()((std::uint64_t(h.slot) << 32) | h.generation);
    }
};
