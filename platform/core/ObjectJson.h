#pragma once
// Registry-driven JSON of registered classes.
//
// Writing: an object becomes a JSON object of its serialised fields (public ones unless
// registered NonSerialized, and only fields with a JSON form), in Fields() order. A "$type"
// member naming the run-time class's full name comes first, and only where the run-time class
// differs from the declared one (the T of Write<T>, a shared_ptr<Base> member holding a
// Derived). A pointer back to an object that is being written (a reference loop) is left out.
// Floats are written by their shortest text (0.1f as 0.1); NaN and infinities as the strings
// "NaN", "Infinity", "-Infinity". Enums as their integer value.
//
// Reading: "$type", when present, must name a class the registry knows (full name, or a short
// name that names exactly one class) that is assignable to the declared class; anything else
// throws (FormatError for an unknown name, InvalidCastError for an unrelated class) before
// any object is made. Without "$type" the declared class is created, so an abstract declared
// class needs it (NotSupportedError). JSON null reads as no object. Members the class does not
// have are ignored; fields missing from the JSON keep their constructed value. A member of the
// wrong shape throws FormatError naming the field and class ("Field 'hp' of Game.Stats: ...").
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Json.h"
#include "platform/core/Registry.h"

namespace Platform {

class ObjectJson {
public:
    static constexpr const char* kTypeKey = "$type";

    explicit ObjectJson(const Registry& registry = Registry::Instance()) : registry_(registry) {}

    // `object` seen as declared type T (T must be registered).
    template <class T>
    Json Write(const T& object) const {
        return Write(registry_.Ref(&object), registry_.Get<T>());
    }
    Json Write(ObjectRef object, const ClassInfo& declared) const;

    // A new object of T or of the class named by "$type"; nullptr for JSON null.
    template <class T>
    std::shared_ptr<T> Read(const Json& json) const {
        const ClassInfo& declared = registry_.Get<T>();
        SharedObject object = Read(json, declared);
        if (!object) return nullptr;
        return registry_.Cast<T>(object);
    }
    SharedObject Read(const Json& json, const ClassInfo& declared) const;

    // Fills the fields of an existing object ("$type" is ignored).
    void Populate(ObjectRef object, const Json& json) const;
    template <class T>
    void Populate(T& object, const Json& json) const {
        Populate(registry_.Ref(&object), json);
    }

    template <class T>
    std::string ToText(const T& object, int indent = -1) const {
        return DumpJson(Write(object), indent);
    }
    // Parses and reads; FormatError naming `source` for malformed text.
    template <class T>
    std::shared_ptr<T> FromText(std::string_view text, std::string_view source) const {
        return Read<T>(ParseJson(text, source));
    }

private:
    const Registry& registry_;
};

}  // namespace Platform
