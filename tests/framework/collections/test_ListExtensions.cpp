/*
 * Checks the ListExtensions helpers on vectors, maps, sets and lazy sequences: searches, in-place
 * changes, guarded inserts, whole-list reductions, extremes and lazy filters. A recurring theme is
 * the split between nullable items such as shared_ptr and plain ones such as int, since the
 * helpers treat "nothing found" differently for the two. Several tests change one list step by
 * step, so each expectation builds on the calls before it. Where reads or releases matter, the
 * input is a Probe and its counts or shared log are checked after the walk.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/Scripts/Utilities/Extension/ListExtensions.h"
#include "tests/framework/collections/Probe.h"

using namespace Tovarin::Scripts::Utilities::Extension;
using Probes::Probe;
using Probes::TakeN;
using Log = std::vector<std::string>;

namespace {

// A nullable item type when held by shared_ptr. Two nodes with equal values are still different
// pointers, so a test can tell which one was returned.
struct Node {
    int value = 0;
    explicit Node(int v = 0) : value(v) {}
};

// Clone returns the base pointer, so cloning a list of a derived type needs a cast back to that
// type. Circle passes the cast, while Liar is built to fail it.
struct Shape {
    virtual ~Shape() = default;
    virtual std::shared_ptr<Shape> Clone() const = 0;
};
struct Circle : Shape {
    std::shared_ptr<Shape> Clone() const override { return std::make_shared<Circle>(*this); }
};
// Is a Circle by type but clones into a Square, so a list of Circle pointers can hold one and
// still get a wrong type back from Clone.
struct Liar : Circle {
    std::shared_ptr<Shape> Clone() const override;
};
struct Square : Shape {
    std::shared_ptr<Shape> Clone() const override { return std::make_shared<Square>(); }
};
// Defined down here because make_shared needs the complete Square, which is declared after Liar.
std::shared_ptr<Shape> Liar::Clone() const {
    return std::make_shared<Square>();
}

template <class T>
Sequence<T> Of(std::vector<T> v) {
    return Sequence<T>::FromValues(std::move(v));
}

}  // namespace

TEST(ListSearch, FirstIndexStopsAtTheMatch) {
    std::vector<int> list{1, 2, 3, 2};
    std::vector<int> asked;
    // The predicate records each value before answering. Just 1 and 2 are asked, so the search
    // ends at the first match and does not reach the second 2.
    EXPECT_EQ(ListExtensions::FirstIndex(list, [&](int v) { return asked.push_back(v), v == 2; }),
              1);
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(ListExtensions::FirstIndex(list, [](int v) { return v > 9; }), -1);
    // A sequence has no index of its own, so the position is counted while walking.
    EXPECT_EQ(ListExtensions::IndexOf(Of<int>({5, 6}), [](int v) { return v == 6; }), 1);
}

// The list goes {1, 2, 3, 2}, {1, 3, 2}, {1, 7, 2}, {1, 7, 2, 8} and at last gains a 9. Reordering
// the calls breaks the later expectations.
TEST(ListChanges, RemoveReplaceAddOnce) {
    std::vector<int> list{1, 2, 3, 2};
    EXPECT_TRUE(ListExtensions::RemoveFirst(list, [](int v) { return v == 2; }));
    EXPECT_EQ(list, (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(ListExtensions::RemoveFirst(list, [](int v) { return v == 9; }));
    // Both 3 and 2 satisfy the predicate; the 3 comes first and becomes 7, and the 2 behind it
    // stays.
    ListExtensions::AddOrReplace(list, 7, [](int v) { return v >= 2; });
    EXPECT_EQ(list, (std::vector<int>{1, 7, 2})) << "only the first match is overwritten";
    // Nothing matches, so the value is appended.
    ListExtensions::AddOrReplace(list, 8, [](int v) { return v > 100; });
    EXPECT_EQ(list.back(), 8);
    // The 7 put in above is already there: false is returned and the size stays at 4.
    EXPECT_FALSE(ListExtensions::AddOnce(list, 7));
    EXPECT_EQ(list.size(), 4u);
    EXPECT_TRUE(ListExtensions::AddOnce(list, 9));
}

TEST(ListChanges, GetOrAddGrowsOnlyNullableLists) {
    std::vector<int> numbers{1, 2};
    int made = 0;
    // For a plain type a miss gives the default 0. The factory is not run and the list keeps its
    // size, so a caller cannot tell this 0 from a stored one.
    EXPECT_EQ(ListExtensions::GetOrAdd(
                  numbers, [](int v) { return v > 5; }, [&] { return ++made, 9; }),
              0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(numbers.size(), 2u);

    std::vector<std::shared_ptr<Node>> nodes{std::make_shared<Node>(1)};
    // For a nullable type a miss appends a new node, even with no factory given, and returns that
    // same pointer. The test does not ask that the new node satisfy the predicate.
    auto added = ListExtensions::GetOrAdd(nodes, [](const auto& n) { return n && n->value == 5; });
    ASSERT_TRUE(added);
    EXPECT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes.back(), added);
    EXPECT_EQ(ListExtensions::GetOrAdd(nodes, [](const auto& n) { return n->value == 1; }),
              nodes[0]);
    std::vector<std::shared_ptr<Node>> withNull{nullptr};
    // The predicate accepts the null, but a null result is treated as a miss. The made node is
    // added behind it and the null stays in the list.
    ListExtensions::GetOrAdd(
        withNull, [](const auto&) { return true; }, [] { return std::make_shared<Node>(3); });
    EXPECT_EQ(withNull.size(), 2u) << "a matching null counts as not found";
}

TEST(ListReads, PositionalDefaultsAndTypes) {
    std::vector<std::string> list{"a", "b"};
    // One below the range, one equal to the size and one far beyond: each gives the default
    // instead of an error.
    for (int i : {-1, 2, 100}) EXPECT_EQ(ListExtensions::GetAtIndexOrDefault(list, i), "");
    EXPECT_EQ(ListExtensions::GetAtIndexOrDefault(list, 1), "b");

    std::vector<std::shared_ptr<Shape>> shapes{nullptr, std::make_shared<Square>(),
                                               std::make_shared<Circle>()};
    // The leading null has no type to match and is passed over, as is the Square.
    EXPECT_EQ(ListExtensions::FirstOfTypeOrDefault<Circle>(shapes), shapes[2]);
    // The match follows the derived type: a Circle is not a Liar, although a Liar is a Circle.
    EXPECT_EQ(ListExtensions::FirstOfTypeOrDefault<Liar>(shapes), nullptr);
}

TEST(DictionaryAndSetGuards, NullKeysAndDuplicates) {
    std::map<std::shared_ptr<int>, int> byPtr;
    auto key = std::make_shared<int>(1);
    byPtr[key] = 5;
    byPtr[nullptr] = 9;
    EXPECT_EQ(ListExtensions::GetOrDefault(byPtr, std::shared_ptr<int>()), 0)
        << "a null key gives the default even when the map holds one";
    EXPECT_EQ(ListExtensions::GetOrDefault(byPtr, key), 5);

    // The keys are pointers and compare by address, so the same k has to be passed twice to make a
    // duplicate.
    std::map<const char*, int> dict;
    const char* k = "k";
    ListExtensions::AddNonNullKey(dict, k, 1);
    EXPECT_THROW(ListExtensions::AddNonNullKey(dict, k, 2), Platform::DuplicateKeyError);
    // A null key is dropped without an error, while a duplicate throws. Neither adds an entry,
    // hence the size of 1.
    ListExtensions::AddNonNullKey(dict, static_cast<const char*>(nullptr), 3);
    EXPECT_EQ(dict.size(), 1u);

    std::set<std::shared_ptr<int>> set;
    ListExtensions::AddNonNull(set, std::shared_ptr<int>());
    ListExtensions::AddNonNull(set, key);
    EXPECT_EQ(set.size(), 1u);
}

TEST(WholeCollections, CountAllSameSplit) {
    Probe<int> walked("w", {1, 2, 3});
    EXPECT_EQ(ListExtensions::Count(walked.Seq()), 3);
    // Three items and one further advance that reports the end.
    EXPECT_EQ(walked.counts().advanced, 4);
    EXPECT_EQ(ListExtensions::Count(std::vector<int>{1, 2}), 2);

    // An empty list counts as not all the same, and the value beside false is the default, not the
    // first item: {3, 4} gives (false, 0).
    EXPECT_EQ(ListExtensions::AllSame(std::vector<int>{}), (std::pair<bool, int>(false, 0)));
    EXPECT_EQ(ListExtensions::AllSame(std::vector<int>{3, 3, 3}), (std::pair<bool, int>(true, 3)));
    EXPECT_EQ(ListExtensions::AllSame(Of<int>({3, 4})), (std::pair<bool, int>(false, 0)));

    // Matches go to the first list and the rest to the second, each in the original order.
    auto [even, odd] = ListExtensions::SplitOnPredicate(std::vector<int>{1, 2, 3, 4},
                                                        [](int v) { return v % 2 == 0; });
    EXPECT_EQ(even, (std::vector<int>{2, 4}));
    EXPECT_EQ(odd, (std::vector<int>{1, 3}));
}

TEST(WholeCollections, CloneCastsAndRefusesNull) {
    std::vector<std::shared_ptr<Circle>> circles{std::make_shared<Circle>()};
    auto copy = ListExtensions::Clone(circles);
    ASSERT_EQ(copy.size(), 1u);
    // Compares pointers: the copy must be a new object and not a second owner of the old one.
    EXPECT_NE(copy[0], circles[0]);
    std::vector<std::shared_ptr<Circle>> liars{std::make_shared<Liar>()};
    // The wrong type has to surface as an error; a cast that gave null would hide it in the copied
    // list.
    EXPECT_THROW(ListExtensions::Clone(liars), Platform::InvalidCastError);
    std::vector<std::shared_ptr<Circle>> nulls{nullptr};
    EXPECT_THROW(ListExtensions::Clone(nulls), Platform::NullReferenceError);
}

TEST(WholeCollections, ZipApplyForEachRandom) {
    Log log;
    Probe<int> left("l", {1, 2, 3}, &log), right("r", {1, 2, 3, 4, 5}, &log);
    int calls = 0;
    // Left is advanced first and has ended on its fourth advance, so right stays at three. The
    // inputs are then released in reverse, right before left.
    ListExtensions::ZipApply(left.Seq(), right.Seq(), [&](int a, int b) { calls += a == b; });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(right.counts().advanced, 3) << "right is not advanced once left has ended";
    EXPECT_EQ(log.back(), "l.release");
    EXPECT_EQ(log[log.size() - 2], "r.release");

    std::vector<int> list{1, 2, 3};
    std::vector<std::pair<int, int>> seen;
    // The callback gets the value first and the index second.
    ListExtensions::ForEachIndex(list, [&](int v, int i) { seen.emplace_back(v, i); });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}}));
    // push_back may move the vector's storage, which would leave a plain iterator dangling, so the
    // walk has to notice the change.
    EXPECT_THROW(ListExtensions::ForEach(list, [&](int) { list.push_back(0); }),
                 Platform::InvalidOperationError)
        << "changing the list during the walk fails instead of reading freed memory";

    // The seed does not affect the outcome: one item leaves no choice, and an empty list throws.
    std::mt19937 rng(7);
    EXPECT_EQ(ListExtensions::Random(std::vector<int>{42}, rng), 42);
    EXPECT_THROW(ListExtensions::Random(std::vector<int>{}, rng), Platform::OutOfRangeError);
}

// A later item replaces the best only when strictly better, so of the distances 2, 5, 5 the first
// 5 wins. Selectors returning float and double are both covered.
TEST(Extremes, MaxObjMinObjTiesAndDefaults) {
    const std::vector<int> distances{2, 5, 5};
    auto asFloat = [](int v) { return static_cast<float>(v); };
    auto asDouble = [](int v) { return static_cast<double>(v); };
    std::vector<std::shared_ptr<Node>> nodes;
    for (int d : distances) nodes.push_back(std::make_shared<Node>(d));
    auto nodeDistance = [](const std::shared_ptr<Node>& n) {
        return static_cast<double>(n->value);
    };
    EXPECT_EQ(ListExtensions::MaxObj(nodes, nodeDistance), nodes[1]) << "ties keep the earliest";
    std::vector<std::shared_ptr<Node>> mins{std::make_shared<Node>(4), std::make_shared<Node>(1),
                                            std::make_shared<Node>(1)};
    EXPECT_EQ(
        ListExtensions::MinObj(mins, [](const auto& n) { return static_cast<float>(n->value); }),
        mins[1]);
    EXPECT_EQ(ListExtensions::MaxObj(std::vector<int>{3, 7, 7}, asFloat), 7);

    // Infinity is the edge of the comparison: a distance of minus infinity cannot exceed any
    // starting value. Plain items then give the default 0, while the first nullable item is taken
    // because there is no best yet.
    const float inf = std::numeric_limits<float>::infinity();
    auto minusInf = [inf](int) { return -inf; };
    EXPECT_EQ(ListExtensions::MaxObj(std::vector<int>{4, 5}, minusInf), 0)
        << "plain values that never beat the start give the default";
    EXPECT_EQ(ListExtensions::MinObj(std::vector<int>{4, 5}, [inf](int) { return inf; }), 0);
    EXPECT_EQ(ListExtensions::MaxObj(nodes, [inf](const auto&) { return -inf; }), nodes[0])
        << "a nullable best is always taken";
    EXPECT_EQ(ListExtensions::MaxObj(std::vector<int>{}, asDouble), 0);
}

// The overloads return different things. For {5, 2, 2} the plain one gives the element 2, the one
// with a comparer gives the position 1; for an empty list they give 0 and -1.
TEST(Extremes, MinIndexAndMedian) {
    EXPECT_EQ(ListExtensions::MinIndex(std::vector<int>{5, 2, 2}), 2) << "the element itself";
    auto cmp = [](int a, int b) { return a - b; };
    EXPECT_EQ(ListExtensions::MinIndex(std::vector<int>{5, 2, 2}, cmp), 1);
    EXPECT_EQ(ListExtensions::MinIndex(std::vector<int>{}, cmp), -1);
    EXPECT_EQ(ListExtensions::MinIndex(std::vector<int>{}), 0);
    std::vector<std::shared_ptr<int>> withNull{std::make_shared<int>(1), nullptr};
    EXPECT_THROW(ListExtensions::MinIndex(withNull), Platform::NullReferenceError);

    struct Case {
        std::vector<int> list;
        bool sorted;
        int expected;
    };
    // The result is the item at size / 2. Sorting {9, 1, 3, 5} gives {1, 3, 5, 9} and index 2
    // holds 5; with sorted set the list is taken as it stands and index 2 holds 3. An empty list
    // gives the default.
    for (const auto& c : std::vector<Case>{{{9, 1, 3, 5}, false, 5},
                                           {{9, 1, 3, 5}, true, 3},
                                           {{4, 1, 7}, false, 4},
                                           {{}, false, 0},
                                           {{2}, false, 2}}) {
        EXPECT_EQ(ListExtensions::Median(c.list, c.sorted), c.expected);
    }
    EXPECT_EQ(ListExtensions::Median(std::vector<int>{1, 2}), 2) << "the upper middle";
    EXPECT_EQ(ListExtensions::Median(std::vector<int>{8, 6, 7}), 7) << "a reused scratch array";
}

TEST(LazyLists, EveryNthElement) {
    std::vector<int> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(i);
    struct Case {
        int n;
        std::vector<int> expected;
    };
    // Items whose index is a multiple of n are kept, and the sign of n does not matter. Zero and
    // the smallest int need care: the first cannot divide and the second has no positive
    // counterpart. Both keep just the first item.
    for (const auto& c : std::vector<Case>{{3, {0, 3, 6, 9}},
                                           {-3, {0, 3, 6, 9}},
                                           {0, {0}},
                                           {-1, ten},
                                           {1, ten},
                                           {20, {0}},
                                           {std::numeric_limits<int>::min(), {0}}}) {
        EXPECT_EQ(ListExtensions::EveryNthElement(Of(ten), c.n).ToVector(), c.expected)
            << "n " << c.n;
    }
    Probe<int> src("s", ten);
    auto every = ListExtensions::EveryNthElement(src.Seq(), 3);
    EXPECT_EQ(src.counts().obtained, 0);
    EXPECT_EQ(TakeN(every, 2), (std::vector<int>{0, 3}));
    // Items 0 and 3 lie four advances apart from the start: 0, 1, 2, 3. The six items behind them
    // are not read.
    EXPECT_EQ(src.counts().advanced, 4) << "reads only as far as the next item";
    EXPECT_EQ(src.counts().Live(), 0);
}

TEST(LazyLists, TypesEnsureMinLengthNullIndices) {
    std::vector<std::shared_ptr<Shape>> shapes{std::make_shared<Circle>(),
                                               std::make_shared<Square>(), nullptr};
    // Walked by hand because the null fails at its own step, after two types have been delivered.
    // The types are those of the objects, not the declared Shape.
    auto types = ListExtensions::Types(Of(shapes)).GetEnumerator();
    ASSERT_TRUE(types->MoveNext());
    EXPECT_EQ(types->Current(), std::type_index(typeid(Circle)));
    ASSERT_TRUE(types->MoveNext());
    EXPECT_EQ(types->Current(), std::type_index(typeid(Square)));
    EXPECT_THROW(types->MoveNext(), Platform::NullReferenceError);

    // Padding uses the default value up to the minimum length; a longer input is passed on whole
    // and not cut.
    EXPECT_EQ(ListExtensions::EnsureMinLength(Of<int>({7}), 3).ToVector(),
              (std::vector<int>{7, 0, 0}));
    EXPECT_EQ(ListExtensions::EnsureMinLength(Of<int>({7}), 0).ToVector(), (std::vector<int>{7}));
    EXPECT_EQ(ListExtensions::EnsureMinLength(Of<int>({1, 2, 3}), 2).ToVector(),
              (std::vector<int>{1, 2, 3}));

    const std::string a = "a", b = "b";
    EXPECT_EQ(
        ListExtensions::NullIndices(Of<const std::string*>({&a, nullptr, &b, nullptr})).ToVector(),
        (std::vector<int>{1, 3}));
    // A plain int cannot be null, so a 0 does not count as one.
    EXPECT_TRUE(ListExtensions::NullIndices(Of<int>({0, 0})).ToVector().empty());
    auto restart = ListExtensions::NullIndices(Of<const std::string*>({nullptr}));
    // Two walks must agree, so the position has to start at 0 again for each.
    EXPECT_EQ(restart.ToVector(), restart.ToVector());
}
