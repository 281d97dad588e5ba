#pragma once
// IGenericBlueprintReader: a configuration table, filled from the whole text of one CSV file.
// Every concrete class registered with this interface is a table that the loading flow finds,
// has the container create, and reads. DeserializeFromCsv is the task form; Deserialize does the
// same work on the calling thread (the loading flow calls it on a worker). Both empty the table
// first and throw (or fault) on the first bad row, keeping the rows read before it.
#include <string>
#include <string_view>

#include "platform/async/Task.h"

namespace Quellspan::BlueprintReader {

class IGenericBlueprintReader {
public:
    virtual ~IGenericBlueprintReader() = default;
    virtual Platform::Task<> DeserializeFromCsv(std::string rawCsv) {
        Deserialize(rawCsv);
        co_return;
    }
    virtual void Deserialize(std::string_view rawCsv) = 0;
};

}  // namespace Quellspan::BlueprintReader
