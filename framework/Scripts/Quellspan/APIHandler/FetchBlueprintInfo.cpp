/*
 * Asks the version service for the current table-set record and falls back to the stored record
 * when the request or the parsing throws. A successful answer goes through the static parser,
 * which may itself yield nullptr; that null counts as an answer and reaches the caller instead of
 * being replaced by stored data. The request and the fallback run one after the other in a single
 * coroutine, so the store is read only after a failure.
 */
#include "framework/Scripts/Quellspan/APIHandler/FetchBlueprintInfo.h"

#include <cctype>
#include <optional>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "platform/core/TextCompare.h"
#include "platform/net/HttpClient.h"

namespace Quellspan::APIHandler {

namespace {
// Linear scan that returns the first match, so of two members differing only in letter case the
// one met first wins. The pointer refers into `object` and is valid only while that JSON value
// lives.
const Platform::Json* FindIgnoreCase(const Platform::Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (Platform::EqualsIgnoreCase(it.key(), name)) return &it.value();
    }
    return nullptr;
}
}  // namespace

FetchBlueprintInfo::FetchBlueprintInfo(
    std::shared_ptr<Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices> userData)
    : handleUserDataServices(std::move(userData)) {}

std::shared_ptr<BlueprintInfoData> FetchBlueprintInfo::ParseAnswer(const Platform::Json& answer) {
    if (answer.is_null()) return nullptr;
    const Platform::Json* data = FindIgnoreCase(answer, "data");
    if (data == nullptr || !data->is_object()) {
        throw Platform::FormatError("The blueprint info answer has no data object");
    }
    const Platform::Json* blueprint = FindIgnoreCase(*data, "blueprint");
    if (blueprint == nullptr || !blueprint->is_object()) return nullptr;
    auto text = [&](std::string_view name) {
        const Platform::Json* v = FindIgnoreCase(*blueprint, name);
        return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
    };
    auto info = std::make_shared<BlueprintInfoData>();
    info->Version = text("Version");
    info->Hash = text("Hash");
    info->Url = text("Url");
    return info;
}

Platform::Task<std::shared_ptr<BlueprintInfoData>> FetchBlueprintInfo::GetBlueprintInfo(
    std::string fetchUri) {
    // Set as the last step of the try block, it tells a null answer from a failed request. The
    // fallback load sits after the handler because C++ does not allow co_await inside a catch
    // block.
    bool answered = false;
    std::shared_ptr<BlueprintInfoData> info;
    try {
        Platform::HttpClient client;
        // Named first: g++ 12 may destroy temporaries of a co_await expression twice.
        Platform::Task<Platform::HttpResult> request =
            client.GetAsync(Platform::HttpRequest(fetchUri));
        Platform::HttpResult result = co_await request;
        result.ThrowIfFailed();
        info = ParseAnswer(Platform::ParseJson(result.Text(), "blueprint info"));
        answered = true;
    } catch (const std::exception& e) {
        Platform::Console::Exception(e.what());
    }
    if (answered) co_return info;
    Platform::Task<std::shared_ptr<BlueprintInfoData>> stored =
        handleUserDataServices->Load<BlueprintInfoData>();
    co_return co_await stored;
}

}  // namespace Quellspan::APIHandler
