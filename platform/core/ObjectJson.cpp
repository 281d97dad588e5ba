/*
 * Converts registered objects to JSON and back by walking the fields their ClassInfo lists. Each
 * public call makes a new JsonContext and passes it down through every field operation, so nested
 * values share one registry and one stack of objects being written. WriteObject maintains that
 * stack and WriteReferenced searches it to cut reference loops. Reading picks the class first,
 * creates the object, and then fills it through PopulateObject, which also serves existing
 * objects.
 */
#include "platform/core/ObjectJson.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/RegistryCodec.h"

namespace Platform {
namespace detail {
namespace {

// Fields of a class as JSON members: serialised, convertible, first of each name.
std::vector<const FieldInfo*> JsonFields(const ClassInfo& info) {
    // Writing and reading both use this list, so they agree on which field owns a name. A field
    // skipped for being unserialised or unconvertible does not hide a later one of the same name.
    std::vector<const FieldInfo*> out;
    for (const FieldInfo* f : info.Fields()) {
        if (!f->IsSerialized() || !f->IsJsonConvertible()) continue;
        bool shadowed = std::any_of(out.begin(), out.end(),
                                    [&](const FieldInfo* o) { return o->Name() == f->Name(); });
        if (!shadowed) out.push_back(f);
    }
    return out;
}

// Each object level an error passes through adds a prefix, so a nested failure reads like a path:
// "Field 'a' of X: Field 'b' of Y: ...".
[[noreturn]] void Rethrow(const Error& e, const FieldInfo& field, const ClassInfo& info) {
    ThrowError(e.Kind(), "Field '" + field.Name() + "' of " + info.FullName() + ": " + e.what());
}

}  // namespace

Json WriteObject(JsonContext& ctx, ObjectRef object, const ClassInfo& declared) {
    Json out = Json::object();
    // Classes are compared by ClassInfo address. Set before the fields, the type name comes first
    // because Json keeps insertion order.
    if (object.info != &declared) out[ObjectJson::kTypeKey] = object.info->FullName();
    // Pushed before any field is written, so that a pointer back to this object is found; popped
    // afterwards, so that a later sibling may write the same object again.
    ctx.writing.push_back(object.ptr);
    for (const FieldInfo* field : JsonFields(*object.info)) {
        try {
            if (auto value = field->Ops().toJson(ctx, field->Adjust(object))) {
                out[field->Name()] = std::move(*value);
            }
        } catch (const Error& e) {
            // Must come before Rethrow, which does not return, so that the stack is as the caller
            // left it.
            ctx.writing.pop_back();
            Rethrow(e, *field, *object.info);
        }
    }
    ctx.writing.pop_back();
    return out;
}

// Only objects still in progress count. With A pointing to B and B back to A, the inner A is left
// out; two members sharing one C each write it in full, and ReadObject then makes two separate
// objects.
std::optional<Json> WriteReferenced(JsonContext& ctx, ObjectRef object, const ClassInfo& declared) {
    if (std::find(ctx.writing.begin(), ctx.writing.end(), object.ptr) != ctx.writing.end()) {
        return std::nullopt;
    }
    return WriteObject(ctx, object, declared);
}

SharedObject ReadObject(JsonContext& ctx, const Json& json, const ClassInfo& declared) {
    if (json.is_null()) return {};
    if (!json.is_object()) {
        throw FormatError("expected a JSON object for " + declared.FullName() + ", got " +
                          json.type_name());
    }
    const ClassInfo* actual = &declared;
    auto typeIt = json.find(ObjectJson::kTypeKey);
    if (typeIt != json.end()) {
        if (!typeIt->is_string()) throw FormatError("\"$type\" must be a string");
        const std::string name = typeIt->get<std::string>();
        actual = ctx.registry.FindByName(name);
        if (actual == nullptr) {
            throw FormatError("Unknown class \"" + name + "\" in \"$type\" (expected " +
                              declared.FullName() + " or a class derived from it)");
        }
        // Checked before Create, so text naming an unrelated class never gets it constructed.
        if (!actual->IsAssignableTo(declared)) {
            throw InvalidCastError("Class \"" + name + "\" in \"$type\" is not a " +
                                   declared.FullName());
        }
    }
    if (!actual->CanCreate()) {
        // The hint fits only when the declared class itself was tried; a "$type" that names an
        // abstract class gets the plain message.
        std::string why = actual->IsAbstract() && typeIt == json.end()
                              ? " (abstract, and the JSON has no \"$type\")"
                              : "";
        throw NotSupportedError("Cannot create " + actual->FullName() + why);
    }
    SharedObject object = actual->Create();
    // If this throws, the partly filled object is released with the local SharedObject.
    PopulateObject(ctx, object.Ref(), json);
    return object;
}

// Goes through the fields of the class, not the JSON members, so "$type" and unknown members are
// never looked at. Fields are assigned one by one: when one throws, those before it keep their new
// values.
void PopulateObject(JsonContext& ctx, ObjectRef object, const Json& json) {
    if (!json.is_object()) {
        throw FormatError("expected a JSON object for " + object.info->FullName() + ", got " +
                          json.type_name());
    }
    for (const FieldInfo* field : JsonFields(*object.info)) {
        auto it = json.find(field->Name());
        if (it == json.end()) continue;
        try {
            field->Ops().fromJson(ctx, field->Adjust(object), *it);
        } catch (const Error& e) {
            Rethrow(e, *field, *object.info);
        }
    }
}

Json WriteFloating(double value, bool isFloat) {
    // JSON has no number for NaN or infinity, and nlohmann would dump them as null, hence the
    // strings.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // A float widened to double prints as 0.10000000149011612; its own shortest text
    // read as double prints as 0.1 and narrows back to the same float.
    if (isFloat) return ParseNumber<double>(FormatNumber(static_cast<float>(value)));
    return value;
}

// Integers are accepted as well. The three strings must match exactly, case included, although
// ParseNumber alone would be more lenient; "1.5" in quotes is refused.
double ReadFloating(const Json& json) {
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "NaN" || text == "Infinity" || text == "-Infinity") {
            return ParseNumber<double>(text);
        }
    }
    ThrowShape("a number", json);
}

