#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintReaderManager.h"

#include <algorithm>
#include <cctype>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintAttributes.h"
#include "platform/async/TaskCombinators.h"
#include "platform/async/WorkerPool.h"
#include "platform/content/Resources.h"
#include "platform/core/Console.h"
#include "platform/net/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Md5.h"
#include "platform/net/ZipArchive.h"

namespace Quellspan::BlueprintControlFlow {

using APIHandler::BlueprintInfoData;
using BlueprintReader::BlueprintReaderAttribute;
using BlueprintReader::BlueprintScope;
using BlueprintReader::IGenericBlueprintReader;
using Tovarin::Scripts::Utilities::LogService::LogLevel;

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
const Platform::Json* FindIgnoreCase(const Platform::Json& object, const std::string& name) {
    if (!object.is_object()) return nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (Lower(it.key()) == Lower(name)) return &it.value();
    }
    return nullptr;
}
}  // namespace

BlueprintReaderManager::BlueprintReaderManager(
    Platform::SignalBus& signalBus, Tovarin::Scripts::Utilities::LogService::ILogService& logService,
    Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices& userData,
    std::shared_ptr<BlueprintConfig> blueprintConfig, TableResolver resolver)
    : signalBus(signalBus), logService(logService), handleUserDataServices(userData),
      blueprintConfig(std::move(blueprintConfig)), resolver_(std::move(resolver)) {}

Platform::Task<> BlueprintReaderManager::LoadBlueprint() {
    logService.Log("[BlueprintReader] Start loading", LogLevel::LOG);
    std::map<std::string, std::string> raw;
    if (blueprintConfig->IsResourceMode()) {
        Signals::LoadBlueprintDataProgressSignal done;
        done.percent = 1;
        signalBus.Fire(done);
    } else {
        auto info = co_await GetBlueprintInfo(blueprintConfig->FetchBlueprintUri());
        if (!info) {
            throw Platform::InvalidOperationError(
                "[BlueprintReader] The version answer holds no blueprint record");
        }
        if (!co_await IsCachedBlueprintUpToDate(info->Url, info->Hash)) {
            co_await DownloadBlueprint(info->Url, info->Hash);
        }
        if (Platform::Files::Exists(blueprintConfig->BlueprintZipFilepath())) {
            co_await handleUserDataServices.Save<BlueprintInfoData>(info, true);
            raw = co_await Platform::RunOnWorker([this] { return UnzipBlueprint(); });
        }
    }
    try {
        co_await ReadAllBlueprint(std::move(raw));
    } catch (const std::exception& e) {
        logService.Exception(e);
    }
    logService.Log("[BlueprintReader] All blueprint are loaded", LogLevel::LOG);
    signalBus.Fire(Signals::LoadBlueprintDataSucceedSignal{});
}

Platform::Task<std::shared_ptr<BlueprintInfoData>> BlueprintReaderManager::GetBlueprintInfo(
    std::string uri) {
    std::optional<Platform::Json> answer;
    try {
        Platform::HttpClient client;
        Platform::HttpResult result = co_await client.GetAsync(Platform::HttpRequest(uri));
        result.ThrowIfFailed();
        answer = Platform::ParseJson(result.Text(), "blueprint info");
        if (!answer->is_null() && FindIgnoreCase(*answer, "data") == nullptr) {
            throw Platform::FormatError("The blueprint info answer has no data object");
        }
    } catch (const std::exception& e) {
        Platform::Console::Exception(e.what());
        answer.reset();
    }
    if (!answer) co_return co_await handleUserDataServices.Load<BlueprintInfoData>();
    if (answer->is_null()) co_return nullptr;
    const Platform::Json* blueprint = FindIgnoreCase(*FindIgnoreCase(*answer, "data"), "blueprint");
    if (blueprint == nullptr || !blueprint->is_object()) co_return nullptr;
    auto info = std::make_shared<BlueprintInfoData>();
    auto text = [&](const char* name) {
        const Platform::Json* v = FindIgnoreCase(*blueprint, name);
        return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
    };
    info->Version = text("Version");
    info->Hash = text("Hash");
    info->Url = text("Url");
    co_return info;
}

Platform::Task<bool> BlueprintReaderManager::IsCachedBlueprintUpToDate(std::string url,
                                                                       std::string hash) {
    auto stored = co_await handleUserDataServices.Load<BlueprintInfoData>();
    std::string path = blueprintConfig->BlueprintZipFilepath();
    std::string md5 = Platform::Files::Exists(path) ? Platform::Md5::FileHexUpper(path) : "";
    co_return stored && stored->Url == url && md5 == hash;
}

