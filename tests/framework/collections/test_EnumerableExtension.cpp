/*
 * Checks the sequence helpers of EnumerableExtension for their results and for when and how often
 * they read their source. Plain vectors show the results, while a Probe source counts how often it
 * is obtained, advanced and released, which exposes laziness and early stops. Where an exact
 * random outcome is expected it is scripted: ScopedKeys supplies shuffle keys, and ScopedRandom
 * supplies draws and records the ranges asked for. Those stubs must be in place before the call or
 * walk that draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/Extension/EnumerableExtension.h"
#include "tests/framework/collections/Probe.h"
#include "tests/framework/collections/RandomStub.h"

using namespace Tovarin::Scripts::Utilities::Extension;
using Probes::ErrorText;
using Probes::Of;
using Probes::Probe;
using Probes::ScopedKeys;
using Probes::ScopedRandom;
using Probes::TakeN;

namespace {}  // namespace

TEST(TakeLast, CountsAndCollectionSkipFixedAtTheCall) {
    struct Case {
        int count;
        std::vector<int> expected;
    };
    // With four elements a count of 2 skips 2. A count beyond the length yields everything, and
    // zero or a negative count yields nothing. Each case runs over a plain sequence and over a
    // vector, because the two are handled differently.
    for (const auto& c : std::vector<Case>{{2, {3, 4}}, {10, {1, 2, 3, 4}}, {0, {}}, {-1, {}}}) {
        EXPECT_EQ(EnumerableExtension::TakeLast(Of<int>({1, 2, 3, 4}), c.count).ToVector(),
                  c.expected);
        std::vector<int> list{1, 2, 3, 4};
        EXPECT_EQ(EnumerableExtension::TakeLast(list, c.count).ToVector(), c.expected);
    }
    std::vector<int> list{1, 2, 3};
    // The skip is 3 - 1 = 2, but elements are read only when the result is walked. After the
    // append the walk skips 1 and 2 and yields two elements, although one was asked for. The
    // result refers to the list, so the list must outlive it.
    auto last = EnumerableExtension::TakeLast(list, 1);
    list.push_back(4);
    EXPECT_EQ(last.ToVector(), (std::vector<int>{3, 4})) << "skip of 2 was fixed at the call";

    Probe<int> lazy("s", {1, 2, 3});
    auto fromSequence = EnumerableExtension::TakeLast(lazy.Seq(), 1);
    EXPECT_EQ(lazy.counts().obtained, 1) << "a plain sequence is copied at the call";
    EXPECT_EQ(fromSequence.ToVector(), (std::vector<int>{3}));
    EXPECT_EQ(lazy.counts().obtained, 1);
}

TEST(Copies, ReadOnlyCollectionAndSafeForEach) {
    std::vector<int> list{1, 2};
    // The collection is a snapshot: index 2 stays out of range even after the source list has
    // grown to three elements.
    auto ro = EnumerableExtension::ToReadOnlyCollection(list);
    list.push_back(3);
    EXPECT_EQ(ro.Count(), 2);
    EXPECT_EQ(ro[1], 2);
    EXPECT_THROW(ro[2], Platform::OutOfRangeError);

    std::vector<int> shrinking{1, 2, 3};
    std::vector<int> seen;
    // The callback erases from the very vector being visited, which would invalidate iterators of
    // a direct loop. Seeing 1, 2 and 3 shows that the walk covers the elements as they stood at
    // the call.
    EnumerableExtension::SafeForEach(shrinking, [&](int v) {
        seen.push_back(v);
        shrinking.erase(std::find(shrinking.begin(), shrinking.end(), v));
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(shrinking.empty());
}

TEST(Shuffle, OrdersByFreshKeysPerWalk) {
    // Six keys serve three elements over two walks. The first walk gives a=3, b=1, c=2, so
    // ascending order is b, c, a; the second gives a=2, b=3, c=1, so it is c, a, b. Keys kept from
    // the first walk would make both results equal.
    ScopedKeys keys({3, 1, 2, 2, 3, 1});
    auto shuffled = EnumerableExtension::Shuffle(std::vector<std::string>{"a", "b", "c"});
    // Keys 3,1,2 then 2,3,1 give two different permutations.
    EXPECT_EQ(shuffled.ToVector(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(shuffled.ToVector(), (std::vector<std::string>{"c", "a", "b"}));
}

TEST(Sample, DistinctPositionsAndCounts) {
    std::vector<std::string> abc{"a", "b", "c"};
    // No keys are scripted here, so the assertions must hold for whatever order comes out;
    // repeating makes an occasional duplicate likelier to show.
    for (int i = 0; i < 20; ++i) {
        auto two = EnumerableExtension::Sample(abc, 2).ToVector();
        ASSERT_EQ(two.size(), 2u);
        // The three strings differ, so unequal values mean unequal positions.
        EXPECT_NE(two[0], two[1]);
    }
    EXPECT_TRUE(EnumerableExtension::Sample(abc, 0).ToVector().empty());
    // A count above the length gives each element once, without padding or an error. Sorting
    // removes the random order before the comparison.
    auto all = EnumerableExtension::Sample(abc, 5).ToVector();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, abc);
    Probe<int> src("s", {1, 2, 3});
    // Ordering by key needs every key first, so one result costs three elements plus the advance
    // that reports the end.
    TakeN(EnumerableExtension::Sample(src.Seq(), 1), 1);
    EXPECT_EQ(src.counts().advanced, 4) << "the whole source is keyed even for one element";
}

TEST(Choice, UnweightedNeedsAnElement) {
    // A single element makes the outcome certain without a scripted draw.
    EXPECT_EQ(EnumerableExtension::Choice(std::vector<std::string>{"x"}), "x");
    EXPECT_EQ(ErrorText([] { EnumerableExtension::Choice(std::vector<int>{}); }),
              "Sequence contains no elements");
}

TEST(Choice, WeightedIntDrawsOnceInHalfOpenRange) {
    const std::vector<std::string> items{"a", "b", "c"};
    struct Case {
        std::vector<int> weights;
        int draw;
        std::string expected;  // or the error text
    };
    // The choice is the first item whose running weight total exceeds the draw. Weights 2, 3, 5
    // give the totals 2, 5, 10, so draws 0-1 pick a, 2-4 pick b and 5-9 pick c. A zero weight
    // covers no draw, which is why {0, 5, 0} gives b at both ends of its range.
    const std::vector<Case> cases = {
        {{1, 1, 1}, 0, "a"}, {{1, 1, 1}, 2, "c"},
        {{2, 3, 5}, 9, "c"},  // total - 1
        {{2, 3, 5}, 4, "b"}, {{0, 5, 0}, 0, "b"},
        {{0, 5, 0}, 4, "b"}, {{0, 0, 0}, 0, "Sequence contains no matching element"},
        {{1, 1}, 1, "b"},  // fewer weights than items: the chosen pair comes first
    };
    for (const auto& c : cases) {
        // A new stub for each case keeps the recorded ranges to that case's single draw.
        ScopedRandom random;
        random.source->ints = {c.draw};
        std::string got;
        try {
            got = EnumerableExtension::Choice(items, c.weights);
        } catch (const Platform::InvalidOperationError& e) {
            // The error text goes into the same variable as a result, so one comparison covers
            // both outcomes.
            got = e.what();
        }
        EXPECT_EQ(got, c.expected) << "draw " << c.draw;
        // The sum is the exclusive upper bound of the draw. With all weights zero the range is (0,
        // 0), and the draw is still made before the failure.
        int total = 0;
        for (int w : c.weights) total += w;
        ASSERT_EQ(random.source->intRanges.size(), 1u) << "exactly one draw";
        EXPECT_EQ(random.source->intRanges[0], (std::pair<int, int>(0, total)));
    }
    ScopedRandom random;
    // A draw of 2 lies in the third weight, past the running total of 2 for the two items. The
    // items run out before a choice is made, and that is when the length mismatch is reported.
    random.source->ints = {2};
    EXPECT_EQ(ErrorText([] {
                  EnumerableExtension::Choice(std::vector<std::string>{"a", "b"},
                                              std::vector<int>{1, 1, 1});
              }),
              "The number of items is different");
    // INT_MAX + 1 does not fit in an int, so summing the weights throws. The one range recorded
    // below belongs to the mismatch call above.
    EXPECT_THROW(EnumerableExtension::Choice(items, std::vector<int>{INT_MAX, 1, 0}),
                 Platform::ArithmeticOverflowError);
    EXPECT_EQ(random.source->intRanges.size(), 1u) << "an overflow fails before any draw";
}

TEST(Choice, WeightedReadsItemsUpToTheChoiceAndWeightsOnce) {
    ScopedRandom random;
    // A draw of 0 falls within the first weight, so the walk can stop at the first pair. The
    // weights are needed twice, for the sum and for the choice, yet a lazy source must be obtained
    // only once.
    random.source->ints = {0};
    Probe<int> items("items", {10, 20, 30});
    Probe<int> weights("w", {1, 1, 1});
    EXPECT_EQ(EnumerableExtension::Choice(items.Seq(), weights.Seq()), 10);
    EXPECT_EQ(weights.counts().obtained, 1) << "a lazy weights sequence is read once";
    EXPECT_EQ(items.counts().advanced, 1) << "items after the chosen one are not read";
    // Returning early must still release the items enumerator.
    EXPECT_EQ(items.counts().Live(), 0);
}

TEST(Choice, WeightedFloatIncludesTheTotal) {
    const std::vector<std::string> items{"a", "b", "c"};
    struct Case {
        std::vector<float> weights;
        float draw;
        std::string expected;
    };
    // Unlike the integer form, the draw may equal the total, so a plain "running total exceeds
    // draw" test would find nothing at 3 of 3. The choice then falls to the last item with a
    // positive weight: for {1, 2, 0} that is b, not the zero-weight c. The same rule absorbs
    // rounding when the sum of 0.1, 0.2 and 0.3 is not exactly 0.6.
    const std::vector<Case> cases = {
        {{1.f, 1.f, 1.f}, 0.f, "a"},
        {{1.f, 1.f, 1.f}, 1.5f, "b"},
        {{1.f, 1.f, 1.f}, 3.f, "c"},      // exactly the total
        {{1.f, 2.f, 0.f}, 3.f, "b"},      // the last positive weight takes the top of the range
        {{0.1f, 0.2f, 0.3f}, 0.6f, "c"},  // rounding near the total
        {{0.f, 0.f, 0.f}, 0.f, "Sequence contains no matching element"},
    };
    for (const auto& c : cases) {
        ScopedRandom random;
        random.source->floats = {c.draw};
        std::string got;
        try {
            got = EnumerableExtension::Choice(items, c.weights);
        } catch (const Platform::InvalidOperationError& e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.expected) << "draw " << c.draw;
        ASSERT_EQ(random.source->floatRanges.size(), 1u);
        EXPECT_FLOAT_EQ(random.source->floatRanges[0].first, 0.f);
    }
    ScopedRandom random;
    // Empty input reports "no matching element" here, whereas the unweighted form reports "no
    // elements".
    EXPECT_EQ(
        ErrorText([] { EnumerableExtension::Choice(std::vector<int>{}, std::vector<float>{}); }),
        "Sequence contains no matching element");
}

TEST(Enumerate, IndexesFromStart) {
    auto v = EnumerableExtension::Enumerate(std::vector<std::string>{"a", "b"}).ToVector();
    EXPECT_EQ(v, (std::vector<std::pair<int, std::string>>{{0, "a"}, {1, "b"}}));
    // The optional second argument is the index of the first element, not a number of elements to
    // skip.
    auto five = EnumerableExtension::Enumerate(std::vector<std::string>{"a", "b"}, 5).ToVector();
    EXPECT_EQ(five, (std::vector<std::pair<int, std::string>>{{5, "a"}, {6, "b"}}));
}

TEST(ToEnumerable, ItemAndTuples) {
    EXPECT_EQ(EnumerableExtension::ToEnumerable(7).ToVector(), (std::vector<int>{7}));
    const auto tuple = std::make_tuple(1, std::string("t"), 2.5);
    // Without a type argument each tuple member is wrapped in std::any. The casts below need the
    // exact stored type, so they also prove that no member was converted.
    auto untyped = EnumerableExtension::ToEnumerable(tuple).ToVector();
    ASSERT_EQ(untyped.size(), 3u);
    EXPECT_EQ(std::any_cast<int>(untyped[0]), 1);
    EXPECT_EQ(std::any_cast<std::string>(untyped[1]), "t");
    EXPECT_EQ(std::any_cast<double>(untyped[2]), 2.5);

    // The typed form casts one member per advance: the int arrives normally, and the string fails
    // only when the second advance reaches it.
    auto typed = EnumerableExtension::ToEnumerable<int>(tuple).GetEnumerator();
    ASSERT_TRUE(typed->MoveNext());
    EXPECT_EQ(typed->Current(), 1);
    EXPECT_THROW(typed->MoveNext(), Platform::InvalidCastError);
    EXPECT_THROW(EnumerableExtension::ToEnumerable<std::int64_t>(std::make_tuple(1)).ToVector(),
                 Platform::InvalidCastError)
        << "a 32-bit integer is not a 64-bit one";
}

TEST(Repeat, CountTimes) {
    EXPECT_EQ(EnumerableExtension::Repeat(std::string("x"), 3).ToVector(),
              (std::vector<std::string>{"x", "x", "x"}));
    EXPECT_TRUE(EnumerableExtension::Repeat(1, 0).ToVector().empty());
    EXPECT_TRUE(EnumerableExtension::Repeat(1, -2).ToVector().empty());
    // INT_MIN is the extreme case, since negating it or subtracting one from it would overflow.
    EXPECT_TRUE(EnumerableExtension::Repeat(1, INT_MIN).ToVector().empty());
}

TEST(Cycle, ReadsTheSourceOncePerWalk) {
    Probe<int> src("s", {1, 2});
    // Building the cycle reads nothing. The first round passes the source through and remembers
    // it; later rounds replay that cache. Seven elements therefore cost three advances: two values
    // and the one that finds the end.
    auto cycled = EnumerableExtension::Cycle(src.Seq());
    EXPECT_EQ(src.counts().obtained, 0);
    EXPECT_EQ(TakeN(cycled, 7), (std::vector<int>{1, 2, 1, 2, 1, 2, 1}));
    EXPECT_EQ(src.counts().obtained, 1);
    EXPECT_EQ(src.counts().advanced, 3) << "the source is read to its end once";
    EXPECT_EQ(src.counts().released, 1) << "and released when it ended";
    TakeN(cycled, 1);
    EXPECT_EQ(src.counts().obtained, 2) << "a new walk has its own cache";
    EXPECT_EQ(src.counts().Live(), 0) << "stopping early releases the source";
    // An empty source must end the walk, as looping over an empty cache would never yield or stop.
    EXPECT_TRUE(EnumerableExtension::Cycle(std::vector<int>{}).ToVector().empty());
}

TEST(Split, ByPredicateInOrder) {
    // The first vector receives the elements that satisfy the predicate and the second the rest,
    // both in source order.
    auto [even, odd] =
        EnumerableExtension::Split(std::vector<int>{1, 2, 3, 4}, [](int v) { return v % 2 == 0; });
    EXPECT_EQ(even, (std::vector<int>{2, 4}));
    EXPECT_EQ(odd, (std::vector<int>{1, 3}));
    auto [a, b] = EnumerableExtension::Split(std::vector<int>{}, [](int) { return true; });
    EXPECT_TRUE(a.empty() && b.empty());
}
