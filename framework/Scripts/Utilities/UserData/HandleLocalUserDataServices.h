#pragma once
// HandleLocalUserDataServices: the user-data store over the engine's key/value store
// (Platform::KeyValueStore::Current() at each call). LoadJsons reads each key in order;
// SaveJsons writes each pair in order and flushes once (one transaction). Both complete
// before they return. A flush the store reports as failed fails the task with IoError (the
// writes stay buffered in the store for the next flush).
#include <memory>

#include "framework/Scripts/Utilities/UserData/BaseHandleUserDataServices.h"
#include "platform/di/Inject.h"

namespace Tovarin::Scripts::Utilities::UserData {

class HandleLocalUserDataServices : public BaseHandleUserDataServices {
public:
    using Inject = Platform::Deps<LogService::ILogService>;
    using Interfaces = Platform::Interfaces<IHandleUserDataServices>;

    explicit HandleLocalUserDataServices(
        std::shared_ptr<LogService::ILogService> logService,
        const Platform::Registry& registry = Platform::Registry::Instance())
        : BaseHandleUserDataServices(std::move(logService), registry) {}

    static void Register(Platform::Registry& registry);

protected:
    Platform::Task<> SaveJsons(std::vector<std::pair<std::string, std::string>> pairs) override;
    Platform::Task<std::vector<std::string>> LoadJsons(std::vector<std::string> keys) override;
};

}  // namespace Tovarin::Scripts::Utilities::UserData
