#pragma once
// CustomizedTracker: a tracker whose ignore set, include set and name map come from one
// customisation record bound for it (an absent record counts as the empty one).
#include <memory>
#include <string>
#include <utility>

#include "services/Core/Analytics/BaseTracker.h"

namespace ServiceImplementation::Analytics {

class CustomizedTracker : public Core::Analytics::BaseTracker {
public:
    CustomizedTracker(
        std::shared_ptr<Platform::SignalBus> signalBus,
        std::shared_ptr<Core::Analytics::AnalyticConfig> analyticConfig,
        std::shared_ptr<Core::Analytics::AnalyticsEventCustomizationConfig> customization)
        : BaseTracker(std::move(signalBus), std::move(analyticConfig)),
          customization_(
              customization
                  ? std::move(customization)
                  : std::make_shared<Core::Analytics::AnalyticsEventCustomizationConfig>()) {}

    const std::unordered_set<std::type_index>* IgnoreEvents() const override {
        return &customization_->IgnoreEvents;
    }
    const std::unordered_set<std::string>* IncludeEvents() const override {
        return &customization_->IncludeEvents;
    }
    const Platform::OrderedMap<std::string, std::string>* CustomEventKeys() const override {
        return &customization_->CustomEventKeys;
    }

protected:
    const Core::Analytics::AnalyticsEventCustomizationConfig& Customization() const {
        return *customization_;
    }

private:
    std::shared_ptr<Core::Analytics::AnalyticsEventCustomizationConfig> customization_;
};

}  // namespace ServiceImplementation::Analytics
