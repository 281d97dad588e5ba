/*
 * Checks the grid helpers of ArrayUtil, the sequence helpers of ListUtil and the random picks and
 * search of ListExtension, with the stress on edge cases. Many results are lazy, so tests separate
 * what happens at the call from what happens during a walk, by stepping an enumerator by hand or
 * by counting callbacks and Probe reads. Random picks are either scripted through ScopedRandom,
 * which also records the ranges drawn from, or sorted before comparison so that their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/Extension/ArrayUtil.h"
#include "framework/Scripts/Utilities/Extension/ListExtension.h"
#include "framework/Scripts/Utilities/Extension/ListUtil.h"
#include "tests/framework/collections/Probe.h"
#include "tests/framework/collections/RandomStub.h"

using namespace Tovarin::Scripts::Utilities::Extension;
using Probes::ErrorText;
using Probes::Of;
using Probes::Probe;
using Probes::ScopedRandom;
using Probes::TakeN;

namespace {

// A plain class for MakeNew to create through shared_ptr; the test compares pointers, not
// contents.
struct Widget {
    int id = 0;
};

}  // namespace

// ---- grids ----

TEST(Grids, LinesReadLazilyAndFailAtTheFirstAdvance) {
    // The grid is 2 by 3. X is the first index and Y the second, so line X=1 is {4, 5, 6} and line
    // Y=2 is {3, 6}.
    Array2D<int> grid{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(ArrayUtil::ValuesAtX(grid, 1).ToVector(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(ArrayUtil::ValuesAtY(grid, 2).ToVector(), (std::vector<int>{3, 6}));

    // The bounds are met only when an element is read, so a caller that never walks the sequence
    // sees no error.
    auto outside = ArrayUtil::ValuesAtX(grid, 2);  // no failure at the call
    auto e = outside.GetEnumerator();
    EXPECT_EQ(ErrorText([&] { e->MoveNext(); }), "Index was outside the bounds of the array.");
    EXPECT_THROW(ArrayUtil::ValuesAtY(grid, -1).ToVector(), Platform::OutOfRangeError);

    // With a second dimension of 0 there is no element to read or write on a line, so the index 7
    // is never used and cannot fail.
    Array2D<int> noColumns(2, 0);
    EXPECT_TRUE(ArrayUtil::ValuesAtX(noColumns, 7).ToVector().empty());
    ArrayUtil::SetValuesAtX(noColumns, 7, 1);  // stores nothing, fails nothing
}

TEST(Grids, SetLinesAndUnchangedOnFailure) {
    Array2D<int> grid{{1, 2, 3}, {4, 5, 6}};
    ArrayUtil::SetValuesAtX(grid, 0, 9);
    EXPECT_EQ(grid, (Array2D<int>{{9, 9, 9}, {4, 5, 6}}));
    ArrayUtil::SetValuesAtY(grid, 1, 0);
    EXPECT_EQ(grid, (Array2D<int>{{9, 0, 9}, {4, 0, 6}}));
    // Valid Y values are 0 to 2, so 3 fails. The copy shows that the failing call stored nothing
    // in either row.
    const Array2D<int> before = grid;
    EXPECT_THROW(ArrayUtil::SetValuesAtY(grid, 3, 1), Platform::OutOfRangeError);
    EXPECT_EQ(grid, before);
}

TEST(Grids, SecondLastAndMakeNew) {
    EXPECT_EQ(ArrayUtil::SecondLast(std::vector<int>{7, 8, 9}), 9) << "the last element";
    EXPECT_EQ(ArrayUtil::SecondLast(std::vector<int>{7}), 7);
    EXPECT_THROW(ArrayUtil::SecondLast(std::vector<int>{}), Platform::OutOfRangeError);

    // Each slot must hold its own object; filling the vector with copies of one shared_ptr would
    // make all three point to the same Widget.
    auto three = ArrayUtil::MakeNew<std::shared_ptr<Widget>>(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_TRUE(three[0] && three[1] && three[2]);
    EXPECT_NE(three[0], three[1]);
    EXPECT_NE(three[1], three[2]);
    EXPECT_TRUE(ArrayUtil::MakeNew<std::shared_ptr<Widget>>(0).empty());
    // A negative length is reported as an arithmetic overflow, not as an index out of range.
    EXPECT_THROW(ArrayUtil::MakeNew<int>(-1), Platform::ArithmeticOverflowError);
}

// ---- list utilities ----

TEST(ListUtilTest, TakeSameLeadingRun) {
    std::vector<std::pair<int, std::string>> entries{{1, "a"}, {1, "b"}, {2, "c"}, {1, "d"}};
    int calls = 0;
    // The run ends at the first element whose key differs from the leading one. The last entry has
    // key 1 again but lies behind the 2, so it is left out. The counter shows that no key is asked
    // for until the walk.
    auto run = ListUtil::TakeSame(entries, [&](const auto& e) { return ++calls, e.first; });
    EXPECT_EQ(calls, 0);
    auto taken = run.ToVector();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].second, "b");
    EXPECT_EQ(calls, 3) << "the key of the element that ends the run is asked for too";
    EXPECT_TRUE(ListUtil::TakeSame(std::vector<int>{}, [](int v) { return v; }).ToVector().empty());
    EXPECT_EQ(ListUtil::TakeSame(std::vector<int>{4}, [](int v) { return v; }).ToVector(),
              (std::vector<int>{4}));
    // All three keys are equally null, yet they do not form a run: the first element is yielded
    // and the walk ends there.
    auto nullKey =
        ListUtil::TakeSame(std::vector<int>{1, 2, 3}, [](int) { return std::optional<int>(); });
    EXPECT_EQ(nullKey.ToVector(), (std::vector<int>{1})) << "a null first key ends after it";
}

TEST(ListUtilTest, IsSortedAscendingKeepsTheStartValue) {
    struct Case {
        std::vector<int> list;
        bool expected;
    };
    // The previous value starts as the type's default, 0 for int, and the first element is
    // compared with it as well. That makes {-1, 2} unsorted although its own elements ascend.
    // Equal neighbours count as sorted.
    for (const auto& c : std::vector<Case>{{{}, true},
                                           {{1, 2, 2, 3}, true},
                                           {{3, 1}, false},
                                           {{-1, 2}, false},  // the first is compared with 0
                                           {{0, 0}, true}}) {
        EXPECT_EQ(ListUtil::IsSortedAscending(c.list), c.expected);
    }
    // For pointers the default start is null and is skipped, so a first value of -5 passes where a
    // negative int would not. Later comparisons look at the values pointed to, not at the
    // addresses.
    std::vector<std::shared_ptr<int>> single{std::make_shared<int>(-5)};
    EXPECT_TRUE(ListUtil::IsSortedAscending(single)) << "a null start is not compared";
    std::vector<std::shared_ptr<int>> down{std::make_shared<int>(2), std::make_shared<int>(1)};
    EXPECT_FALSE(ListUtil::IsSortedAscending(down));
    // Only a null start is skipped; a null that follows a real element is an error.
    std::vector<std::shared_ptr<int>> nullAfter{std::make_shared<int>(1), nullptr};
    EXPECT_THROW(ListUtil::IsSortedAscending(nullAfter), Platform::NullReferenceError);
}

TEST(ListUtilTest, PrevAndCurrentPairs) {
    using P = PrevAndCurrent<int>;
    // There is one pair per element, not one per neighbouring couple: the first element is paired
    // with the type's default, 0 here and a null pointer below.
    EXPECT_EQ(ListUtil::GetPrevAndCurrentPairs(std::vector<int>{1, 2, 3}).ToVector(),
              (std::vector<P>{{0, 1}, {1, 2}, {2, 3}}));
    const std::string a = "a", b = "b";
    auto refs =
        ListUtil::GetPrevAndCurrentPairs(std::vector<const std::string*>{&a, &b}).ToVector();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].Prev, nullptr);
    EXPECT_EQ(refs[1].Prev, &a);
    EXPECT_TRUE(ListUtil::GetPrevAndCurrentPairs(std::vector<int>{}).ToVector().empty());
}

TEST(ListUtilTest, DepthFirstTraversal) {
    const std::map<std::string, std::vector<std::string>> tree{{"A", {"B", "C"}}, {"B", {"D"}}};
    std::vector<std::string> asked;
    // Children are returned by pointer, so a leaf can answer null. The pointer refers into the
    // tree, which must stay alive and unchanged during the walk. Each request is logged to show
    // when it happens.
    auto children = [&](const std::string& node) -> const std::vector<std::string>* {
        asked.push_back(node);
        auto it = tree.find(node);
        return it == tree.end() ? nullptr : &it->second;  // null for leaves
    };
    auto walk = ListUtil::DepthFirstTraversal(std::string("A"), children);
    using E = NodeAndLevel<std::string>;
    // A node comes before its children, and a subtree is finished before the next sibling: D at
    // level 2 precedes C at level 1.
    EXPECT_EQ(walk.ToVector(), (std::vector<E>{{"A", 0}, {"B", 1}, {"D", 2}, {"C", 1}}));
    asked.clear();
    EXPECT_EQ(TakeN(walk, 1), (std::vector<E>{{"A", 0}}));
    EXPECT_TRUE(asked.empty()) << "a walk stopped after its first node never asks for children";

    // An empty list marks a leaf just as null does. The chain 1, 2, 3 stops at 3, giving three
    // nodes.
    auto empties = ListUtil::DepthFirstTraversal(
        1, [](int n) { return n < 3 ? std::vector<int>{n + 1} : std::vector<int>{}; });
    EXPECT_EQ(empties.ToVector().size(), 3u);
}

TEST(ListUtilTest, ListAndNonNull) {
    EXPECT_EQ(ListUtil::List(1, 2, 3).ToVector(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ListUtil::List<int>().ToVector().empty());
    const std::string a = "a", b = "b";
    // The typed variable gives all three arguments the same pointer type; NonNull drops it and
    // keeps the order of the others.
    const std::string* none = nullptr;
    EXPECT_EQ(ListUtil::NonNull(&a, none, &b).ToVector(),
              (std::vector<const std::string*>{&a, &b}));
    std::vector<int> live{1, 2};
    // A vector argument is walked as the source itself rather than wrapped as one element. It is
    // not copied, so it must outlive the sequence.
    auto seq = ListUtil::List(live);
    auto e = seq.GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    live[1] = 9;
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(e->Current(), 9) << "element changes during a walk are seen";
}

// ---- random list picks ----

TEST(RandomListPicks, GetListRandomDistinctPositions) {
    const std::vector<std::string> seed{"a", "b", "c", "d"};
    {
        ScopedRandom random;
        // The draws are positions: 2 takes c, the second 2 is rejected, 0 takes a, 3 takes d, the
        // second 0 is rejected and 1 takes b. Four picks thus use six draws.
        random.source->ints = {2, 2, 0, 3, 0, 1};
        EXPECT_EQ(ListExtension::GetListRandom(seed, 4),
                  (std::vector<std::string>{"c", "a", "d", "b"}))
            << "repeated positions are drawn again";
    }
    auto all = ListExtension::GetListRandom(seed, 4);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, seed) << "with the count: each element once";
    EXPECT_TRUE(ListExtension::GetListRandom(seed, 0).empty());
    EXPECT_TRUE(ListExtension::GetListRandom(seed, -1).empty());
    ScopedRandom random;
    // Five distinct positions do not exist in four elements, so drawing again on repeats could
    // never finish. The count has to be checked before the first draw.
    EXPECT_THROW(ListExtension::GetListRandom(seed, 5), Platform::OutOfRangeError);
    EXPECT_THROW(ListExtension::GetListRandom(std::vector<int>{}, 1), Platform::OutOfRangeError);
    EXPECT_TRUE(random.source->intRanges.empty()) << "fails before drawing";
}

TEST(RandomListPicks, IntsAndElements) {
    // Without explicit bounds the values lie from 0 up to, but not including, 100.
    auto five = ListExtension::GetRandomListInt(5);
    ASSERT_EQ(five.size(), 5u);
    for (int v : five) EXPECT_TRUE(v >= 0 && v < 100);
    EXPECT_TRUE(ListExtension::GetRandomListInt(0).empty());
    EXPECT_EQ(ListExtension::GetRandomListInt(3, 7, 7), (std::vector<int>{7, 7, 7}))
        << "an empty range gives its minimum";
    EXPECT_EQ(ListExtension::RandomElement(std::vector<int>{5}), 5);
    EXPECT_THROW(ListExtension::RandomElement(std::vector<int>{}), Platform::OutOfRangeError);
}

TEST(RandomListPicks, ShuffleSourceAndPickRandomOrDefault) {
    Probe<int> src("s", {1, 2, 3});
    // The shuffle is lazy and keeps no cache between walks, so a source that can be read only once
    // would not support a second walk.
    auto shuffled = ListExtension::ShuffleSource(src.Seq());
    shuffled.ToVector();
    shuffled.ToVector();
    EXPECT_EQ(src.counts().obtained, 2) << "every walk reads the source again";
    EXPECT_TRUE(ListExtension::ShuffleSource(std::vector<int>{}).ToVector().empty());

    // One element for a count of 3 is padded with two copies of the default. Sorting hides where
    // the padding lands.
    auto padded =
        ListExtension::PickRandomOrDefault(std::vector<std::string>{"a"}, 3, std::string("d"));
    auto got = padded.ToVector();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"a", "d", "d"}));
    // Only the size is checked, because which two of the three elements come out is random.
    auto two =
        ListExtension::PickRandomOrDefault(std::vector<std::string>{"a", "a", "b"}, 2).ToVector();
    EXPECT_EQ(two.size(), 2u);
    EXPECT_TRUE(
        ListExtension::PickRandomOrDefault(std::vector<std::string>{"a"}, 0).ToVector().empty());
    // Without a count a single value is returned, and the default stands in only when the source
    // is empty.
    EXPECT_EQ(ListExtension::PickRandomOrDefault(std::vector<std::string>{}, std::string("d")),
              "d");
    EXPECT_EQ(ListExtension::PickRandomOrDefault(std::vector<std::string>{"a"}, std::string("d")),
              "a");
}

TEST(RandomListPicks, TryGetItemFindsAndNamesMissingArguments) {
    const std::vector<std::string> xyz{"x", "y", "z"};
    std::string item = "unset";
    int index = -1;
    EXPECT_TRUE(ListExtension::TryGetItem(
        &xyz, [](const std::string& s) { return s == "z"; }, item, index));
    EXPECT_EQ(item, "z");
    EXPECT_EQ(index, 2);
    // A failed search still writes both outputs: the item becomes a default string and the index
    // the number of elements searched, 3. A caller must therefore test the returned bool, not look
    // for an index of -1.
    EXPECT_FALSE(ListExtension::TryGetItem(
        &xyz, [](const std::string&) { return false; }, item, index));
    EXPECT_EQ(item, "");
    EXPECT_EQ(index, 3);

    // Recognisable values show that a null argument is rejected before either output is written or
    // the predicate is called, unlike a search that merely finds nothing.
    item = "kept";
    index = 7;
    int calls = 0;
    const std::vector<std::string>* missing = nullptr;
    EXPECT_EQ(ErrorText([&] {
                  ListExtension::TryGetItem(
                      missing, [&](const std::string&) { return ++calls, true; }, item, index);
              }),
              "Value cannot be null. (Parameter 'source')");
    EXPECT_EQ(ErrorText([&] { ListExtension::TryGetItem(&xyz, nullptr, item, index); }),
              "Value cannot be null. (Parameter 'predicate')");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(item, "kept");
    EXPECT_EQ(index, 7);
}
