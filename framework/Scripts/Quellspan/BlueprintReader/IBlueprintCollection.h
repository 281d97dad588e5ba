#pragma once
// IBlueprintCollection: anything rows are added to (tables and the sub-tables a record holds).
// Add takes the reader positioned on one row; ToRawData writes the content back as rows of
// cell texts; CleanUp removes every entry.
#include <string>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvReader.h"

namespace Quellspan::BlueprintReader {

using RawData = std::vector<std::vector<std::string>>;

class IBlueprintCollection {
public:
    virtual ~IBlueprintCollection() = default;
    virtual void Add(const Converter::CsvRow& row) = 0;
    virtual RawData ToRawData(bool containHeader) = 0;
    virtual void CleanUp() = 0;
};

}  // namespace Quellspan::BlueprintReader
