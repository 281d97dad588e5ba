#pragma once
// What each fuzz target gives the plain driver (FuzzDriver.cpp) beside its entry point: the
// bytes its generated inputs draw from. libFuzzer builds ignore it.
#include <exception>
#include <string_view>

namespace Fuzz {

std::string_view Alphabet();

// The console's lines stay off during a run: millions of expected errors only slow it.
// RP_FUZZ_VERBOSE=1 keeps them, and Expected() then prints each expected error (triage).
void QuietConsole(const char* what);
void Expected(const std::exception& error);

}  // namespace Fuzz