Platform::Task<> BlueprintReaderManager::DownloadBlueprint(std::string url, std::string hash) {
    Signals::LoadBlueprintDataProgressSignal progress;
    progress.percent = 0;
    signalBus.Fire(progress);
    std::string target = blueprintConfig->BlueprintZipFilepath();
    // Downloaded beside the zip and moved over it only once complete and verified.
    std::filesystem::path temporary = Platform::Files::TemporarySibling(target);
    Platform::HttpClient client;
    Platform::HttpResult result;
    try {
        result = co_await client.DownloadAsync(
            Platform::HttpRequest(url), temporary, [this, &progress](int64_t received, int64_t total) {
                if (total <= 0) return;
                progress.percent = std::clamp(static_cast<float>(received) / total, 0.0f, 1.0f);
                signalBus.Fire(progress);
            });
        result.ThrowIfFailed();
        std::string md5 = Platform::Md5::FileHexUpper(temporary);
        if (Lower(md5) != Lower(hash)) {
            throw Platform::IoError("[BlueprintReader] The downloaded blueprint's MD5 " + md5 +
                                    " does not match " + hash);
        }
        std::filesystem::rename(temporary, target);
    } catch (const std::exception& e) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        logService.Exception(e);
        throw;
    }
}

std::map<std::string, std::string> BlueprintReaderManager::UnzipBlueprint() const {
    std::map<std::string, std::string> out;
    std::string path = blueprintConfig->BlueprintZipFilepath();
    if (!Platform::Files::Exists(path)) return out;
    auto zip = Platform::ZipArchive::Open(path);
    std::string ending = Lower(blueprintConfig->BlueprintFileType());
    for (const auto& entry : zip.Entries()) {
        if (entry.IsDirectory) continue;
        std::string full = Lower(entry.FullName);
        if (full.size() < ending.size() || full.compare(full.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        if (out.count(entry.Name) != 0) {
            throw Platform::DuplicateKeyError("An item with the same key has already been added. Key: " +
                                              entry.Name);
        }
        out.emplace(entry.Name, zip.ReadText(entry));
    }
    return out;
}

Platform::Task<> BlueprintReaderManager::ReadAllBlueprint(std::map<std::string, std::string> raw) {
    const std::string zipPath = blueprintConfig->BlueprintZipFilepath();
    if (!Platform::Files::Exists(zipPath)) {
        logService.Warning("[BlueprintReader] " + zipPath +
                           " is not exists!!!, Continue load from resource");
    }
    const Platform::Registry& registry = Platform::Registry::Instance();
    auto classes = registry.ConcreteDerived<IGenericBlueprintReader>();
    {
        std::lock_guard lock(progressMutex_);
        readBlueprintProgressSignal.MaxBlueprint = static_cast<int>(classes.size());
        readBlueprintProgressSignal.CurrentProgress = 0;
        signalBus.Fire(readBlueprintProgressSignal);
    }
    std::vector<Platform::Task<>> tasks;
    for (const Platform::ClassInfo* info : classes) {
        auto table = resolver_(*info);
        if (!table) {
            logService.Log("Can not resolve blueprint " + info->ShortName(), LogLevel::LOG);
            continue;
        }
        const auto* attribute = info->GetMeta<BlueprintReaderAttribute>();
        if (attribute == nullptr) {
            logService.Warning("[BlueprintReader] Class " + info->FullName() +
                               " does not have BlueprintReaderAttribute yet");
            continue;
        }
        if (attribute->BlueprintScope == BlueprintScope::Server) continue;
        // The text is chosen on the main thread (resources are main-thread content).
        auto fromResources = [&]() -> std::string {
            auto text = Platform::Resources::LoadText(blueprintConfig->ResourceBlueprintPath() +
                                                      attribute->DataPath);
            if (!text) {
                logService.Error("Load " + attribute->DataPath + " blueprint error!!!");
                return {};
            }
            return *text;
        };
        std::string text;
        if (blueprintConfig->IsResourceMode() || attribute->IsLoadFromResource) {
            text = fromResources();
        } else if (auto it = raw.find(attribute->DataPath + blueprintConfig->BlueprintFileType());
                   it != raw.end()) {
            text = it->second;
        } else {
            logService.Warning("[BlueprintReader] Blueprint " + attribute->DataPath +
                               " is not exists at the local folder, try to load from resource folder");
            text = fromResources();
        }
        if (text.empty()) {
            logService.Warning("[BlueprintReader] Unable to load " + attribute->DataPath + " from " +
                               (attribute->IsLoadFromResource ? "resource folder" : "local folder") +
                               "!!!");
            continue;
        }
        tasks.push_back(Platform::RunOnWorker([this, table, text = std::move(text)] {
            table->Deserialize(text);
            std::lock_guard lock(progressMutex_);
            ++readBlueprintProgressSignal.CurrentProgress;
            // Fired from the worker: the bus delivers a copy on the main thread, in order.
            signalBus.Fire(readBlueprintProgressSignal);
        }));
    }
    co_await Platform::WhenAll(std::move(tasks));
}

}  // namespace Quellspan::BlueprintControlFlow
