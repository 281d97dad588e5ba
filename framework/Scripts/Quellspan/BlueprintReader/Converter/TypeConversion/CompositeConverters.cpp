/*
 * Splits a cell into pieces, has the converter that CsvHelper finds for the element type read each
 * piece, and hands the results to the descriptor's compose, which builds the list, map, pair or
 * tuple. Writing runs the other way: decompose yields the elements, each becomes text, and the
 * texts are joined by the separator. The vector converters bypass the descriptor and parse floats
 * directly. An element may itself be composite, so conversion can recurse; nested levels then need
 * different separators, because the outer split cuts at each occurrence of its own.
 */
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/CompositeConverters.h"

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/ScalarConverters.h"
#include "platform/core/Errors.h"
#include "platform/core/Numbers.h"

namespace Quellspan::BlueprintReader::Converter::TypeConversion {
namespace {

std::any Piece(std::string_view text, const TypeDescriptor& type) {
    return CsvHelper::GetTypeConverter(type)->ConvertFromString(text, type);
}

std::string PieceText(const std::any& value, const TypeDescriptor& type) {
    return CsvHelper::GetTypeConverter(type)->ConvertToString(value, type);
}

// Reads a sequence with a single element type, the first type argument. Callers handle empty text
// first, since SplitCell would turn it into one empty piece and so into one element.
std::any Pieces(std::string_view text, char delimiter, const TypeDescriptor& type) {
    std::vector<std::any> parts;
    for (std::string_view piece : SplitCell(text, delimiter)) {
        parts.push_back(Piece(piece, *type.arguments.at(0)));
    }
    return type.compose(std::move(parts));
}

std::string Join(const std::any& value, char delimiter, const TypeDescriptor& type) {
    std::string out;
    std::size_t i = 0;
    for (const std::any& item : type.decompose(value)) {
        if (i++ > 0) out += delimiter;
        // i has already been advanced here, so it counts from 1. A pair's second item (i = 2, two
        // arguments) uses argument 1; a list's second item (i = 2, one argument) falls back to
        // argument 0, the shared element type.
        out += PieceText(item, *type.arguments.at(i <= type.arguments.size() ? i - 1 : 0));
    }
    return out;
}

std::any Items(std::string_view text, char delimiter, const TypeDescriptor& type,
               std::size_t count) {
    if (text.empty()) return {};
    auto pieces = SplitCell(text, delimiter);
    // Pieces beyond count are ignored: with '|' and count 2, "a|b|c" gives a and b. The check
    // precedes any conversion, so a short cell fails as a missing piece, not as a bad element.
    if (pieces.size() < count) {
        throw Platform::OutOfRangeError("Index was outside the bounds of the array.");
    }
    std::vector<std::any> parts;
    for (std::size_t i = 0; i < count; ++i) parts.push_back(Piece(pieces[i], *type.arguments[i]));
    return type.compose(std::move(parts));
}

// Fills out from the first N pieces and ignores further ones. The two failures leave by different
// routes: too few pieces throws here, while a malformed number fills error and returns false, with
// the earlier entries of out already written.
template <std::size_t N>
bool ParseFloats(std::string_view text, char delimiter, float (&out)[N], std::string& error) {
    auto pieces = SplitCell(text, delimiter);
    if (pieces.size() < N) {
        throw Platform::OutOfRangeError("Index was outside the bounds of the array.");
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!SingleConverter::TryParse(pieces[i], out[i])) {
            error =
                "The input string '" + std::string(pieces[i]) + "' was not in a correct format.";
            return false;
        }
    }
    return true;
}

}  // namespace

// The views point into text, so its characters must outlive them. "a||b" split at '|' gives "a",
// "" and "b", and a trailing delimiter gives a last empty piece.
std::vector<std::string_view> SplitCell(std::string_view text, char delimiter) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::any ArrayGenericConverter::ConvertFromString(std::string_view text,
                                                  const TypeDescriptor& type) const {
    if (text.empty()) return {};
    return Pieces(text, delimiter, type);
}

std::any ListGenericConverter::ConvertFromString(std::string_view text,
                                                 const TypeDescriptor& type) const {
    // Composing no parts builds a real empty list, where the array converter returns no value.
    if (text.empty()) return type.compose({});
    return Pieces(text, delimiter, type);
}

std::string ListGenericConverter::ConvertToString(const std::any& value,
                                                  const TypeDescriptor& type) const {
    if (!value.has_value()) return {};
    return Join(value, delimiter, type);
}

