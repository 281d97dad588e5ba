#pragma once
// FeatureDummyLog: the log service of a device that is not a maker's: every call does nothing.
#include "framework/Scripts/Utilities/LogService/ILogService.h"

namespace Vesperin::Scripts::Debug {

class FeatureDummyLog : public Tovarin::Scripts::Utilities::LogService::ILogService {
public:
    void Log(std::string_view, Tovarin::Scripts::Utilities::LogService::LogLevel) override {}
    void LogWithColor(std::string_view, std::optional<Platform::Color> = std::nullopt) override {}
    void Warning(std::string_view) override {}
    void Error(std::string_view) override {}
    void Exception(const std::exception&) override {}
    void Exception(const std::exception&, std::string_view) override {}
};

}  // namespace Vesperin::Scripts::Debug
