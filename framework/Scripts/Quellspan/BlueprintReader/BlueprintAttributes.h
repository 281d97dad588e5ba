#pragma once
// Declaration records of the configuration tables, attached as class-registry metadata
// (ClassBuilder::Meta on classes, FieldMeta on members):
// - BlueprintReaderAttribute on a table class: the CSV file name without extension, whether
//   the table always comes from the resources folder, and the side it serves (Server tables
//   are never read).
// - CsvHeaderKeyAttribute on a record class (found on base classes too) or on the table /
//   sub-table class: the key column. Without one the first plain member names it.
// - NestedBlueprintAttribute on a member: a record of its own type read from the same row.
// FieldDontExistInBlueprint is thrown when a record member has no column of its name.
#include <string>

#include "platform/core/Errors.h"

namespace Quellspan::BlueprintReader {

enum class BlueprintScope { Client = 0, Server = 1, Both = 2, CLI = 3 };

struct BlueprintReaderAttribute {
    BlueprintReaderAttribute(std::string dataPath, bool isLoadFromResource = false,
                             BlueprintScope scope = BlueprintScope::Both)
        : DataPath(std::move(dataPath)),
          IsLoadFromResource(isLoadFromResource),
          BlueprintScope(scope) {}
    std::string DataPath;
    bool IsLoadFromResource;
    Quellspan::BlueprintReader::BlueprintScope BlueprintScope;
};

struct CsvHeaderKeyAttribute {
    explicit CsvHeaderKeyAttribute(std::string headerKey) : HeaderKey(std::move(headerKey)) {}
    std::string HeaderKey;
};

struct NestedBlueprintAttribute {};

class FieldDontExistInBlueprint : public Platform::Error {
public:
    explicit FieldDontExistInBlueprint(const std::string& message)
        : Platform::Error(Platform::ErrorKind::OutOfRange, message) {}
};

}  // namespace Quellspan::BlueprintReader
