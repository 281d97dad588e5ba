// Table reading: a generated 5 MB Level-shaped table (a level row and three continuation rows
// feeding its starter, chained and win sub-tables, quoted list cells, now and then a doubled
// quote) read into the level table; and the CSV tokeniser alone against a plain line-and-comma
// scan of the same bytes, in the same run. Target: the tokeniser at least half the plain scan's
// speed (compare the bytes_per_second of BM_Tokeniser and BM_PlainScan).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "framework/Scripts/Quellspan/BlueprintClasses.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvReader.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "tests/framework/blueprints/LevelTables.h"

namespace {

const std::string& LevelText() {
    static const std::string text = [] {
        std::string out =
            "Id,Icon,Tags,StarterId,StartDelay,DoBehaviourId,Target,WinBehaviourId,WinCount\n";
        for (int n = 0; out.size() < 5 * 1024 * 1024; ++n) {
            const std::string id = std::to_string(n);
            out += "L" + id + ",icon_" + id + ",\"saw,mine,rope\",S1,0.5,B1,head,W1,1\n";
            out += ",,,S2,1.25,B2,\"arm \"\"left\"\"\",W2,2\n";
            out += ",,,S3,2.75,B3,leg,,\n";
            out += ",,,,,B4,body,W3,3\n";
            if (n % 50 == 0) out += "# world " + id + "\n";
        }
        return out;
    }();
    return text;
}

void RegisterOnce() {
    static const bool done = [] {
        Platform::Registry& registry = Platform::Registry::Instance();
        registry.Clear();
        Tovarin::Scripts::Utilities::RegisterFoundationClasses(registry);
        Quellspan::RegisterBlueprintClasses(registry);
        BlueprintTest::RegisterLevelTables(registry);
        return true;
    }();
    (void)done;
}

void BM_ReadLevelTable(benchmark::State& state) {
    RegisterOnce();
    const std::string& text = LevelText();
    std::size_t levels = 0;
    for (auto _ : state) {
        BlueprintTest::LevelBlueprint table;
        table.Deserialize(text);
        levels = table.size();
        benchmark::DoNotOptimize(levels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_ReadLevelTable)->Unit(benchmark::kMillisecond);

// Every cell of every record, as the record reader sees them.
void BM_Tokeniser(benchmark::State& state) {
    const std::string& text = LevelText();
    for (auto _ : state) {
        Quellspan::BlueprintReader::Converter::CsvReader reader(text);
        std::size_t cells = 0, bytes = 0;
        while (reader.Read()) {
            const auto& row = reader.Row();
            for (std::size_t i = 0; i < row.CellCount(); ++i) bytes += row.Cell(i).size();
            cells += row.CellCount();
        }
        benchmark::DoNotOptimize(cells);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Tokeniser)->Unit(benchmark::kMillisecond);

// The floor: split at every comma and line feed, no quotes, comments or line-end kinds.
void BM_PlainScan(benchmark::State& state) {
    const std::string& text = LevelText();
    for (auto _ : state) {
        std::size_t cells = 0, bytes = 0, start = 0;
        const char* data = text.data();
        for (std::size_t p = 0; p < text.size(); ++p) {
            const char c = data[p];
            if (c == ',' || c == '\n') {
                bytes += p - start;
                ++cells;
                start = p + 1;
            }
        }
        benchmark::DoNotOptimize(cells);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);

}  // namespace
