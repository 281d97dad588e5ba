/*
 * Reads the arguments once from left to right into a CommandLine, then checks that the chosen
 * options fit together. An option with a value pulls the next argument through one shared helper,
 * which also moves the loop's index past it. Numbers must fill their whole argument, and the first
 * problem ends the parse with a message in `error` and no result. Checks across options wait until
 * the loop is done, so the order in which options are given does not matter.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace RagdollPuzzle {

namespace {

// A whole number filling `text` (no sign: a '-' separates the sweep's range).
template <typename T>
bool ReadNumber(std::string_view text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character it cannot use, so the end pointer must be compared
    // too: "12x" reads 12 but stops at the x and is refused. A value too large for T comes back as
    // an error in `ec`.
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

// "INPUT[.FRAME]:FROM-TO"
std::optional<CommandLine::Sweep> ParseSweep(std::string_view text) {
    // Example: "2.10:30-45" has its colon at index 4 and its dash at 7, which gives input 2, frame
    // 10, from 30 and to 45.
    CommandLine::Sweep out;
    const auto colon = text.find(':');
    // The search for the dash starts at the colon, so a dash before the colon is left in the input
    // part, where the number check refuses it.
    const auto dash = text.find('-', colon == std::string_view::npos ? 0 : colon);
    if (colon == std::string_view::npos || dash == std::string_view::npos) return std::nullopt;
    std::string_view which = text.substr(0, colon);
    if (const auto dot = which.find('.'); dot != std::string_view::npos) {
        if (!ReadNumber(which.substr(dot + 1), out.frame)) return std::nullopt;
        which = which.substr(0, dot);
    }
    // The checks run left to right, so the range is compared after both ends have been read. FROM
    // equal to TO is allowed and gives a single value.
    if (!ReadNumber(which, out.input) ||
        !ReadNumber(text.substr(colon + 1, dash - colon - 1), out.from) ||
        !ReadNumber(text.substr(dash + 1), out.to) || out.from < 1 || out.to < out.from)
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(std::span<const char* const> args, std::string& error) {
    CommandLine out;
    // The value after an option; empty (an error) when it is missing or empty.
    auto value = [&](std::size_t& i) -> std::string {
        // Advancing `i` here makes the loop skip the value. Whatever follows the option is taken
        // as it stands, even when it starts with a dash.
        return i + 1 < args.size() ? std::string(args[++i]) : std::string();
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames") {
            std::string v = value(i);
            // The value stays in the named string `v` because `p` points into it for the
            // comparison below. A negative count is refused, so the default of -1 can still mean
            // that none was given.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.frames);
            if (v.empty() || ec != std::errc() || p != v.data() + v.size() || out.frames < 0) {
                error = "--frames needs a non-negative number";
                return std::nullopt;
            }
        } else if (a == "--level") {
            std::string v = value(i);
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.level);
            // Level 0 is refused here, which leaves 0 free to mean "no level given" in the
            // --replay check after the loop.
            if (v.empty() || ec != std::errc() || p != v.data() + v.size() || out.level <= 0) {
                error = "--level needs a level number from 1";
                return std::nullopt;
            }
        } else if (a == "--content-delay") {
            std::string v = value(i);
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.contentDelayMs);
            if (v.empty() || ec != std::errc() || p != v.data() + v.size() ||
                out.contentDelayMs < 0) {
                error = "--content-delay needs a non-negative number of milliseconds";
                return std::nullopt;
            }
        } else if (a == "--replay") {
            out.replay = value(i);
            if (out.replay.empty()) {
                error = "--replay needs a file name";
                return std::nullopt;
            }
        } else if (a == "--sweep") {
            out.sweep = ParseSweep(value(i));
            if (!out.sweep) {
                error = "--sweep needs INPUT[.FRAME]:FROM-TO, frames from 1 and rising";
                return std::nullopt;
            }
        } else if (a == "--deep-link") {
            out.deepLink = value(i);
            if (out.deepLink.empty()) {
                error = "--deep-link needs a link";
                return std::nullopt;
            }
        } else if (a == "--data-dir" || a == "--png" || a == "--content" || a == "--pictures") {
            // These four share one path: the conditional below picks the member to assign, and its
            // last arm takes --pictures. A further option added to this test needs its own arm
            // there, or its value would land in `pictures`.
            std::string v = value(i);
            if (v.empty()) {
                error = std::string(a) + (a == "--png" ? " needs a file name" : " needs a folder");
                return std::nullopt;
            }
            (a == "--data-dir"  ? out.dataDir
             : a == "--png"     ? out.png
             : a == "--content" ? out.contentDir
                                : out.pictures) = v;
        } else {
            error = "unknown argument '" + std::string(a) + "' (--help lists the options)";
            return std::nullopt;
        }
    }
    // These checks build on each other: once this one has passed, a replay implies a level, and
    // the next makes a sweep imply both.
    if (!out.replay.empty() && out.level == 0) {
        error = "--replay needs --level";
        return std::nullopt;
    }
    if (out.sweep && out.replay.empty()) {
        error = "--sweep needs --replay";
        return std::nullopt;
    }
    if (out.sweep && (!out.png.empty() || !out.pictures.empty())) {
        error = "--sweep draws no picture: leave out --png and --pictures";
        return std::nullopt;
    }
    if (!out.pictures.empty() && (out.replay.empty() || !out.headless)) {
        error = "--pictures needs --headless and --replay";
        return std::nullopt;
    }
    return out;
}

const char* Usage() {
    // Adjacent literals join into one static string, so the caller has nothing to free. Option
    // names and defaults are repeated here by hand and must change together with the code that
    // uses them.
    return "usage: ragdoll-puzzle [options]\n"
           "  --headless        no window: a fixed 60 Hz virtual clock, 60 frames unless --frames\n"
           "  --frames N        stop after N frames (default: until the window closes); with\n"
           "                    --level, N frames after the level is ready (default 600, with\n"
           "                    --replay the solution's limit), or at the kill\n"
           "  --png FILE        headless: draw off-screen and save the last frame as a PNG\n"
           "  --data-dir DIR    saved data folder (default $XDG_DATA_HOME/ragdoll-puzzle)\n"
           "  --content DIR     content folder (default: the content folder beside the\n"
           "                    program or above it)\n"
           "  --level N         play level N from the gameplay scene (headless: seeded with N)\n"
           "  --replay FILE     with --level: feed this solution; exit 0 on the kill by its\n"
           "                    frame limit, 1 otherwise\n"
           "  --sweep INPUT[.FRAME]:FROM-TO\n"
           "                    with --replay: replay once per value FROM..TO of frame FRAME\n"
           "                    (default 0) of input INPUT (both from 0 in the file), its later\n"
           "                    frames moved along, each from a fresh start; print each kill\n"
           "                    and the values that kill by the limit (exit 0 if any does)\n"
           "  --pictures DIR    with --replay: draw only the level's start (frame 30) and its\n"
           "                    kill, save them as DIR/levelNN-start.png and -kill.png, and\n"
           "                    fail unless each shows the figure on a frame that is not blank\n"
           "  --content-delay MS\n"
           "                    every content load first waits MS ms on the worker, as on a\n"
           "                    slow device (level plays stay frame for frame the same)\n"
           "  --deep-link URL   open the game with this link (it becomes the game's deep-link\n"
           "                    signal; headless runs print each link the game hears)\n"
           "  -h, --help        this list\n";
}

}  // namespace RagdollPuzzle
