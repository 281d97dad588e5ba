/*
 * Each logging call appends one entry to a public vector in call order, which tests read, match as
 * a whole or clear between steps.
 */
#pragma once
// A log service that keeps every line it is given, with its kind.
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/LogService/ILogService.h"

namespace FeatureTest {

class RecordingLog : public Tovarin::Scripts::Utilities::LogService::ILogService {
public:
    using LogLevel = Tovarin::Scripts::Utilities::LogService::LogLevel;
    struct Line {
        std::string kind;
        std::string text;
    };

    void Log(std::string_view t, LogLevel level) override {
        // Only the LOG level is stored as "log"; other levels share the kind "level". The text is
        // copied, since a string_view may not outlive the call.
        lines.push_back({level == LogLevel::LOG ? "log" : "level", std::string(t)});
    }
    // The colour is dropped and only the kind tells that one was asked for.
    void LogWithColor(std::string_view t, std::optional<Platform::Color>) override {
        lines.push_back({"color", std::string(t)});
    }
    void Warning(std::string_view t) override { lines.push_back({"warning", std::string(t)}); }
    void Error(std::string_view t) override { lines.push_back({"error", std::string(t)}); }
    void Exception(const std::exception& e) override { lines.push_back({"exception", e.what()}); }
    void Exception(const std::exception& e, std::string_view m) override {
        // The message comes first: "load" with an error "bad key" is kept as "load: bad key".
        lines.push_back({"exception", std::string(m) + ": " + e.what()});
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& l : lines) out.push_back(l.text);
        return out;
    }
    std::vector<Line> lines;
};

}  // namespace FeatureTest
