#pragma once
// BlueprintRecordReader: turns rows into records of one record class for one table or
// sub-table class (`blueprintType`, also the name used in messages).
//
// Set-up: the key column (RequireKey) is the CsvHeaderKeyAttribute of the record class (or a
// base), else of the blueprint class, else the first plain member. Members split into plain
// members (one column each), sub-tables (IBlueprintCollection types) and nested records
// (NestedBlueprintAttribute; a reader of their own over the same row). A record class with a
// CustomTypeConverterAttribute is built whole by that converter.
//
// GetRecord(row): an empty key cell makes the row a continuation row: no record, and the row
// feeds the sub-tables of the latest record this reader produced (dropped before the first).
// A keyed row makes a new record: every plain member is read from its column ("{0} - {1}- {2}"
// errors: blueprint class, member, cause; FieldDontExistInBlueprint for a missing column or any
// out-of-range cause), fresh sub-tables are set, nested records read, and the row is fed to the
// new sub-tables too.
//
// One reader and the sub-tables it creates are used by one thread at a time.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvReader.h"
#include "framework/Scripts/Quellspan/BlueprintReader/IBlueprintCollection.h"
#include "platform/core/RegistryLookup.h"

namespace Quellspan::BlueprintReader {

namespace detail {
struct RecordLayout;
}
namespace Converter::TypeConversion {
class ITypeConverter;
}

class BlueprintRecordReader {
public:
    BlueprintRecordReader(std::type_index blueprintType, const Platform::ClassInfo& recordType);
    ~BlueprintRecordReader();
    BlueprintRecordReader(const BlueprintRecordReader&) = delete;
    BlueprintRecordReader& operator=(const BlueprintRecordReader&) = delete;

    // The record the row starts, or an empty object (a continuation row). With `target`, a
    // record held elsewhere (a nested member) is filled in place instead of a new one made.
    Platform::SharedObject GetRecord(const Converter::CsvRow& row, void* target = nullptr);
    // The record written back: a header row when asked, then its row(s).
    RawData ToRawData(Platform::ObjectRef record, bool containHeader) const;
    // Column names: plain members, nested records' columns, then each sub-table's columns.
    std::vector<std::string> HeaderRow() const;
    // The record's rows, each HeaderRow().size() cells wide: its own values on the first, the
    // sub-tables' records below, each sub-table in its own columns.
    RawData DataRows(Platform::ObjectRef record) const;

    const std::string& RequireKey() const;
    const Platform::ClassInfo& RecordType() const;
    std::size_t PlainMemberCount() const;

private:
    std::shared_ptr<const detail::RecordLayout> layout_;
    // The cache's converters of the plain members when this reader was made.
    std::vector<std::shared_ptr<Converter::TypeConversion::ITypeConverter>> converters_;
    // Sub-tables of the latest record this reader produced.
    std::vector<IBlueprintCollection*> listBlueprintCollections;
    // Keeps the latest record alive while its sub-tables are fed.
    Platform::SharedObject latest_;
    bool hasLatest_ = false;
    std::vector<std::unique_ptr<BlueprintRecordReader>> nestedReaders_;
};

// A reader typed on TRecord: GetRecord gives (found, record).
template <class TRecord>
class TypedBlueprintRecordReader : public BlueprintRecordReader {
public:
    explicit TypedBlueprintRecordReader(std::type_index blueprintType)
        : BlueprintRecordReader(blueprintType, Platform::Registry::Instance().Get<TRecord>()) {}
    std::pair<bool, std::shared_ptr<TRecord>> GetTypedRecord(const Converter::CsvRow& row) {
        Platform::SharedObject record = GetRecord(row);
        if (!record) return {false, nullptr};
        auto typed = Platform::Registry::Instance().Cast<TRecord>(record);
        return {typed != nullptr, typed};
    }
};

}  // namespace Quellspan::BlueprintReader
