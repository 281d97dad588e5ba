#pragma once
// LogService: the plain ILogService. Every call goes to the engine console unchanged (no
// prefix, time stamp or level tag):
//   Log(t, LOG | WARNING | ERROR)  info / warning / error line
//   Log(t, EXCEPTION)              nothing (exceptions come through Exception)
//   Exception(e)                   e at exception level; Exception(e, m): m at error level first
//   LogWithColor(t, c)             "<color=#RRGGBB>t</color>" at info level, each channel
//                                  255 x value truncated to a byte; alpha is ignored
// Init() writes "--Init Log service!--"; the container calls it once right after creating the
// instance (the root installer binds it as one shared, eager instance). Stateless.
#include <memory>
#include <string>

#include "framework/Scripts/Utilities/LogService/ILogService.h"

namespace Tovarin::Scripts::Utilities::LogService {

class LogService : public ILogService {
public:
    LogService() = default;
    // A new instance that has already run Init() (the container's creation method).
    static std::shared_ptr<LogService> Create();

    // Writes the start-up line.
    void Init();

    void Log(std::string_view logContent, LogLevel logLevel) override;
    void LogWithColor(std::string_view logContent,
                      std::optional<Platform::Color> c = std::nullopt) override;
    void Warning(std::string_view logContent) override;
    void Error(std::string_view logContent) override;
    void Exception(const std::exception& e) override;
    void Exception(const std::exception& e, std::string_view message) override;

    // The coloured text LogWithColor writes.
    static std::string ColorLine(std::string_view logContent, std::optional<Platform::Color> c);
};

}  // namespace Tovarin::Scripts::Utilities::LogService