std::any DictionaryGenericConverter::ConvertFromString(std::string_view text,
                                                       const TypeDescriptor& type) const {
    std::vector<std::any> parts;
    if (!text.empty()) {
        for (std::string_view item : SplitCell(text, delimiterItem)) {
            auto pair = SplitCell(item, delimiterPair);
            if (pair.size() < 2) {
                throw Platform::OutOfRangeError("Index was outside the bounds of the array.");
            }
            // Keys and values go into one flat list, key first, the layout ConvertToString expects
            // from decompose. With ';' and ':', "a:1;b:2" gives a, 1, b, 2. A third piece in an
            // item is dropped, and an empty item, such as one after a trailing delimiterItem, has
            // already thrown above.
            parts.push_back(Piece(pair[0], *type.arguments.at(0)));
            parts.push_back(Piece(pair[1], *type.arguments.at(1)));
        }
    }
    return type.compose(std::move(parts));
}

std::string DictionaryGenericConverter::ConvertToString(const std::any& value,
                                                        const TypeDescriptor& type) const {
    if (!value.has_value()) return {};
    auto parts = type.decompose(value);
    std::string out;
    // Takes key and value together. Testing i + 1 also holds for an empty map, where size() - 1
    // would wrap round.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (i > 0) out += delimiterItem;
        out += PieceText(parts[i], *type.arguments[0]);
        out += delimiterPair;
        out += PieceText(parts[i + 1], *type.arguments[1]);
    }
    return out;
}

std::any PairGenericConverter::ConvertFromString(std::string_view text,
                                                 const TypeDescriptor& type) const {
    return Items(text, delimiterPair, type, 2);
}

std::string PairGenericConverter::ConvertToString(const std::any& value,
                                                  const TypeDescriptor& type) const {
    if (!value.has_value()) return {};
    return Join(value, delimiterPair, type);
}

std::any Tuple3GenericConverter::ConvertFromString(std::string_view text,
                                                   const TypeDescriptor& type) const {
    return Items(text, delimiterPair, type, 3);
}

std::string Tuple3GenericConverter::ConvertToString(const std::any& value,
                                                    const TypeDescriptor& type) const {
    if (!value.has_value()) return {};
    return Join(value, delimiterPair, type);
}

// Only empty text gives nullopt. A single space is one piece, so it throws for the missing second
// one.
std::optional<Platform::Vector2> Vector2Converter::Parse(std::string_view text) const {
    if (text.empty()) return std::nullopt;
    float v[2];
    std::string error;
    if (!ParseFloats(text, delimiter, v, error)) throw Platform::FormatError(error);
    return Platform::Vector2(v[0], v[1]);
}

std::any Vector2Converter::ConvertFromString(std::string_view text, const TypeDescriptor&) const {
    auto v = Parse(text);
    return v ? std::any(*v) : std::any();
}

std::string Vector2Converter::ConvertToString(const std::any& value, const TypeDescriptor&) const {
    if (!value.has_value()) return {};
    const auto& v = std::any_cast<const Platform::Vector2&>(value);
    return Platform::FormatNumber(v.x) + delimiter + Platform::FormatNumber(v.y);
}

std::optional<Platform::Vector3> Vector3Converter::Parse(std::string_view text) const {
    if (text.empty()) return std::nullopt;
    float v[3];
    std::string error;
    if (!ParseFloats(text, delimiter, v, error)) throw Platform::FormatError(error);
    return Platform::Vector3(v[0], v[1], v[2]);
}

std::any Vector3Converter::ConvertFromString(std::string_view text, const TypeDescriptor&) const {
    auto v = Parse(text);
    return v ? std::any(*v) : std::any();
}

std::string Vector3Converter::ConvertToString(const std::any& value, const TypeDescriptor&) const {
    if (!value.has_value()) return {};
    const auto& v = std::any_cast<const Platform::Vector3&>(value);
    return Platform::FormatNumber(v.x) + delimiter + Platform::FormatNumber(v.y) + delimiter +
           Platform::FormatNumber(v.z);
}

// The separator is fixed at ',' here, and empty text gives an empty collection, not "no value".
std::any ReadonlyCollectionConverter::ConvertFromString(std::string_view text,
                                                        const TypeDescriptor& type) const {
    if (text.empty()) return type.compose({});
    return Pieces(text, ',', type);
}

std::string ReadonlyCollectionConverter::ConvertToString(const std::any&,
                                                         const TypeDescriptor&) const {
    throw Platform::NotSupportedError("The method or operation is not implemented.");
}

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion
