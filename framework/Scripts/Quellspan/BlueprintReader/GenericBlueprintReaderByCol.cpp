/*
 * Fills one table object by reflection: an index of its class's members by name is built first,
 * then each CSV row is matched against it and its converted value written into the object.
 */
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByCol.h"

#include <unordered_map>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"

namespace Quellspan::BlueprintReader {

void GenericBlueprintReaderByCol::Deserialize(std::string_view rawCsv) {
    const Platform::Registry& registry = Platform::Registry::Instance();
    Platform::ObjectRef self = registry.Ref(static_cast<IGenericBlueprintReader*>(this));
    // The values point into `members`, which therefore has to outlive the reading loop.
    std::unordered_map<std::string, const Converter::MemberInfo*> byName;
    auto members = Converter::CsvHelper::GetAllFieldAndProperties(*self.info);
    for (const auto& member : *members) {
        // A repeated member name throws here, before any row has been read or any member set.
        if (!byName.emplace(member.MemberName, &member).second) {
            throw Platform::DuplicateKeyError(
                "An item with the same key has already been added. Key: " + member.MemberName);
        }
    }
    Converter::CsvReader reader(rawCsv);
    while (reader.Read()) {
        const Converter::CsvRow& row = reader.Row();
        // Rows are applied in file order, so when two rows name the same member the later value
        // stays.
        auto it = byName.find(std::string(row.Cell(0)));
        if (it == byName.end()) continue;
        const Converter::MemberInfo& member = *it->second;
        member.SetValue(self, Converter::CsvHelper::GetField(row, *member.MemberType, 1));
    }
}

}  // namespace Quellspan::BlueprintReader
