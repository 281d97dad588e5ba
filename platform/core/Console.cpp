/*
 * Writes console lines to stderr through one spdlog logger and passes them on to registered
 * listeners. The level-named calls all funnel into Write, which renders colour markup for the
 * terminal but gives listeners the text as it came. Logger, listener table and id counter live in
 * a single process-wide state guarded by one mutex. ConsoleCapture is a listener tied to an
 * object's lifetime.
 */
#include "platform/core/Console.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace Platform {
namespace {

struct ConsoleState {
    std::mutex mutex;
    int nextId = 1;
    std::map<int, std::function<void(const ConsoleLine&)>> listeners;
    std::shared_ptr<spdlog::logger> logger;
};

ConsoleState& State() {
    // Built on first use, so logging works even from another file's static initialiser.
    static ConsoleState state;
    return state;
}

// Call with the state's mutex held: the check and the creation are not guarded here. spdlog
// refuses a second logger of the same name, so creation must happen once.
std::shared_ptr<spdlog::logger>& Logger(ConsoleState& s) {
    if (!s.logger) {
        s.logger = spdlog::stderr_color_mt("console");
        // Prints the message alone, without spdlog's time and level prefix.
        s.logger->set_pattern("%v");
        s.logger->set_level(spdlog::level::trace);
    }
    return s.logger;
}

const char* AnsiFor(std::string_view colour) {
    if (colour == "red") return "\x1b[31m";
    if (colour == "green") return "\x1b[32m";
    if (colour == "yellow") return "\x1b[33m";
    if (colour == "blue") return "\x1b[34m";
    if (colour == "magenta") return "\x1b[35m";
    if (colour == "cyan") return "\x1b[36m";
    if (colour == "white") return "\x1b[37m";
    // Orange is not among the eight basic terminal colours, so it takes an entry of the 256-colour
    // palette.
    if (colour == "orange") return "\x1b[38;5;208m";
    // An unknown colour name selects the terminal's default foreground.
    return "\x1b[39m";
}

}  // namespace

// Scans once from left to right: recognised tags are replaced or dropped, everything else is
// copied. "<color=red>hi</color>" becomes "hi" without ansi.
std::string Console::RenderMarkup(std::string_view text, bool ansi) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            size_t close = text.find('>', i);
            // Without a closing '>' the tag is not recognised and its characters are copied as
            // ordinary text.
            if (close != std::string_view::npos) {
                std::string_view colour = text.substr(i + 7, close - i - 7);
                // Strips quotes: "red" in quotes has 5 characters, so 3 are kept from index 1. A
                // lone quote leaves an empty name.
                if (!colour.empty() && (colour.front() == '"' || colour.front() == '\''))
                    colour = colour.substr(1, colour.size() >= 2 ? colour.size() - 2 : 0);
                if (ansi) out += AnsiFor(colour);
                i = close + 1;
                continue;
            }
        }
        if (text.compare(i, 8, "</color>") == 0) {
            // A full reset, not a return to an enclosing colour; nesting is not tracked.
            if (ansi) out += "\x1b[0m";
            i += 8;
            continue;
        }
        out += text[i++];
    }
    return out;
}

void Console::Write(ConsoleLevel level, std::string_view text) {
    auto& s = State();
    std::vector<std::function<void(const ConsoleLine&)>> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Asked once per process; redirected output gets the markup stripped instead of escape
        // codes.
        static const bool tty = isatty(STDERR_FILENO) != 0;
        std::string shown = RenderMarkup(text, tty);
        auto& log = Logger(s);
        switch (level) {
            case ConsoleLevel::Log:
                // The text goes in as an argument, so braces inside it are not read as format
                // fields.
                log->info("{}", shown);
                break;
            case ConsoleLevel::Warning:
                log->warn("{}", shown);
                break;
            case ConsoleLevel::Error:
                log->error("{}", shown);
                break;
            case ConsoleLevel::Exception:
                log->critical("{}", shown);
                break;
        }
        // Listeners are copied under the lock and called after it is released, so a listener may
        // itself write to the console or add and remove listeners without deadlocking.
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    ConsoleLine line{level, std::string(text)};
    for (auto& l : listeners) l(line);
}

void Console::Log(std::string_view text) {
    Write(ConsoleLevel::Log, text);
}
void Console::Warning(std::string_view text) {
    Write(ConsoleLevel::Warning, text);
}
void Console::Error(std::string_view text) {
    Write(ConsoleLevel::Error, text);
}
void Console::Exception(std::string_view text) {
    Write(ConsoleLevel::Exception, text);
}

int Console::AddListener(std::function<void(const ConsoleLine&)> listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Console::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Erasing an id that is not registered does nothing.
    s.listeners.erase(id);
}

ConsoleCapture::ConsoleCapture()
    : id_(Console::AddListener([this](const ConsoleLine& l) { lines_.push_back(l); })) {}

// The listener holds a pointer to this object, so it must be unregistered before the object goes
// away.
ConsoleCapture::~ConsoleCapture() {
    Console::RemoveListener(id_);
}

bool ConsoleCapture::Contains(std::string_view fragment) const {
    // Lines are searched one by one; a fragment spanning two lines is not found.
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace Platform
