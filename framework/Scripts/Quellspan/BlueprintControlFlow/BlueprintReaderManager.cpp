/*
 * Brings the configuration tables into memory in three stages: settle which zip is current, unpack
 * it into a name-to-text map, then deserialize the tables in parallel on workers. LoadBlueprint
 * drives the stages in that order and passes the map on; a table without text in the map is looked
 * up in the resources folder. Workers share the progress signal member, guarded by a mutex, and
 * hand copies of it to the main queue. Errors while obtaining the zip leave through the task,
 * whereas errors while reading tables are logged and the flow still finishes.
 */
#include "framework/Scripts/Quellspan/BlueprintControlFlow/BlueprintReaderManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintAttributes.h"
#include "framework/Scripts/Utilities/Binding/ReflectionUtils.h"
#include "platform/async/Scheduler.h"
#include "platform/async/TaskCombinators.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/WorkerPool.h"
#include "platform/content/Resources.h"
#include "platform/core/Errors.h"
#include "platform/net/Files.h"
#include "platform/net/Md5.h"
#include "platform/net/ZipArchive.h"

namespace Quellspan::BlueprintControlFlow {

using APIHandler::BlueprintInfoData;
using BlueprintReader::BlueprintReaderAttribute;
using BlueprintReader::BlueprintScope;
using BlueprintReader::IGenericBlueprintReader;
using Tovarin::Scripts::Utilities::LogService::ILogService;
using Tovarin::Scripts::Utilities::LogService::LogLevel;
using Tovarin::Scripts::Utilities::UserData::IHandleUserDataServices;

namespace {
// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// A shared_ptr that does not own: for services handed in by reference.
template <class T>
std::shared_ptr<T> Borrow(T& object) {
    // The aliasing constructor with an empty owner gives a pointer that counts no references and
    // deletes nothing, so the object has to outlive every copy.
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}
}  // namespace

BlueprintReaderManager::BlueprintReaderManager(
    std::shared_ptr<Platform::SignalBus> signalBus, std::shared_ptr<ILogService> logService,
    Platform::DiContainer& diContainer, std::shared_ptr<IHandleUserDataServices> userData,
    std::shared_ptr<BlueprintConfig> blueprintConfig,
    std::shared_ptr<APIHandler::FetchBlueprintInfo> fetchBlueprintInfo,
    std::shared_ptr<APIHandler::BlueprintDownloader> blueprintDownloader)
    : signalBus(std::move(signalBus)),
      logService(std::move(logService)),
      handleUserDataServices(std::move(userData)),
      blueprintConfig(std::move(blueprintConfig)),
      fetchBlueprintInfo(std::move(fetchBlueprintInfo)),
      blueprintDownloader(std::move(blueprintDownloader)) {
    // The lambda keeps a plain pointer, so storing or copying the resolver never extends the
    // container's life.
    Platform::DiContainer* container = &diContainer;
    resolver_ =
        [container](const Platform::ClassInfo& info) -> std::shared_ptr<IGenericBlueprintReader> {
        if (!info.Type()) return nullptr;
        std::shared_ptr<void> object =
            container->ResolveErased(Platform::TypeIdOf(*info.Type()), false);
        if (!object) return nullptr;
        // The resolved object is a void pointer to the concrete class. The interface part may lie
        // at another address inside it, so the registry's cast has to adjust the pointer; casting
        // the void pointer directly to the interface could give a wrong address.
        void* table = info.CastTo(object.get(), std::type_index(typeid(IGenericBlueprintReader)));
        if (table == nullptr) return nullptr;
        // Shares ownership with `object` while pointing at its interface part, so the table stays
        // alive as long as a worker holds this pointer.
        return std::shared_ptr<IGenericBlueprintReader>(
            object, static_cast<IGenericBlueprintReader*>(table));
    };
}

// Initialisation follows the declaration order in the class, so the store and log members must
// stay declared before the two helpers built from them. `this->logService` is spelled out because
// the parameter of the same name is a plain reference and hides the shared pointer.
BlueprintReaderManager::BlueprintReaderManager(Platform::SignalBus& signalBus,
                                               ILogService& logService,
                                               IHandleUserDataServices& userData,
                                               std::shared_ptr<BlueprintConfig> blueprintConfig,
                                               TableResolver resolver)
    : signalBus(Borrow(signalBus)),
      logService(Borrow(logService)),
      handleUserDataServices(Borrow(userData)),
      blueprintConfig(std::move(blueprintConfig)),
      fetchBlueprintInfo(std::make_shared<APIHandler::FetchBlueprintInfo>(handleUserDataServices)),
      blueprintDownloader(std::make_shared<APIHandler::BlueprintDownloader>(this->logService)),
      resolver_(std::move(resolver)) {}

Platform::Task<> BlueprintReaderManager::LoadBlueprint() {
    logService->Log("[BlueprintReader] Start loading", LogLevel::LOG);
    // Stays empty in resource mode and when no zip is on disk; ReadAllBlueprint then takes its
    // texts from resources.
    std::map<std::string, std::string> raw;
    if (blueprintConfig->IsResourceMode()) {
        Signals::LoadBlueprintDataProgressSignal done;
        done.percent = 1;
        signalBus->Fire(done);
    } else {
        Platform::Task<std::shared_ptr<BlueprintInfoData>> fetch =
            GetBlueprintInfo(blueprintConfig->FetchBlueprintUri());
        auto info = co_await fetch;
        if (!info) {
            throw Platform::InvalidOperationError(
                "[BlueprintReader] The version answer holds no blueprint record");
        }
        Platform::Task<bool> upToDate = IsCachedBlueprintUpToDate(info->Url, info->Hash);
        if (!co_await upToDate) {
            Platform::Task<> download = DownloadBlueprint(info->Url, info->Hash);
            co_await download;
        }
        // A missing zip is no error at this point: nothing is saved or unpacked, and reading goes
        // on from resources.
        if (Platform::Files::Exists(blueprintConfig->BlueprintZipFilepath())) {
            // Saved only after a needed download has succeeded, because the next start compares
            // its answer with this address. Saving earlier would let a failed download leave a
            // record for a zip that never arrived.
            Platform::Task<> save = handleUserDataServices->Save<BlueprintInfoData>(info, true);
            co_await save;
            // UnzipBlueprint reads the configuration and fills only its own map, so it can run off
            // the main thread while this flow waits for the result.
            Platform::Task<std::map<std::string, std::string>> unzip =
                Platform::RunOnWorker([this] { return UnzipBlueprint(); });
            raw = co_await unzip;
        }
    }
    // Only table reading is guarded. One bad table must not block start-up, while a failure in the
    // stages above has already left the function.
    try {
        Platform::Task<> read = ReadAllBlueprint(std::move(raw));
        co_await read;
    } catch (const std::exception& e) {
        logService->Exception(e);
    }
    logService->Log("[BlueprintReader] All blueprint are loaded", LogLevel::LOG);
    // Also reached after a logged reading failure, so listeners may conclude that loading has
    // ended, not that every table is filled.
    signalBus->Fire(Signals::LoadBlueprintDataSucceedSignal{});
}

Platform::Task<std::shared_ptr<BlueprintInfoData>> BlueprintReaderManager::GetBlueprintInfo(
    std::string uri) {
    return fetchBlueprintInfo->GetBlueprintInfo(std::move(uri));
}

// Both conditions are needed: the address ties the cache to the announced table set, and the
// digest shows that the file still has the announced content. The digest comes from the zip
// itself, not from the Hash kept in the stored record, so a file changed on disk counts as
// outdated.
Platform::Task<bool> BlueprintReaderManager::IsCachedBlueprintUpToDate(std::string url,
                                                                       std::string hash) {
    Platform::Task<std::shared_ptr<BlueprintInfoData>> load =
        handleUserDataServices->Load<BlueprintInfoData>();
    auto stored = co_await load;
    std::string path = blueprintConfig->BlueprintZipFilepath();
    std::string md5 = Platform::Files::Exists(path) ? Platform::Md5::FileHexUpper(path) : "";
    co_return stored && stored->Url == url&& md5 == hash;
}

Platform::Task<> BlueprintReaderManager::DownloadBlueprint(std::string url, std::string hash) {
    // Lives in the coroutine frame and is captured by reference in the report callback below,
    // which works because the download is awaited before this function ends.
    Signals::LoadBlueprintDataProgressSignal progress;
    progress.percent = 0;
    signalBus->Fire(progress);
    std::string target = blueprintConfig->BlueprintZipFilepath();
    // Downloaded beside the zip and moved over it only once complete and verified.
    std::filesystem::path temporary = Platform::Files::TemporarySibling(target);
    // Uses the overload that reports through an error code, so a failing clean-up cannot replace
    // the exception being handled.
    auto removeTemporary = [&] {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    };
    try {
        // Named first: g++ 12 may destroy temporaries of a co_await expression twice.
        APIHandler::BlueprintDownloader::Progress report = [this, &progress](int64_t received,
                                                                             int64_t total) {
            // Also keeps the division below from running with a zero total.
            if (total <= 0) return;
            // For example, 512 of 2048 bytes gives 0.25, and a count of 2100 against an announced
            // 2048 is held at 1.
            progress.percent =
                std::clamp(static_cast<float>(received) / static_cast<float>(total), 0.0f, 1.0f);
            signalBus->Fire(progress);
        };
        Platform::Task<> download =
            blueprintDownloader->DownloadBlueprintAsync(url, temporary.string(), std::move(report));
        co_await download;
        std::string md5 = Platform::Md5::FileHexUpper(temporary);
        if (Lower(md5) != Lower(hash)) {
            throw Platform::IoError("[BlueprintReader] The downloaded blueprint's MD5 " + md5 +
                                    " does not match the announced hash " + hash);
        }
        // Source and target share a folder, so the move needs no copy between file systems. It
        // must follow the digest check, since it replaces the previous zip.
        std::filesystem::rename(temporary, target);
        Platform::Files::SyncFolder(std::filesystem::path(target).parent_path());
    } catch (const std::filesystem::filesystem_error& e) {
        removeTemporary();
        // This handler has to precede the std::exception one, which would otherwise catch
        // filesystem errors too. It turns them into IoError, the same type a digest mismatch
        // throws, so callers meet one type for both.
        Platform::IoError error(std::string("[BlueprintReader] ") + e.what());
        logService->Exception(error);
        throw error;
    } catch (const std::exception& e) {
        removeTemporary();
        logService->Exception(e);
        // A bare throw keeps the exception's original type, where `throw e` would cut it down to
        // std::exception.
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
        // The length test comes first because the unsigned subtraction would wrap for a name
        // shorter than the ending, such as "a.b" against ".csv". Both sides are lower-cased, so
        // "Data/Items.CSV" passes.
        if (full.size() < ending.size() ||
            full.compare(full.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        // Keys are file names without folders, so "a/Items.csv" and "b/Items.csv" collide.
        // Throwing here stops one table's text from silently standing in for another's.
        if (out.count(entry.Name) != 0) {
            throw Platform::DuplicateKeyError(
                "An item with the same key has already been added. Key: " + entry.Name);
        }
        out.emplace(entry.Name, zip.ReadText(entry));
    }
    return out;
}

// Turns any failure into a logged error and an empty text, which ReadAllBlueprint treats as a
// table to skip, so one missing asset does not stop the rest.
std::string BlueprintReaderManager::LoadFromResources(const std::string& dataPath) {
    try {
        // No file type is appended here, unlike the zip lookup: with the default settings a
        // DataPath of "Items" is sought as "BlueprintData/Items" in resources and as "Items.csv"
        // in the zip.
        auto text =
            Platform::Resources::LoadText(blueprintConfig->ResourceBlueprintPath() + dataPath);
        if (!text) {
            throw Platform::KeyNotFoundError("No text asset " +
                                             blueprintConfig->ResourceBlueprintPath() + dataPath +
                                             " in the resources folder");
        }
        return *text;
    } catch (const std::exception& e) {
        logService->Error("Load " + dataPath + " blueprint error!!!");
        logService->Exception(e);
        return {};
    }
}

Platform::Task<> BlueprintReaderManager::ReadAllBlueprint(std::map<std::string, std::string> raw) {
    const std::string zipPath = blueprintConfig->BlueprintZipFilepath();
    if (!Platform::Files::Exists(zipPath)) {
        logService->Warning("[BlueprintReader] " + zipPath +
                            " is not exists!!!, Continue load from resource");
    }
    std::vector<const Platform::ClassInfo*> classes;
    for (const Platform::ClassInfo* info :
         Tovarin::Scripts::Utilities::Extension::ReflectionUtils::GetAllDerivedTypes<
             IGenericBlueprintReader>(false)) {
        classes.push_back(info);
    }
    {
        std::lock_guard lock(progressMutex_);
        // Counts every class found, including those skipped below. With 10 classes of which 2 are
        // skipped, progress ends at 8 of 10, so the end of loading should be taken from the
        // succeed signal.
        readBlueprintProgressSignal.MaxBlueprint = static_cast<int>(classes.size());
        readBlueprintProgressSignal.CurrentProgress = 0;
        signalBus->Fire(readBlueprintProgressSignal);
    }
    // Progress fired on workers is posted, in count order, to the queue that resumes this flow;
    // the flow drains that queue before it ends, so no fire can trail the succeed signal (a
    // worker task may already be complete when awaited, and then nothing else is waited for).
    std::shared_ptr<Platform::Detail::MainQueue> queue;
    if (Platform::Scheduler* scheduler = Platform::Scheduler::Current()) queue = scheduler->Queue();
    std::vector<Platform::Task<>> tasks;
    // Held back instead of thrown at once, because workers already started still use this manager
    // and have to finish first.
    std::exception_ptr containerFailure;
    for (const Platform::ClassInfo* info : classes) {
        std::shared_ptr<IGenericBlueprintReader> table;
        try {
            table = resolver_(*info);
        } catch (...) {
            containerFailure = std::current_exception();
            break;
        }
        if (!table) {
            logService->Log("Can not resolve blueprint " + info->ShortName(), LogLevel::LOG);
            continue;
        }
        const auto* attribute = info->GetMeta<BlueprintReaderAttribute>();
        if (attribute == nullptr) {
            logService->Warning("[BlueprintReader] Class " + info->FullName() +
                                " does not have BlueprintReaderAttribute yet");
            continue;
        }
        // Checked before any text is looked up, so server-only tables cause no load and no
        // missing-file warning.
        if (attribute->BlueprintScope == BlueprintScope::Server) continue;
        // The text is chosen on the main thread: resources are main-thread content.
        std::string text;
        // A table marked IsLoadFromResource bypasses the zip even when the zip holds an entry for
        // it.
        if (blueprintConfig->IsResourceMode() || attribute->IsLoadFromResource) {
            text = LoadFromResources(attribute->DataPath);
        } else if (auto it = raw.find(attribute->DataPath + blueprintConfig->BlueprintFileType());
                   it != raw.end()) {
            text = it->second;
        } else {
            logService->Warning(
                "[BlueprintReader] Blueprint " + attribute->DataPath +
                " is not exists at the local folder, try to load from resource folder");
            text = LoadFromResources(attribute->DataPath);
        }
        // Covers both a failed load and a file that is really empty; Deserialize is not called, so
        // the table keeps the state it had.
        if (text.empty()) {
            logService->Warning(
                "[BlueprintReader] Unable to load " + attribute->DataPath + " from " +
                (attribute->IsLoadFromResource ? "resource folder" : "local folder") + "!!!");
            continue;
        }
        // The task owns its text and a share of the table, so neither depends on this loop's
        // variables. Deserialize runs outside the lock to let tables parse in parallel; if it
        // throws, the count is not raised for that table.
        tasks.push_back(Platform::RunOnWorker([this, table, queue, text = std::move(text)] {
            table->Deserialize(text);
            std::lock_guard lock(progressMutex_);
            ++readBlueprintProgressSignal.CurrentProgress;
            // Without a scheduler the signal fires on the worker itself, still under the lock, so
            // counts arrive in order and one at a time. A listener must therefore not start
            // something that takes this lock again.
            if (!queue) {
                signalBus->Fire(readBlueprintProgressSignal);
                return;
            }
            // Posted under the lock, so deliveries keep the order of the counts.
            queue->Post(
                [bus = signalBus, fired = readBlueprintProgressSignal] { bus->Fire(fired); });
        }));
    }
    std::exception_ptr tableFailure;
    // The exception is stored so that the queue is still drained after a failure; the wait cannot
    // sit in the handler, where co_await is not allowed.
    try {
        Platform::Task<> all = Platform::WhenAll(std::move(tasks));
        co_await all;
    } catch (...) {
        tableFailure = std::current_exception();
    }
    if (queue) {
        // A marker posted behind the workers' progress entries. Once it runs, the entries queued
        // before it have been delivered, so awaiting it is enough.
        Platform::TaskCompletionSource<> drained;
        queue->Post([drained] { drained.TrySetResult(); });
        Platform::Task<> drain = drained.GetTask();
        co_await drain;
    }
    // If both kinds of failure occurred, the container's is the one passed on to LoadBlueprint,
    // and the table's is not reported.
    if (containerFailure) std::rethrow_exception(containerFailure);
    if (tableFailure) std::rethrow_exception(tableFailure);
}

}  // namespace Quellspan::BlueprintControlFlow
