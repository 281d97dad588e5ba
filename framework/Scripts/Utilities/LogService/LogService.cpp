/*
 * Translates logging calls into engine console calls. Warning and Error go through the virtual
 * Log, so a subclass that overrides Log also receives them, whereas LogWithColor and Exception
 * write to the console directly. Create builds an instance and runs Init on it, which sends the
 * start-up line through Log.
 */
#include "framework/Scripts/Utilities/LogService/LogService.h"

#include <cstdint>
#include <cstdio>

#include "platform/core/Console.h"
#include "platform/core/Errors.h"

namespace Tovarin::Scripts::Utilities::LogService {

namespace {

// 255 x value, truncated toward zero, low 8 bits kept (so 0.5 is 7F, not 80).
std::uint8_t ChannelByte(float value) {
    // Goes through a 64-bit integer because converting an out-of-range float straight to a byte is
    // undefined. Values beyond 1 wrap instead of clamping: 1.5 gives 382, which is 0x17E, and
    // keeps 7E.
    const auto scaled = static_cast<std::int64_t>(static_cast<double>(value) * 255.0);
    return static_cast<std::uint8_t>(scaled & 0xFF);
}

}  // namespace

std::shared_ptr<LogService> LogService::Create() {
    auto service = std::make_shared<LogService>();
    service->Init();
    return service;
}

void LogService::Init() {
    Log("--Init Log service!--", LogLevel::LOG);
}

void LogService::Log(std::string_view logContent, LogLevel logLevel) {
    switch (logLevel) {
        case LogLevel::LOG:
            Platform::Console::Log(logContent);
            return;
        case LogLevel::WARNING:
            Platform::Console::Warning(logContent);
            return;
        case LogLevel::ERROR:
            Platform::Console::Error(logContent);
            return;
        // Has its own case so that this level returns silently instead of reaching the throw
        // below.
        case LogLevel::EXCEPTION:
            return;
    }
    // Reached only by numbers cast to the enum that match no member, such as 0.
    throw Platform::OutOfRangeError(
        "Specified argument was out of the range of valid values. (Parameter 'logLevel') "
        "Actual value was " +
        std::to_string(static_cast<int>(logLevel)) + ".");
}

std::string LogService::ColorLine(std::string_view logContent, std::optional<Platform::Color> c) {
    const Platform::Color color = c.value_or(Platform::Color(1, 1, 1, 1));
    // Room for six hex digits and the terminator. Each channel is one byte, so it prints exactly
    // two digits: (1, 0.5, 0) becomes FF7F00.
    char code[8];
    std::snprintf(code, sizeof code, "%02X%02X%02X", ChannelByte(color.r), ChannelByte(color.g),
                  ChannelByte(color.b));
    std::string line = "<color=#";
    line += code;
    line += ">";
    line += logContent;
    line += "</color>";
    return line;
}

void LogService::LogWithColor(std::string_view logContent, std::optional<Platform::Color> c) {
    Platform::Console::Log(ColorLine(logContent, c));
}

void LogService::Warning(std::string_view logContent) {
    Log(logContent, LogLevel::WARNING);
}

void LogService::Error(std::string_view logContent) {
    Log(logContent, LogLevel::ERROR);
}

void LogService::Exception(const std::exception& e) {
    Platform::Console::Exception(e.what());
}

void LogService::Exception(const std::exception& e, std::string_view message) {
    // Written before the exception so that the context precedes the error it explains.
    Platform::Console::Error(message);
    Exception(e);
}

}  // namespace Tovarin::Scripts::Utilities::LogService
