#pragma once
// Per-screen hooks run when a screen is shown.
//
// IFeatureScreenShow names the presenter class it belongs to (ScreenPresenter) and its hook
// (OnProcessScreenShow). FeatureBaseScreenShow is the base of such hooks (it keeps the log service
// as `logger`); the feature services installer binds every concrete class derived from it.
// FeatureScreenShowServices subscribes to ScreenShowSignal in its initialise hook; on each signal
// it calls, in list order, the hook of every entry whose presenter class has the short class name
// of the shown presenter (registry short names; the C++ name for unregistered classes).
#include <memory>
#include <typeindex>
#include <vector>

#include "framework/Scripts/Utilities/LogService/ILogService.h"
#include "platform/di/Hooks.h"
#include "platform/di/SignalBus.h"

namespace Vesperin::Scripts::Services {

class IFeatureScreenShow {
public:
    virtual ~IFeatureScreenShow() = default;
    virtual std::type_index ScreenPresenter() const = 0;
    virtual void OnProcessScreenShow() = 0;
};

class FeatureBaseScreenShow : public IFeatureScreenShow {
public:
    explicit FeatureBaseScreenShow(
        std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logger)
        : logger(std::move(logger)) {}
    std::type_index ScreenPresenter() const override = 0;
    void OnProcessScreenShow() override = 0;

protected:
    std::shared_ptr<Tovarin::Scripts::Utilities::LogService::ILogService> logger;
};

class FeatureScreenShowServices : public Platform::IInitializable {
public:
    FeatureScreenShowServices(std::vector<std::shared_ptr<IFeatureScreenShow>> screenShows,
                              std::shared_ptr<Platform::SignalBus> signalBus)
        : screenShows_(std::move(screenShows)), signalBus_(std::move(signalBus)) {}

    void Initialize() override;

private:
    std::vector<std::shared_ptr<IFeatureScreenShow>> screenShows_;
    std::shared_ptr<Platform::SignalBus> signalBus_;
};

}  // namespace Vesperin::Scripts::Services
