// The user-data save at pause and quit: 13 JSON texts of about 2 KB each written to the file
// store in one Save().
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/SqliteKeyValueStore.h"

namespace {

std::string JsonText(int index, int round) {
    std::string text =
        "{\"id\":" + std::to_string(index) + ",\"round\":" + std::to_string(round) + ",\"items\":[";
    for (int i = 0; text.size() < 2000; ++i)
        text += (i ? "," : "") + std::string("{\"k\":\"item") + std::to_string(i) +
                "\",\"v\":" + std::to_string(i * 31 % 997) + "}";
    return text + "]}";
}

void BM_SaveThirteenJsonTexts(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rp-bench-XXXXXX").string();
    std::filesystem::path folder = mkdtemp(pattern.data());
    {
        Platform::SqliteKeyValueStore store(folder / "store.sqlite");
        std::vector<std::string> keys;
        for (int i = 0; i < 13; ++i) keys.push_back("LD-Data" + std::to_string(i));
        // Texts made up front, two sets alternated, so each save really changes every value.
        std::vector<std::string> texts[2];
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 13; ++i) texts[round].push_back(JsonText(i, round));
        int round = 0;
        for (auto _ : state) {
            for (int i = 0; i < 13; ++i) store.SetString(keys[i], texts[round][i]);
            if (!store.Save()) state.SkipWithError("save failed");
            round ^= 1;
        }
        state.SetItemsProcessed(state.iterations() * 13);
        state.SetBytesProcessed(state.iterations() * 13 * static_cast<int64_t>(texts[0][0].size()));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveThirteenJsonTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
