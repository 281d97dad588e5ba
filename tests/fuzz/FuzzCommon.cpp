/*
 * Gives the fuzz targets one shared switch, read once from the environment, that decides whether
 * the console is silenced and whether expected errors are printed.
 */
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Console.h"
#include "tests/fuzz/FuzzTarget.h"

namespace Fuzz {

namespace {
bool Verbose() {
    static const bool verbose = std::getenv("RP_FUZZ_VERBOSE") != nullptr;
    return verbose;
}
}  // namespace

void QuietConsole(const char* what) {
    if (Verbose()) return;
    // Logged before the level is turned off, so the notice itself still gets out.
    Platform::Console::Log(std::string("Fuzzing ") + what + "; console output is off from here");
    if (auto console = spdlog::get("console")) console->set_level(spdlog::level::off);
}

void Expected(const std::exception& error) {
    if (Verbose()) std::fprintf(stderr, "expected error: %s\n", error.what());
}

}  // namespace Fuzz
