#pragma once
// The engine console: where engine-level code and components the container does not build
// write. Never silenced. Colour markup ("<color=green>...</color>") stays in the text; on a
// terminal it is rendered as ANSI colour. Tests can capture every line.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class ConsoleLevel { Log, Warning, Error, Exception };

struct ConsoleLine {
    ConsoleLevel level;
    std::string text;
};

class Console {
public:
    static void Log(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view text);
    static void Write(ConsoleLevel level, std::string_view text);

    // Every line also goes to the listeners (tests, the developer console). Returns an id.
    static int AddListener(std::function<void(const ConsoleLine&)> listener);
    static void RemoveListener(int id);

    // Turns "<color=x>..</color>" markup into ANSI escapes (or strips it when ansi is false).
    static std::string RenderMarkup(std::string_view text, bool ansi);
};

// Collects console lines for the lifetime of the object (tests).
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    const std::vector<ConsoleLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<ConsoleLine> lines_;
};

}  // namespace Platform
