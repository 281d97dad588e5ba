/*
 * Describes plain record types to the registry, so the table reader can reach their members by
 * name. Cells holds the shared members, and its Visit adds them to two builders: that of the keyed
 * record and that of the column table, which both inherit from it. RegisterCellTables puts the
 * enum and the small records in first, then the keyed records, each followed by its table class,
 * and the column table last. The fuzz target runs it once in its setup, before it fills a table or
 * looks one up.
 */
#pragma once
// Tables with a member of every cell type the converters know, for the table fuzz target: a
// keyed table (one column per member, a nested record and a sub-table on continuation rows), a
// table keyed by number, and a column table with the same members and the read-only kinds.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/CellTypes.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByCol.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Registry.h"
#include "platform/engine/Math.h"

namespace FuzzTables {

namespace QB = Quellspan::BlueprintReader;
namespace TC = Quellspan::BlueprintReader::Converter::TypeConversion;

// The values leave gaps: 0 and 3 match no name. Members of this type are set to Sweet explicitly,
// since a zeroed Flavor would be none of the three.
enum class Flavor { Sweet = 1, Sour = 2, Bitter = 4 };

// Read by the JSON fallback through the registry.
struct Prize {
    int amount = 0;
    std::string currency;
};

struct Spawn {
    float SpawnX = 0;
    std::string SpawnTag;
};

struct Step {
    std::string StepId;
    // Optional, so a step without a wait stays distinct from one whose wait is 0.
    std::optional<double> StepWait;
};

// Every member kind that reads and writes; `Visit` lists them once for the keyed record and
// the column table.
struct Cells {
    std::string Text;
    bool Flag = false;
    std::uint8_t U8 = 0;
    std::int8_t I8 = 0;
    std::int16_t I16 = 0;
    std::uint16_t U16 = 0;
    std::int32_t I32 = 0;
    std::uint32_t U32 = 0;
    std::int64_t I64 = 0;
    std::uint64_t U64 = 0;
    long long LongLong = 0;
    float Single = 0;
    double Double = 0;
    char Letter = 0;
    TC::Guid Id128;
    TC::DateTime When;
    TC::DateTimeOffset WhenLocal;
    TC::Uri Link;
    Flavor Taste = Flavor::Sweet;
    std::optional<int> MaybeInt;
    std::optional<Flavor> MaybeTaste;
    std::vector<std::uint8_t> Bytes;
    TC::Array<int> Numbers;
    std::vector<std::string> Words;
    std::vector<float> Weights;
    std::map<std::string, int> Counts;
    std::unordered_map<int, std::string> Names;
    Platform::OrderedMap<std::string, float> Ordered;
    std::pair<std::string, int> Pair;
    std::tuple<int, std::string, float> Triple;
    Platform::Vector2 Point2;
    Platform::Vector3 Point3;
    Prize Reward;

