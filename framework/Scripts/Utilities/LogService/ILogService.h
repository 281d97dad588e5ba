#pragma once
// ILogService: the one interface every service writes its diagnostics through. The container
// hands it to constructors; the framework binds LogService (forwards to the engine console), a
// higher layer may bind a discarding implementation instead. Nothing here filters by level.
//
// Errors: Log with a level outside LogLevel throws OutOfRangeError naming "logLevel" and
// writes nothing. Threads: implementations hold no state and may be called from any thread
// the engine console accepts.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace Tovarin::Scripts::Utilities::LogService {

// No member has the value 0.
enum class LogLevel { LOG = 1, WARNING = 2, ERROR = 3, EXCEPTION = 4 };

class ILogService {
public:
    virtual ~ILogService() = default;

    virtual void Log(std::string_view logContent, LogLevel logLevel) = 0;
    // The text wrapped in "<color=#RRGGBB>...</color>"; no colour means white.
    virtual void LogWithColor(std::string_view logContent,
                              std::optional<Platform::Color> c = std::nullopt) = 0;
    virtual void Warning(std::string_view logContent) = 0;
    virtual void Error(std::string_view logContent) = 0;
    virtual void Exception(const std::exception& e) = 0;
    // The message at error level first, then the exception.
    virtual void Exception(const std::exception& e, std::string_view message) = 0;
};

}  // namespace Tovarin::Scripts::Utilities::LogService
