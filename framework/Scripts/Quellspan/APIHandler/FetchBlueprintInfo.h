#pragma once
// FetchBlueprintInfo: asks the table version service which table set is current.
//
// GetBlueprintInfo(fetchUri) sends one GET (http or https only) and reads the answer
//   { "data": { "blueprint": { "Version": ..., "Hash": ..., "Url": ... } } }
// with member names matched in any letter case (other members ignored; a non-text value reads
// as empty text). The JSON null, or a "data" object without a "blueprint" object, yields
// nullptr: the caller treats that as a defined failure. Anything else that goes wrong (no
// network, an error status, a body that is not JSON, no "data" object, a refused address) is
// written to the engine console at exception level and yields the stored record instead
// (Load<BlueprintInfoData>() of the user-data store; an empty record on a first start).
// Main thread; the request runs on a network worker and the task resumes on the main thread.
#include <memory>
#include <string>

#include "framework/Scripts/Quellspan/APIHandler/BlueprintInfoData.h"
#include "framework/Scripts/Utilities/UserData/IHandleUserDataServices.h"
#include "platform/async/Task.h"
#include "platform/core/Json.h"
#include "platform/di/Inject.h"

namespace Quellspan::APIHandler {

class FetchBlueprintInfo {
public:
    using Inject = Platform::Deps<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>;

    explicit FetchBlueprintInfo(
        std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices> userData);

    Platform::Task<std::shared_ptr<BlueprintInfoData>> GetBlueprintInfo(std::string fetchUri);

    // The answer's table-set record; nullptr for the JSON null or a "data" without "blueprint".
    // FormatError when there is no "data" object.
    static std::shared_ptr<BlueprintInfoData> ParseAnswer(const Platform::Json& answer);

private:
    std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices>
        handleUserDataServices;
};

}  // namespace Quellspan::APIHandler
