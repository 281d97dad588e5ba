#pragma once
// Sub-tables a record carries inside itself, filled by continuation rows:
// - BlueprintByRow<TRecord>: an ordered list of records; Add appends the row's record.
// - BlueprintByRow<TKey, TRecord>: records by key (insertion order = row order); Add stores the
//   row's record under its key cell converted to TKey; a key given twice is a
//   DuplicateKeyError. Keys compare with TKey's ordinary equality (text: exact case).
// ToRawData writes the header (when asked) and then every record's rows; a record's columns
// always sit at the same offsets, padded with empty cells, so the text reads back the same.
// Records are held as shared_ptr so they keep their address while rows fill their own
// sub-tables. Each object owns its record reader, made on first use for (its run-time class,
// TRecord); copies share the records and get a reader of their own.
#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintRecordReader.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"
#include "platform/core/Errors.h"
#include "platform/core/OrderedMap.h"

namespace Quellspan::BlueprintReader {

namespace detail {
// A reader slot that copies as empty: the reader's state belongs to the object that made it.
template <class TRecord>
struct ReaderSlot {
    ReaderSlot() = default;
    ReaderSlot(const ReaderSlot&) {}
    ReaderSlot& operator=(const ReaderSlot&) {
        reader.reset();
        return *this;
    }
    ReaderSlot(ReaderSlot&&) noexcept = default;
    ReaderSlot& operator=(ReaderSlot&&) noexcept = default;
    std::unique_ptr<TypedBlueprintRecordReader<TRecord>> reader;
};
}  // namespace detail

template <class... Args>
class BlueprintByRow;

template <class TRecord>
class BlueprintByRow<TRecord> : public std::vector<std::shared_ptr<TRecord>>,
                                public IBlueprintCollection {
public:
    using RecordType = TRecord;
    void Add(const Converter::CsvRow& row) override {
        auto [found, record] = blueprintRecordReader().GetTypedRecord(row);
        if (found) this->push_back(std::move(record));
    }
    RawData ToRawData(bool containHeader) override {
        auto& reader = blueprintRecordReader();
        RawData rows;
        if (containHeader) rows.push_back(reader.HeaderRow());
        for (const auto& record : *this) {
            auto part = reader.DataRows(Platform::Registry::Instance().Ref(record.get()));
            rows.insert(rows.end(), part.begin(), part.end());
        }
        return rows;
    }
    // Also forgets the reader's latest record: later continuation rows must not reach it.
    void CleanUp() override {
        this->clear();
        slot_.reader.reset();
    }

protected:
    TypedBlueprintRecordReader<TRecord>& blueprintRecordReader() {
        if (!slot_.reader) {
            slot_.reader = std::make_unique<TypedBlueprintRecordReader<TRecord>>(typeid(*this));
        }
        return *slot_.reader;
    }

private:
    detail::ReaderSlot<TRecord> slot_;
};

template <class TKey, class TRecord>
class BlueprintByRow<TKey, TRecord> : public Platform::OrderedMap<TKey, std::shared_ptr<TRecord>>,
                                      public IBlueprintCollection {
public:
    using RecordType = TRecord;
    using Map = Platform::OrderedMap<TKey, std::shared_ptr<TRecord>>;

    void Add(const Converter::CsvRow& row) override {
        auto& reader = blueprintRecordReader();
        auto [found, record] = reader.GetTypedRecord(row);
        if (!found) return;
        TKey key = Converter::CsvHelper::GetField<TKey>(row, reader.RequireKey());
        if (this->find(key) != this->end()) {
            throw Platform::DuplicateKeyError(
                "An item with the same key has already been added. Key: " + KeyText(key));
        }
        this->emplace(std::move(key), std::move(record));
    }
    RawData ToRawData(bool containHeader) override {
        auto& reader = blueprintRecordReader();
        RawData rows;
        if (containHeader) rows.push_back(reader.HeaderRow());
        for (const auto& [key, record] : static_cast<const Map&>(*this)) {
            auto part = reader.DataRows(Platform::Registry::Instance().Ref(record.get()));
            rows.insert(rows.end(), part.begin(), part.end());
        }
        return rows;
    }
    // Also forgets the reader's latest record: later continuation rows must not reach it.
    void CleanUp() override {
        this->clear();
        slot_.reader.reset();
    }

    // The record under key, or nullptr (the look-up without failure).
    std::shared_ptr<TRecord> Find(const TKey& key) const {
        auto it = Map::find(key);
        return it == Map::end() ? nullptr : it->second;
    }

    static std::string KeyText(const TKey& key) {
        return Converter::CsvHelper::GetTypeConverter(Converter::TypeConversion::TypeOf<TKey>())
            ->ConvertToString(key, Converter::TypeConversion::TypeOf<TKey>());
    }

protected:
    TypedBlueprintRecordReader<TRecord>& blueprintRecordReader() {
        if (!slot_.reader) {
            slot_.reader = std::make_unique<TypedBlueprintRecordReader<TRecord>>(typeid(*this));
        }
        return *slot_.reader;
    }

private:
    detail::ReaderSlot<TRecord> slot_;
};

}  // namespace Quellspan::BlueprintReader
