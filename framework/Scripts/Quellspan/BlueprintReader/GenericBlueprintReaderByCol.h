#pragma once
// GenericBlueprintReaderByCol: a table that is itself the one record. The CSV file's first
// row is a header; every other row is (member name, value): cell 0 names a registered member of
// the table's run-time class (exact case), cell 1 is converted for the member's type and set.
// Names that match no member are skipped silently; a conversion failure stops the reading with
// that error as it is. Register the class with AddBlueprintTable and its members with Field.
#include <string_view>

#include "framework/Scripts/Quellspan/BlueprintReader/IGenericBlueprintReader.h"

namespace Quellspan::BlueprintReader {

class GenericBlueprintReaderByCol : public IGenericBlueprintReader {
public:
    void Deserialize(std::string_view rawCsv) override;
};

}  // namespace Quellspan::BlueprintReader
