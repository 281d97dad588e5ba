#pragma once
// The in-memory record the stand-ins keep of their calls (analytics and attribution lines, audio
// commands, haptics) for tests and the developer. A game runs for hours and never reads it, so
// the record keeps only the recent past: once it holds twice `keep` entries the older half goes.
// It always holds at least the last `keep` entries (all of them while fewer were made), oldest
// first; each append costs O(1) amortised. A `keep` of 0 keeps everything.
#include <cstddef>
#include <utility>
#include <vector>

namespace Platform {

inline constexpr std::size_t kRecentRecordsKept = 256;

template <class T>
void AppendRecent(std::vector<T>& records, T record, std::size_t keep = kRecentRecordsKept) {
    if (keep > 0 && records.size() >= 2 * keep)
        records.erase(records.begin(),
                      records.begin() + static_cast<std::ptrdiff_t>(records.size() - keep + 1));
    records.push_back(std::move(record));
}

}  // namespace Platform
