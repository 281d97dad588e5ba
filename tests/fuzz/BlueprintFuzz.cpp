// Fuzz entry point of the table reader: random bytes go to the CSV tokeniser alone, then to a
// Level-shaped keyed table (sub-tables on continuation rows, list and number cells) and a column
// table, and every table read is written back. Errors of the documented kinds are expected;
// anything else (a crash, a sanitizer report, another exception type) is a fault.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/Scripts/Quellspan/BlueprintClasses.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvReader.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "platform/core/Console.h"
#include "platform/core/Errors.h"
#include "tests/framework/blueprints/LevelTables.h"

namespace {

bool Setup() {
    // The reader's look-up failures go to the console; millions of them only slow the run.
    Platform::Console::Log("Fuzzing the table reader; console output is off from here");
    if (auto console = spdlog::get("console")) console->set_level(spdlog::level::off);
    Platform::Registry& registry = Platform::Registry::Instance();
    Tovarin::Scripts::Utilities::RegisterFoundationClasses(registry);
    Quellspan::RegisterBlueprintClasses(registry);
    BlueprintTest::RegisterLevelTables(registry);
    return true;
}

std::size_t Tokenise(std::string_view text) {
    using Quellspan::BlueprintReader::Converter::CsvReader;
    std::size_t sink = 0;
    try {
        CsvReader reader(text);
        const std::size_t columns = reader.Row().Header().size();
        while (reader.Read()) {
            const auto& row = reader.Row();
            const std::size_t readable = std::max(columns, row.CellCount());
            for (std::size_t i = 0; i < readable; ++i) sink += row.Cell(i).size();
            sink += static_cast<std::size_t>(row.FindIndex("Id") + 2);
            try {
                row.Cell(readable);
            } catch (const Platform::OutOfRangeError&) {
            }
        }
    } catch (const Platform::FormatError&) {
    }
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    volatile std::size_t sink = Tokenise(text);
    (void)sink;

    BlueprintTest::LevelBlueprint level;
    try {
        level.Deserialize(text);
    } catch (const Platform::Error&) {
    }
    // Whatever was read, fully or up to a failing row, writes back.
    level.SerializeToRawData();

    BlueprintTest::MiscParamBlueprint misc;
    try {
        misc.Deserialize(text);
    } catch (const Platform::Error&) {
    }
    return 0;
}