// The result carries either signedness: an unsigned value above 2^63-1 comes back as the same 64
// bits, so 18446744073709551615 returns -1 and the caller has to cast it to its unsigned type.
std::int64_t ReadInteger(const Json& json, std::int64_t min, std::uint64_t max) {
    // Has to be tested first, because is_number_integer is also true for unsigned numbers.
    if (json.is_number_unsigned()) {
        std::uint64_t v = json.get<std::uint64_t>();
        if (v > max) throw FormatError(std::to_string(v) + " is out of range");
        return static_cast<std::int64_t>(v);
    }
    if (json.is_number_integer()) {
        std::int64_t v = json.get<std::int64_t>();
        // The v > 0 test protects the cast: -1 as unsigned would be huge and exceed any smaller
        // max.
        if (v < min || (v > 0 && static_cast<std::uint64_t>(v) > max)) {
            throw FormatError(std::to_string(v) + " is out of range");
        }
        return v;
    }
    if (json.is_number_float()) {
        double d = json.get<double>();
        // 3.0 is accepted as 3; 3.5 is not an integer. The range is checked on the integer, as
        // the bounds themselves round up as doubles (2^63, 2^64), which no 64-bit value holds.
        constexpr double kTwo63 = 9223372036854775808.0;
        // Casting a double outside the target's range is undefined, so the limits are tested
        // before the casts below.
        if (std::isfinite(d) && std::floor(d) == d && d >= -kTwo63 && d < 2 * kTwo63) {
            // Negative values need the signed cast, while the others may reach just under 2^64 and
            // need the unsigned one. A value outside min and max, such as 300.0 with max 255,
            // falls through to ThrowShape.
            if (d < 0) {
                const auto v = static_cast<std::int64_t>(d);
                if (v >= min) return v;
            } else {
                const auto v = static_cast<std::uint64_t>(d);
                if (v <= max) return static_cast<std::int64_t>(v);
            }
        }
    }
    ThrowShape("an integer in range", json);
}

// ReadFloating and ReadInteger end in this call without a return value, so it must always throw.
// The message quotes the whole value as compact JSON.
void ThrowShape(const char* expected, const Json& json) {
    throw FormatError(std::string("expected ") + expected + ", got " + json.type_name() + " " +
                      DumpJson(json));
}

}  // namespace detail

// An empty reference gives null, which Read turns back into an empty SharedObject.
Json ObjectJson::Write(ObjectRef object, const ClassInfo& declared) const {
    if (!object) return Json(nullptr);
    detail::JsonContext ctx{registry_, {}};
    return detail::WriteObject(ctx, object, declared);
}

SharedObject ObjectJson::Read(const Json& json, const ClassInfo& declared) const {
    detail::JsonContext ctx{registry_, {}};
    return detail::ReadObject(ctx, json, declared);
}

// Null is refused here because PopulateObject uses object.info unchecked.
void ObjectJson::Populate(ObjectRef object, const Json& json) const {
    if (!object) throw ArgumentMissingError("Populate: no object");
    detail::JsonContext ctx{registry_, {}};
    detail::PopulateObject(ctx, object, json);
}

}  // namespace Platform
