#pragma once
// Converters of values made of pieces: arrays, lists, maps, pairs, triples, 2D and 3D vectors
// and read-only collections. A cell is split at the converter's separators (empty pieces kept)
// and each piece is converted by the process-wide cache's converter for its element type
// (CsvHelper::GetTypeConverter), so element formats are those of single cells.
#include <optional>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/DefaultTypeConverter.h"
#include "platform/engine/Math.h"

namespace Quellspan::BlueprintReader::Converter::TypeConversion {

// Empty gives no value; else one element per piece. Written by the fallback (JSON).
class ArrayGenericConverter : public DefaultTypeConverter {
public:
    explicit ArrayGenericConverter(char delimiter) : delimiter(delimiter) {}
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    const char delimiter;
};

// Always a list (empty for empty text); written as the elements joined by the delimiter.
class ListGenericConverter : public DefaultTypeConverter {
public:
    explicit ListGenericConverter(char delimiter) : delimiter(delimiter) {}
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
    const char delimiter;
};

// Always a map: items split at delimiterItem, key and value at delimiterPair. An item without
// delimiterPair is an OutOfRangeError, a repeated key a DuplicateKeyError.
class DictionaryGenericConverter : public DefaultTypeConverter {
public:
    DictionaryGenericConverter(char delimiterItem, char delimiterPair)
        : delimiterItem(delimiterItem), delimiterPair(delimiterPair) {}
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
    const char delimiterItem;
    const char delimiterPair;
};

// std::pair: empty gives no value; fewer than two pieces is an OutOfRangeError.
class PairGenericConverter : public DefaultTypeConverter {
public:
    explicit PairGenericConverter(char delimiterPair) : delimiterPair(delimiterPair) {}
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
    const char delimiterPair;
};

// std::tuple of three: as the pair, with three pieces.
class Tuple3GenericConverter : public DefaultTypeConverter {
public:
    explicit Tuple3GenericConverter(char delimiterPair) : delimiterPair(delimiterPair) {}
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
    const char delimiterPair;
};

// "x|y": empty gives no value; a malformed number is a FormatError, a missing piece an
// OutOfRangeError.
class Vector2Converter : public DefaultTypeConverter {
public:
    explicit Vector2Converter(char delimiter) : delimiter(delimiter) {}
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
    std::optional<Platform::Vector2> Parse(std::string_view text) const;
    const char delimiter;
};

// "x|y|z", as Vector2Converter. Gameplay code builds one with '|' to read vector texts.
class Vector3Converter : public DefaultTypeConverter {
public:
    explicit Vector3Converter(char delimiter) : delimiter(delimiter) {}
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
    std::optional<Platform::Vector3> Parse(std::string_view text) const;
    const char delimiter;
};

// ReadOnlyCollection<T>: read as a list of T; writing is not supported.
class ReadonlyCollectionConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const TypeDescriptor& type) const override;
    std::string ConvertToString(const std::any& value, const TypeDescriptor& type) const override;
};

// Text split at every delimiter, empty pieces kept ("" gives one empty piece).
std::vector<std::string_view> SplitCell(std::string_view text, char delimiter);

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion
