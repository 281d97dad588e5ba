#pragma once
// The program's command line: parsed into options, or refused with one message line.
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace RagdollPuzzle {

struct CommandLine {
    bool help = false;  // print Usage() and exit
    bool headless = false;
    long frames = -1;        // -1: until the window closes (headless: 60)
    std::string dataDir;     // empty: the storage layer's default folder
    std::string png;         // write the last frame here
    std::string contentDir;  // empty: the content folder found beside the program
    int level = 0;           // > 0: play this level straight from the gameplay scene
    std::string replay;      // with --level: the solution file to feed in
    // With --replay: play the solution once per value from..to of frame `frame` of input `input`
    // (both from 0), its later frames moved along.
    struct Sweep {
        std::size_t input = 0;
        std::size_t frame = 0;
        long from = 0;
        long to = -1;
    };
    std::optional<Sweep> sweep;
    std::string pictures;    // with --replay: the folder for the checked start and kill pictures
    int contentDelayMs = 0;  // each content read waits this long first (a slow device)
    std::string deepLink;    // the link the game is opened with (handed on as text only)
};

// The arguments after the program name. On a bad argument: nullopt, and `error` says why.
std::optional<CommandLine> ParseCommandLine(std::span<const char* const> args, std::string& error);

// The option list --help prints.
const char* Usage();

}  // namespace RagdollPuzzle