    // C appears in no parameter and cannot be deduced, so callers name both template arguments. A
    // member added to Cells but not listed here stays unregistered in the keyed record and in the
    // column table alike.
    template <class Builder, class C>
    static void Visit(Builder& b) {
        b.Field("Text", &C::Text)
            .Field("Flag", &C::Flag)
            .Field("U8", &C::U8)
            .Field("I8", &C::I8)
            .Field("I16", &C::I16)
            .Field("U16", &C::U16)
            .Field("I32", &C::I32)
            .Field("U32", &C::U32)
            .Field("I64", &C::I64)
            .Field("U64", &C::U64)
            .Field("LongLong", &C::LongLong)
            .Field("Single", &C::Single)
            .Field("Double", &C::Double)
            .Field("Letter", &C::Letter)
            .Field("Id128", &C::Id128)
            .Field("When", &C::When)
            .Field("WhenLocal", &C::WhenLocal)
            .Field("Link", &C::Link)
            .Field("Taste", &C::Taste)
            .Field("MaybeInt", &C::MaybeInt)
            .Field("MaybeTaste", &C::MaybeTaste)
            .Field("Bytes", &C::Bytes)
            .Field("Numbers", &C::Numbers)
            .Field("Words", &C::Words)
            .Field("Weights", &C::Weights)
            .Field("Counts", &C::Counts)
            .Field("Names", &C::Names)
            .Field("Ordered", &C::Ordered)
            .Field("Pair", &C::Pair)
            .Field("Triple", &C::Triple)
            .Field("Point2", &C::Point2)
            .Field("Point3", &C::Point3)
            .Field("Reward", &C::Reward);
    }
};

struct CellsRecord : Cells {
    std::string Key;
    Spawn Origin;
    // Names the row type alone, while NumberedRecord::StepsById also gives a key type; between
    // them, both forms of the sub-table are read with the same Step rows.
    QB::BlueprintByRow<Step> Steps;
};
class CellsBlueprint : public QB::GenericBlueprintReaderByRow<std::string, CellsRecord> {};

// The row key is an int here, so the text of the key column has to convert to a number, unlike the
// string key of CellsRecord.
struct NumberedRecord {
    int Number = 0;
    Flavor Taste = Flavor::Sweet;
    QB::BlueprintByRow<std::string, Step> StepsById;
};
class NumberedBlueprint : public QB::GenericBlueprintReaderByRow<int, NumberedRecord> {};

// Also the kinds that only read (a read-only collection) or never (a plain sequence).
class CellsColumnBlueprint : public QB::GenericBlueprintReaderByCol, public Cells {
public:
    // Declared here and not in Cells, so Visit does not list it and the keyed record gets no such
    // column.
    TC::ReadOnlyCollection<int> Fixed;
    std::set<int> Unique;
};

inline void RegisterCellTables(Platform::Registry& reg) {
    reg.AddEnum<Flavor>("Flavor", "Fuzz.Flavor")
        .Value("Sweet", Flavor::Sweet)
        .Value("Sour", Flavor::Sour)
        .Value("Bitter", Flavor::Bitter);
    // Goes in through plain Add, unlike the row records below: a Prize fills a single cell and has
    // no columns of its own.
    reg.Add<Prize>("Prize", "Fuzz.Prize")
        .Field("amount", &Prize::amount)
        .Field("currency", &Prize::currency);
    QB::AddBlueprintClass<Spawn>(reg, "Spawn", "Fuzz.Spawn")
        .Field("SpawnX", &Spawn::SpawnX)
        .Field("SpawnTag", &Spawn::SpawnTag);
    // The header key is given as text and has to match the name passed to Field. The compiler does
    // not check this, so rename both together.
    QB::AddBlueprintClass<Step>(reg, "Step", "Fuzz.Step")
        .Meta(QB::CsvHeaderKeyAttribute("StepId"))
        .Field("StepId", &Step::StepId)
        .Field("StepWait", &Step::StepWait);

    // The builder is kept in a variable because the fields arrive in three steps: the key, the
    // shared members through Visit, then the nested record and the sub-table.
    auto record = QB::AddBlueprintClass<CellsRecord>(reg, "CellsRecord", "Fuzz.CellsRecord");
    record.Meta(QB::CsvHeaderKeyAttribute("Key")).Field("Key", &CellsRecord::Key);
    Cells::Visit<decltype(record), CellsRecord>(record);
    record.Nested("Origin", &CellsRecord::Origin).Field("Steps", &CellsRecord::Steps);
    QB::AddBlueprintTable<CellsBlueprint>(reg, "CellsBlueprint", "Fuzz.CellsBlueprint",
                                          QB::BlueprintReaderAttribute("Cells"));

    QB::AddBlueprintClass<NumberedRecord>(reg, "NumberedRecord", "Fuzz.NumberedRecord")
        .Meta(QB::CsvHeaderKeyAttribute("Number"))
        .Field("Number", &NumberedRecord::Number)
        .Field("Taste", &NumberedRecord::Taste)
        .Field("StepsById", &NumberedRecord::StepsById);
    QB::AddBlueprintTable<NumberedBlueprint>(reg, "NumberedBlueprint", "Fuzz.NumberedBlueprint",
                                             QB::BlueprintReaderAttribute("Numbered"));

    // A column table has no separate record type: its values are members of the table class
    // itself, so the fields are added to the table's own builder.
    auto column = QB::AddBlueprintTable<CellsColumnBlueprint>(
        reg, "CellsColumnBlueprint", "Fuzz.CellsColumnBlueprint",
        QB::BlueprintReaderAttribute("CellsColumn"));
    Cells::Visit<decltype(column), CellsColumnBlueprint>(column);
    column.Field("Fixed", &CellsColumnBlueprint::Fixed)
        .Field("Unique", &CellsColumnBlueprint::Unique);
}

}  // namespace FuzzTables
