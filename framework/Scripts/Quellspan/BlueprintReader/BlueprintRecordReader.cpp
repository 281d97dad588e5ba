/*
 * Turns CSV rows into registered record objects and record objects back into rows. A layout,
 * cached per pair of table type and record class, sorts the members into plain cells, nested
 * records and sub-tables; each reader adds its own converters, nested readers and memory of the
 * latest record. Unless the class has a custom converter, a filled key cell starts a record and an
 * empty one continues the latest, so rows must arrive in file order. Writing walks the same three
 * groups in one fixed order, which keeps header and data columns aligned.
 */
#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintRecordReader.h"

#include <map>
#include <mutex>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintAttributes.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/ICustomTypeConverter.h"
#include "platform/core/RegistryGeneration.h"

namespace Quellspan::BlueprintReader {

using Converter::CsvHelper;
using Converter::CsvRow;
using Converter::MemberInfo;
using Converter::TypeConversion::TypeShape;

namespace detail {

// Not changed once built, so readers share it without a lock and keep it alive after the cache is
// cleared. The order of fieldAndProperties and nested matters: converters_ and nestedReaders_ are
// matched to them by index.
struct RecordLayout {
    std::string blueprintName;
    const Platform::ClassInfo* recordType = nullptr;
    std::vector<MemberInfo> fieldAndProperties;
    std::vector<MemberInfo> blueprintCollectionMemberInfos;
    std::vector<std::pair<MemberInfo, const Platform::ClassInfo*>> nested;
    std::string RequireKey;
    std::shared_ptr<Converter::ICustomTypeConverter> customTypeConverter;
};

namespace {
std::mutex layoutMutex;
// The table type is part of the key because the key column may come from the table class, so one
// record class can need different layouts.
std::map<std::pair<std::type_index, const Platform::ClassInfo*>,
         std::shared_ptr<const RecordLayout>>
    layouts;
// The registry generation the layouts were built in (see Platform::RegistryGeneration).
std::uint64_t layoutsGeneration = 0;

// With layoutMutex held.
void DropLayoutsOfClearedRegistry(std::uint64_t generation) {
    // Cached layouts hold raw ClassInfo pointers, which must not outlive the registry contents
    // they were taken from.
    if (generation == layoutsGeneration) return;
    layouts.clear();
    layoutsGeneration = generation;
}

// The key column is taken from the record class first, then from the table class, then from the
// first plain member. With members Id and Name and no attribute on either class, RequireKey
// becomes "Id".
std::shared_ptr<const RecordLayout> BuildLayout(std::type_index blueprintType,
                                                const Platform::ClassInfo& recordType) {
    auto layout = std::make_shared<RecordLayout>();
    layout->blueprintName = CsvHelper::TypeName(blueprintType);
    layout->recordType = &recordType;
    const Platform::Registry& registry = recordType.Owner();
    if (auto* key = recordType.GetMeta<CsvHeaderKeyAttribute>(true)) {
        layout->RequireKey = key->HeaderKey;
    } else if (const Platform::ClassInfo* holder = registry.Find(blueprintType)) {
        if (auto* held = holder->GetMeta<CsvHeaderKeyAttribute>(true)) {
            layout->RequireKey = held->HeaderKey;
        }
    }
    for (const MemberInfo& member : *CsvHelper::GetAllFieldAndProperties(recordType)) {
        // Tested before the nested mark, so a collection is a sub-table even when marked. A marked
        // member whose type is not registered ends up as a plain cell.
        if (member.MemberType->shape == TypeShape::Collection) {
            layout->blueprintCollectionMemberInfos.push_back(member);
        } else if (member.IsDefined<NestedBlueprintAttribute>() &&
                   registry.Find(member.MemberType->type) != nullptr) {
            layout->nested.emplace_back(member, registry.Find(member.MemberType->type));
        } else {
            layout->fieldAndProperties.push_back(member);
            if (layout->RequireKey.empty()) layout->RequireKey = member.MemberName;
        }
    }
    // Looked up without base classes, unlike the key attribute: a derived record does not inherit
    // a custom converter.
    if (auto* custom = recordType.GetMeta<Converter::CustomTypeConverterAttribute>(false)) {
        layout->customTypeConverter = custom->TypeConverter;
    }
    return layout;
}
}  // namespace

std::shared_ptr<const RecordLayout> LayoutFor(std::type_index blueprintType,
                                              const Platform::ClassInfo& recordType) {
    auto key = std::make_pair(blueprintType, &recordType);
    const std::uint64_t generation = Platform::RegistryGeneration();
    {
        std::lock_guard lock(layoutMutex);
        DropLayoutsOfClearedRegistry(generation);
        if (auto it = layouts.find(key); it != layouts.end()) return it->second;
    }
    // Built outside the lock, so two threads may build the same layout; emplace keeps the first
    // and both get that one.
    auto built = BuildLayout(blueprintType, recordType);
    std::lock_guard lock(layoutMutex);
    // Built for a registry cleared meanwhile: not kept.
    if (generation != layoutsGeneration) return built;
    return layouts.emplace(key, std::move(built)).first->second;
}

void ResetLayouts() {
    std::lock_guard lock(layoutMutex);
    layouts.clear();
}

}  // namespace detail

BlueprintRecordReader::BlueprintRecordReader(std::type_index blueprintType,
                                             const Platform::ClassInfo& recordType)
    : layout_(detail::LayoutFor(blueprintType, recordType)) {
    // Taken from the cache for each reader, not kept with the layout: a converter added or
    // removed since the last read of this table class is used by the next one.
    for (const MemberInfo& member : layout_->fieldAndProperties) {
        converters_.push_back(CsvHelper::GetTypeConverter(*member.MemberType));
    }
    for (const auto& [member, info] : layout_->nested) {
        nestedReaders_.push_back(
            std::make_unique<BlueprintRecordReader>(member.MemberType->type, *info));
    }
}

BlueprintRecordReader::~BlueprintRecordReader() = default;

const std::string& BlueprintRecordReader::RequireKey() const {
    return layout_->RequireKey;
}
const Platform::ClassInfo& BlueprintRecordReader::RecordType() const {
    return *layout_->recordType;
}
std::size_t BlueprintRecordReader::PlainMemberCount() const {
    return layout_->fieldAndProperties.size();
}

// With key column Id, the row "1,a" creates record 1 and passes the row to its sub-tables; a
// following ",b" creates nothing, returns an empty object and still adds its row to record 1. A
// non-null target is filled in place instead of creating an object.
Platform::SharedObject BlueprintRecordReader::GetRecord(const CsvRow& row, void* target) {
    const detail::RecordLayout& layout = *layout_;
    // Leaves before the key check, so such a class gets no continuation rows or sub-table handling
    // here.
    if (layout.customTypeConverter) return layout.customTypeConverter->ConvertFromCsv(row);

    Platform::SharedObject record;
    std::string key = CsvHelper::GetField(row, layout.RequireKey);
    if (!key.empty()) {
        if (target != nullptr) {
            record.info = layout.recordType;
            // Not owned: the nested member lives inside its parent record.
            record.ptr = std::shared_ptr<void>(std::shared_ptr<void>(), target);
        } else {
            record = layout.recordType->Create();
        }
        Platform::ObjectRef ref = record.Ref();
        for (std::size_t i = 0; i < layout.fieldAndProperties.size(); ++i) {
            const MemberInfo& member = layout.fieldAndProperties[i];
            try {
                int index = row.IndexOf(member.MemberName);
                member.SetValue(ref,
                                converters_[i]->ConvertFromString(
                                    row.Cell(static_cast<std::size_t>(index)), *member.MemberType));
            } catch (const std::exception& e) {
                // Rethrown with table and column name, keeping the error kind. Any OutOfRange
                // error from this cell is reported as FieldDontExistInBlueprint; exceptions
                // without a kind become FormatError.
                std::string message =
                    layout.blueprintName + " - " + member.MemberName + "- " + e.what();
                auto* error = dynamic_cast<const Platform::Error*>(&e);
                if (error != nullptr && error->Kind() == Platform::ErrorKind::OutOfRange) {
                    throw FieldDontExistInBlueprint(message);
                }
                if (error != nullptr) Platform::ThrowError(error->Kind(), message);
                throw Platform::FormatError(message);
            }
        }
        if (!layout.blueprintCollectionMemberInfos.empty()) {
            // These pointers lead into the record being filled, so they are replaced for each new
            // one, and latest_ holds on to that record while later rows use them.
            listBlueprintCollections.clear();
            for (const MemberInfo& member : layout.blueprintCollectionMemberInfos) {
                void* address = member.Address(ref);
                member.MemberType->resetCollection(address);
                listBlueprintCollections.push_back(member.MemberType->asCollection(address));
            }
            latest_ = record;
            hasLatest_ = true;
        }
        for (std::size_t i = 0; i < layout.nested.size(); ++i) {
            const MemberInfo& member = layout.nested[i].first;
            void* address = member.Address(ref);
            if (!nestedReaders_[i]->GetRecord(row, address)) member.SetValue(ref, {});
        }
    }
    // Also runs for the row that started the record, since that row carries the first sub-table
    // entry. Rows before the first key are dropped.
    if (hasLatest_) {
        for (IBlueprintCollection* collection : listBlueprintCollections) collection->Add(row);
    }
    return record;
}

RawData BlueprintRecordReader::ToRawData(Platform::ObjectRef record, bool containHeader) const {
    RawData rows;
    if (containHeader) rows.push_back(HeaderRow());
    RawData data = DataRows(record);
    rows.insert(rows.end(), data.begin(), data.end());
    return rows;
}

namespace {
// Header of the records of a sub-table member's type.
std::vector<std::string> SubTableHeader(const MemberInfo& member) {
    // An empty result means the sub-table takes up no columns when written.
    const Platform::Registry& registry = Platform::Registry::Instance();
    if (!member.MemberType->collectionRecord) return {};
    const Platform::ClassInfo* record = registry.Find(*member.MemberType->collectionRecord);
    if (record == nullptr) return {};
    return BlueprintRecordReader(member.MemberType->type, *record).HeaderRow();
}
}  // namespace

// Columns follow the groups, not registration order: plain A, sub-table S with K and V, then plain
// B gives A, B, K, V.
std::vector<std::string> BlueprintRecordReader::HeaderRow() const {
    const detail::RecordLayout& layout = *layout_;
    std::vector<std::string> header;
    for (const MemberInfo& member : layout.fieldAndProperties) header.push_back(member.MemberName);
    for (const auto& nested : nestedReaders_) {
        auto part = nested->HeaderRow();
        header.insert(header.end(), part.begin(), part.end());
    }
    for (const MemberInfo& member : layout.blueprintCollectionMemberInfos) {
        auto part = SubTableHeader(member);
        header.insert(header.end(), part.begin(), part.end());
    }
    return header;
}

// Two plain columns and a sub-table of three one-row records with two columns give three rows of
// width four. The first two cells of rows two and three stay empty, which makes them continuation
// rows when read back.
RawData BlueprintRecordReader::DataRows(Platform::ObjectRef record) const {
    const detail::RecordLayout& layout = *layout_;
    const std::size_t width = HeaderRow().size();
    RawData rows(1, std::vector<std::string>(width));
    std::size_t column = 0;
    for (std::size_t i = 0; i < layout.fieldAndProperties.size(); ++i, ++column) {
        const MemberInfo& member = layout.fieldAndProperties[i];
        rows[0][column] =
            converters_[i]->ConvertToString(member.GetValue(record), *member.MemberType);
    }
    // Overlays a block from the record's first row downwards, adding full-width rows as needed.
    // The partWidth limit keeps a long row out of the next block's columns.
    auto place = [&](const RawData& part, std::size_t at, std::size_t partWidth) {
        for (std::size_t r = 0; r < part.size(); ++r) {
            if (r >= rows.size()) rows.emplace_back(width);
            for (std::size_t c = 0; c < part[r].size() && c < partWidth; ++c) {
                rows[r][at + c] = part[r][c];
            }
        }
    };
    for (std::size_t i = 0; i < layout.nested.size(); ++i) {
        const MemberInfo& member = layout.nested[i].first;
        std::size_t partWidth = nestedReaders_[i]->HeaderRow().size();
        Platform::ObjectRef nested{layout.nested[i].second, member.Address(record)};
        place(nestedReaders_[i]->DataRows(nested), column, partWidth);
        column += partWidth;
    }
    for (const MemberInfo& member : layout.blueprintCollectionMemberInfos) {
        std::size_t partWidth = SubTableHeader(member).size();
        // Asked for without a header, because HeaderRow already includes the sub-table's column
        // names.
        IBlueprintCollection* collection = member.MemberType->asCollection(member.Address(record));
        place(collection->ToRawData(false), column, partWidth);
        column += partWidth;
    }
    return rows;
}

}  // namespace Quellspan::BlueprintReader
