#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/core/RecentRecords.h"

namespace {

// After `appended` records 0, 1, 2, ... with `keep`: how many are held. The held ones are always
// the latest run, ending with the last appended.
struct Case {
    std::size_t appended, keep, held;
};

TEST(RecentRecords, HoldTheLatestRunAndNeverMoreThanTwiceTheKept) {
    const Case cases[] = {
        {0, 4, 0},   {3, 4, 3},                 // fewer than kept: everything
        {8, 4, 8},                              // up to twice the kept before anything goes
        {9, 4, 4},                              // then the older ones go and the last `keep` stay
        {13, 4, 8},  {14, 4, 4}, {1000, 4, 5},  // and so on, bounded
        {10, 0, 10},                            // 0 keeps everything
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> records;
        for (std::size_t i = 0; i < c.appended; ++i) Platform::AppendRecent(records, i, c.keep);
        SCOPED_TRACE(testing::Message() << c.appended << " appended, keep " << c.keep);
        ASSERT_EQ(records.size(), c.held);
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i], c.appended - c.held + i);
    }
}

}  // namespace
