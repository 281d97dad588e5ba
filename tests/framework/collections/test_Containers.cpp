/*
 * Tests the dictionary, set, array, queue, stack and priority queue helpers and the serialisable
 * dictionary on small literal inputs. Results whose order matters are copied into vectors, so that
 * one comparison covers both content and order. Where the wording of an error counts, ErrorText
 * turns the thrown exception into its message, or into a fixed text if nothing was thrown. Random
 * picks are made predictable by ScopedRandom, which replaces the engine's generator until it
 * leaves scope. Many cases also look at the container after a failure, because what a failed call
 * leaves behind is part of the tested behaviour.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <stack>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/Scripts/Utilities/Extension/ArrayExtensions.h"
#include "framework/Scripts/Utilities/Extension/CollectionExtension.h"
#include "framework/Scripts/Utilities/Extension/CollectionExtensions.h"
#include "framework/Scripts/Utilities/Extension/DictionaryExtension.h"
#include "framework/Scripts/Utilities/Extension/PriorityQueue.h"
#include "framework/Scripts/Utilities/Extension/QueueExtensions.h"
#include "framework/Scripts/Utilities/Extension/SerializedDictionary.h"
#include "framework/Scripts/Utilities/Extension/SetExtensions.h"
#include "framework/Scripts/Utilities/Extension/StackExtensions.h"
#include "framework/Scripts/Utilities/Extension/TupleExtensions.h"
#include "tests/framework/collections/Probe.h"
#include "tests/framework/collections/RandomStub.h"

using namespace Tovarin::Scripts::Utilities::Extension;
using Probes::ErrorText;
using Probes::Of;
using Probes::Probe;
using Probes::TakeN;
using Utilities::Extension::DictionaryExtension;

namespace {

using StrMap = Platform::OrderedMap<std::string, int>;

// Copies the entries out in walk order, so comparing the vectors checks the order of the keys as
// well as their values.
std::vector<std::pair<std::string, int>> Pairs(const StrMap& m) {
    return {m.begin(), m.end()};
}

}  // namespace

// ---- dictionaries ----

TEST(DictionaryMerge, FirstValueWinsAndResultIsNew) {
    // The earliest map holding a key decides its value: b stays 2 from the first map although the
    // second has 3, and c is 4 from the second although the third has 5. Keys appear in the order
    // they are first met.
    const StrMap a{{"a", 1}, {"b", 2}}, b{{"b", 3}, {"c", 4}}, c{{"c", 5}, {"d", 6}};
    auto merged = DictionaryExtension::Merge(&a, &b, &c);
    EXPECT_EQ(Pairs(merged),
              (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}, {"c", 4}, {"d", 6}}));

    const StrMap x{{"x", 1}};
    EXPECT_EQ(Pairs(DictionaryExtension::Merge<StrMap>(nullptr, &x, nullptr)),
              (std::vector<std::pair<std::string, int>>{{"x", 1}}));
    // Null maps count as empty. With nothing but null there is no argument to deduce the map type
    // from, so it is named.
    EXPECT_TRUE(DictionaryExtension::Merge<StrMap>(nullptr).empty());
    // The cast gives the null the type of a list of maps, so this covers a missing list rather
    // than one more missing map.
    EXPECT_TRUE(DictionaryExtension::Merge<StrMap>(
                    nullptr, static_cast<const std::vector<const StrMap*>*>(nullptr))
                    .empty());

    auto copy = DictionaryExtension::Merge(&a);
    copy["z"] = 9;
    EXPECT_EQ(a.size(), 2u) << "the result is a new dictionary";
}

TEST(DictionaryText, DebugStringAndTextForms) {
    // A null value prints as nothing after the equals sign, while its key is still shown.
    Platform::OrderedMap<int, const char*> d{{1, "a"}, {2, nullptr}};
    EXPECT_EQ(DictionaryExtension::ToDebugString(d), "{1=a,2=}");
    EXPECT_EQ(DictionaryExtension::ToDebugString(StrMap{}), "{}");

    // An absent value stays absent under its converted key; the entry is neither dropped nor
    // turned into empty text.
    std::map<int, std::optional<std::string>> withNull{{1, std::nullopt}};
    auto vals = DictionaryExtension::ToStringVals(&withNull);
    ASSERT_EQ(vals.count("1"), 1u);
    EXPECT_EQ(vals.at("1"), std::nullopt);

    std::map<int, int> seven{{1, 7}};
    auto generic = DictionaryExtension::ToGeneric(&seven);
    EXPECT_EQ(std::any_cast<int>(generic.at("1")), 7);
    using IntMap = std::map<int, int>;
    EXPECT_TRUE(DictionaryExtension::ToGeneric<IntMap>(nullptr).empty());

    Platform::OrderedMap<int, std::string> ints{{1, "x"}};
    EXPECT_EQ(DictionaryExtension::ToStringVals(&ints).at("1"), "x");

    struct Key {
        int v;
        bool operator<(const Key& o) const { return v < o.v; }
        std::string ToString() const { return "k"; }
    };
    // The two keys differ by v, so the source map holds both, but each has the text k. Converting
    // keys to text makes them collide, which raises an error instead of losing an entry.
    std::map<Key, int> twoK{{Key{1}, 1}, {Key{2}, 2}};
    EXPECT_THROW(DictionaryExtension::ToGeneric(&twoK), Platform::DuplicateKeyError);

    // A missing key and a key holding an empty any both give nullopt, so the caller can't tell
    // them apart by the result.
    std::map<std::string, std::any> objects{{"five", 5}, {"none", std::any()}};
    EXPECT_EQ(DictionaryExtension::TryGetString(objects, "five"), "5");
    EXPECT_EQ(DictionaryExtension::TryGetString(objects, "missing"), std::nullopt);
    EXPECT_EQ(DictionaryExtension::TryGetString(objects, "none"), std::nullopt);
}

// ---- sets ----

TEST(Sets, BulkChangesUnionAndFirst) {
    std::set<int> set{2, 3};
    SetExtensions::AddRange(set, std::vector<int>{1, 1, 2});
    EXPECT_EQ(set, (std::set<int>{1, 2, 3}));
    // Removing 4, which the set does not hold, is no error; the 3 is still removed.
    SetExtensions::RemoveRange(set, std::vector<int>{3, 4});
    EXPECT_EQ(set, (std::set<int>{1, 2}));

    auto u = SetExtensions::MakeHashSet(std::vector<int>{1, 2}, std::vector<int>{2, 3},
                                        std::vector<int>{});
    EXPECT_EQ(u, (std::unordered_set<int>{1, 2, 3}));
    EXPECT_TRUE(SetExtensions::MakeHashSet(std::vector<Sequence<int>>{}).empty());

    // A single element is used because an unordered set promises no order, so with more the first
    // one would be unpredictable.
    EXPECT_EQ(SetExtensions::First(std::unordered_set<int>{4}), 4);
    EXPECT_EQ(ErrorText([] { SetExtensions::First(std::unordered_set<int>{}); }), "No elements.");
}

TEST(Sets, IgnoreRepeatsAndPositions) {
    // Only neighbours are compared, so the later 0 survives after the 1s. This is not a removal of
    // all duplicates.
    EXPECT_EQ(SetExtensions::IgnoreRepeats(std::vector<int>{0, 0, 1, 1, 0, 2, 2}).ToVector(),
              (std::vector<int>{0, 1, 0, 2}));
    EXPECT_TRUE(SetExtensions::IgnoreRepeats(std::vector<int>{}).ToVector().empty());
    EXPECT_EQ(SetExtensions::IgnoreRepeats(std::vector<int>{5}).ToVector(), (std::vector<int>{5}));
    const std::string a = "a";
    EXPECT_EQ(SetExtensions::IgnoreRepeats(
                  std::vector<const std::string*>{nullptr, nullptr, &a, &a, nullptr})
                  .ToVector(),
              (std::vector<const std::string*>{nullptr, &a, nullptr}))
        << "two absent elements count as equal";

    auto objects = std::vector<std::shared_ptr<std::string>>{
        std::make_shared<std::string>("a"), std::make_shared<std::string>("b"), nullptr};
    EXPECT_EQ(*SetExtensions::EnumerableElementAt(objects, 1), "b");
    // Positions past the end or below zero give a null element rather than an error.
    EXPECT_EQ(SetExtensions::EnumerableElementAt(objects, 3), nullptr);
    EXPECT_EQ(SetExtensions::EnumerableElementAt(objects, -1), nullptr);
    EXPECT_EQ(SetExtensions::EnumerableIndexOf(objects, objects[1]), 1);
    // Shared pointers compare by address, so a new string with the same text does not match. For
    // the same reason a null finds the null element at position 2 below.
    EXPECT_EQ(SetExtensions::EnumerableIndexOf(objects, std::make_shared<std::string>("b")), -1)
        << "an equal but distinct object is not found";
    EXPECT_EQ(SetExtensions::EnumerableIndexOf(objects, std::shared_ptr<std::string>()), 2);
}

TEST(Sets, LimitGroupsCapsEachGroup) {
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"x", "a"}, {"x", "b"}, {"x", "c"}, {"y", "d"}};
    auto groups =
        TupleExtensions::GroupBy(pairs, [](const std::string& k, const std::string&) { return k; });
    // The limit for a group is chosen from its first element. Group x starts with a, so it is cut
    // to two of its three pairs; group y starts with d and may give five, but has just one.
    auto limited =
        SetExtensions::LimitGroups(groups, [](const std::pair<std::string, std::string>& first) {
            return first.second == "a" ? 2 : 5;
        });
    std::vector<std::string> seen;
    for (const auto& p : limited) seen.push_back(p.second);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "d"}));

    // An empty group has no first element to choose a limit from. The error comes at the second
    // MoveNext, after the 1 was delivered, which shows that groups are read one at a time as the
    // walk reaches them.
    std::vector<std::vector<int>> withEmpty{{1}, {}};
    auto bad = SetExtensions::LimitGroups(withEmpty, [](int) { return 1; }).GetEnumerator();
    EXPECT_TRUE(bad->MoveNext());
    EXPECT_EQ(ErrorText([&] { bad->MoveNext(); }), "Sequence contains no elements");
}

// ---- arrays ----

TEST(Arrays, XYIterAndCurveOrder) {
    Array2D<int> grid{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(ArrayExtensions::XYIter(grid).ToVector(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Three rows without columns hold no elements, so the walk ends at once.
    EXPECT_TRUE(ArrayExtensions::XYIter(Array2D<int>(3, 0)).ToVector().empty());

    struct Case {
        std::vector<std::string> in, out;
    };
    // The expected order takes the even positions going up and then the odd ones coming down. For
    // five elements that is 0, 2, 4, 3, 1, giving a, c, e, d, b, so the first two inputs end up at
    // opposite ends.
    for (const auto& c :
         std::vector<Case>{{{}, {}},
                           {{"a"}, {"a"}},
                           {{"a", "b"}, {"a", "b"}},
                           {{"a", "b", "c", "d"}, {"a", "c", "d", "b"}},
                           {{"a", "b", "c", "d", "e"}, {"a", "c", "e", "d", "b"}}}) {
        EXPECT_EQ(ArrayExtensions::CurveOrder(c.in).ToVector(), c.out);
    }
}

TEST(Arrays, ExtremesHashAndEquality) {
    auto id = [](int v) { return static_cast<float>(v); };
    EXPECT_EQ(ArrayExtensions::MaxObj(std::vector<int>{3, 7, 7}, id), 7);
    EXPECT_EQ(ArrayExtensions::MinObj(std::vector<int>{5, 1, 1}, id), 1);
    const double lowest = std::numeric_limits<double>::lowest();
    EXPECT_EQ(ArrayExtensions::MaxObj(std::vector<int>{4, 5}, [&](int) { return lowest; }), 0)
        << "plain values whose distances are all the lowest value give the default";
    // NaN compares false with every number, so no element is ever accepted as the greatest and the
    // int default 0 comes back.
    EXPECT_EQ(ArrayExtensions::MaxObj(std::vector<int>{4, 5}, [](int) { return std::nan(""); }), 0);
    auto objects =
        std::vector<std::shared_ptr<int>>{std::make_shared<int>(4), std::make_shared<int>(5)};
    // Pointer elements behave differently from plain values under the same distances: the first
    // element is returned, not a null.
    EXPECT_EQ(ArrayExtensions::MaxObj(objects, [&](const auto&) { return lowest; }), objects[0]);
    EXPECT_EQ(ArrayExtensions::MinIndex(std::vector<int>{4, 2, 9, 2}), 2);
    EXPECT_EQ(ArrayExtensions::MinIndex(std::vector<int>{}), 0);

    EXPECT_EQ(ArrayExtensions::GetArrayHashCode(std::vector<int>{}), 0);
    EXPECT_EQ(ArrayExtensions::GetArrayHashCode(std::vector<int>{5}), 314159 + 5);
    EXPECT_EQ(ArrayExtensions::GetArrayHashCode(std::vector<int>{1, 2, 3}),
              ArrayExtensions::GetArrayHashCode(std::vector<int>{1, 2, 3}));
    // The position of each element enters the hash, so the same values in reverse order give a
    // different result.
    EXPECT_NE(ArrayExtensions::GetArrayHashCode(std::vector<int>{1, 2, 3}),
              ArrayExtensions::GetArrayHashCode(std::vector<int>{3, 2, 1}));
    // Fifty times the largest int goes far beyond the range of int, where signed overflow would be
    // undefined in C++. The exact value is left open; the check is that hashing the same array
    // again repeats it.
    std::vector<int> big(50, std::numeric_limits<int>::max());
    const auto wrapped = ArrayExtensions::GetArrayHashCode(big);  // wraps without overflow traps
    EXPECT_EQ(wrapped, ArrayExtensions::GetArrayHashCode(big));

    // One array is a prefix of the other, so a comparison that stopped at the shorter length would
    // wrongly call them equal.
    EXPECT_FALSE(ArrayExtensions::ArrayEquals(std::vector<int>{1, 2}, std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(
        ArrayExtensions::ArrayEquals(std::vector<int*>{nullptr}, std::vector<int*>{nullptr}));
    EXPECT_TRUE(ArrayExtensions::ArrayEquals(std::vector<int>{}, std::vector<int>{}));

    std::vector<int> positions;
    ArrayExtensions::ForEachIndex(std::vector<int>{7, 8},
                                  [&](int, int i) { positions.push_back(i); });
    EXPECT_EQ(positions, (std::vector<int>{0, 1}));
}

// ---- collections, queues, stacks ----

TEST(CollectionHelpers, InsertAtIndexGrowsWithDefaults) {
    std::vector<std::string> list{"a"};
    // Index 3 lies beyond the single element, so positions 1 and 2 are filled with empty strings
    // before x is written at 3.
    CollectionExtension::InsertAtIndex(list, 3, std::string("x"));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", "", "x"}));
    std::vector<std::string> two{"a", "b"};
    CollectionExtension::InsertAtIndex(two, 0, std::string("x"));
    EXPECT_EQ(two, (std::vector<std::string>{"x", "b"})) << "a write, nothing moves";
    EXPECT_THROW(CollectionExtension::InsertAtIndex(two, -1, std::string("y")),
                 Platform::OutOfRangeError);
    // The negative index is refused before the list is touched.
    EXPECT_EQ(two.size(), 2u);
}

// AddUnique reports whether it added something, so a duplicate gives false and leaves the size as
// it was.
TEST(CollectionHelpers, GuardedAddsAndIndexReads) {
    std::vector<int> list{1, 2};
    EXPECT_FALSE(CollectionExtension::AddUnique(list, 2));
    EXPECT_EQ(list.size(), 2u);
    std::set<int> set{1};
    EXPECT_TRUE(CollectionExtension::AddUnique(set, 5));
    // With nothing to look for, ContainsAll holds and ContainsAny does not, whatever the list
    // contains.
    EXPECT_TRUE(CollectionExtension::ContainsAll(list, std::vector<int>{}));
    EXPECT_FALSE(CollectionExtension::ContainsAny(list, std::vector<int>{}));
    EXPECT_TRUE(CollectionExtension::ContainsAll(set, std::vector<int>{1, 5}));
    EXPECT_TRUE(CollectionExtension::ContainsAny(list, std::vector<int>{9, 2}));

    std::vector<std::string> ab{"a", "b"};
    EXPECT_EQ(CollectionExtension::IndexOrDefault(ab, 2), "");
    EXPECT_EQ(CollectionExtension::IndexOrDefault(ab, -1), "");
    EXPECT_EQ(CollectionExtension::IndexOrDefault(ab, 1), "b");
    EXPECT_EQ(CollectionExtension::IndexOrDefault(ab, 5, std::string("d")), "d");
    EXPECT_EQ(CollectionExtension::IndexOrDefault(std::set<int>{4, 6}, 1), 6) << "by the walk";
    EXPECT_FALSE(CollectionExtension::HasIndex(ab, 2));

    std::vector<std::shared_ptr<int>> ptrs;
    EXPECT_FALSE(CollectionExtension::AddNotNull(ptrs, std::shared_ptr<int>()));
    // Zero is an ordinary value for a type that has no null, so it is added; only the null pointer
    // above is refused.
    std::vector<int> zeros;
    EXPECT_TRUE(CollectionExtension::AddNotNull(zeros, 0));
    EXPECT_EQ(zeros.size(), 1u);
}

TEST(CollectionHelpers, ChoiceClearAndConversions) {
    Probes::ScopedRandom random;
    // The scripted draw of 1 picks the element at index 1, which is 5. The recorded range 0 to 3
    // shows that the upper bound is the element count and is exclusive.
    random.source->ints = {1};
    EXPECT_EQ(CollectionExtensions::Choice(std::vector<int>{4, 5, 6}), 5);
    EXPECT_EQ(random.source->intRanges.back(), (std::pair<int, int>(0, 3)));
    // The script is used up here, so the stub answers a draw with its lower bound, 0.
    EXPECT_EQ(CollectionExtensions::Choice(std::vector<int>{9}), 9);
    EXPECT_THROW(CollectionExtensions::Choice(std::vector<int>{}), Platform::OutOfRangeError);

    std::vector<int> list{1, 2, 3};
    int sum = 0;
    CollectionExtensions::Clear(list, [&](int v) { sum += v; });
    EXPECT_EQ(sum, 6);
    EXPECT_TRUE(list.empty());
    std::vector<int> kept{1, 2};
    // The callback throws on the second element and the list keeps both, so elements may be
    // dropped only after every callback has returned.
    EXPECT_THROW(CollectionExtensions::Clear(kept,
                                             [](int v) {
                                                 if (v == 2) throw std::runtime_error("no");
                                             }),
                 std::runtime_error);
    EXPECT_EQ(kept.size(), 2u);

    // Both are filled in list order. The stack therefore gives the last element first, and the
    // queue keeps the original order.
    auto stack = CollectionExtensions::ToStack(std::vector<int>{1, 2, 3});
    auto queue = CollectionExtensions::ToQueue(std::vector<int>{1, 2, 3});
    std::vector<int> popped, dequeued;
    while (!stack.empty()) popped.push_back(CollectionExtensions::PopOrDefault(stack));
    while (!queue.empty()) dequeued.push_back(CollectionExtensions::DequeueOrDefault(queue));
    EXPECT_EQ(popped, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(dequeued, (std::vector<int>{1, 2, 3}));

    std::vector<int> arr{1, 2};
    auto view = CollectionExtensions::AsReadOnly(arr);
    arr[0] = 9;
    EXPECT_EQ(view[0], 9) << "later changes show through the view";
}

TEST(CollectionHelpers, FallbacksOnEmptyStacksAndQueues) {
    int made = 0;
    // Counts its calls in made and gives 42, a value no container here holds, so a fallback can't
    // be mistaken for a stored element.
    auto factory = [&] { return ++made, 42; };
    std::stack<int> stack;
    // Without a factory the fallback is the type's default, 0 for int.
    EXPECT_EQ(CollectionExtensions::PeekOrDefault(stack), 0);
    EXPECT_EQ(CollectionExtensions::PopOrDefault(stack, factory), 42);
    EXPECT_TRUE(stack.empty()) << "the factory's value is not pushed";
    stack.push(1);
    EXPECT_EQ(CollectionExtensions::PeekOrDefault(stack, factory), 1);
    EXPECT_EQ(made, 1) << "the factory runs only when empty";
    std::queue<int> queue;
    EXPECT_EQ(CollectionExtensions::PeekOrDefault(queue, factory), 42);
    EXPECT_EQ(CollectionExtensions::DequeueOrDefault(queue), 0);
    EXPECT_TRUE(queue.empty());
}

TEST(CollectionHelpers, RectangularAndJaggedArrays) {
    auto grid = CollectionExtensions::To2DArray(std::vector<std::vector<int>>{{1, 2}, {3, 4}});
    EXPECT_EQ(grid, (Array2D<int>{{1, 2}, {3, 4}}));
    // Two inputs are refused: rows of unequal length, and a list with no rows at all, from which
    // no column count can be taken. Two empty rows, below, are accepted as a 2 by 0 array.
    for (const auto& jagged : std::vector<std::vector<std::vector<int>>>{{{1, 2}, {3}}, {}}) {
        EXPECT_EQ(ErrorText([&] { CollectionExtensions::To2DArray(jagged); }),
                  "The given jagged array is not rectangular");
    }
    auto noColumns = CollectionExtensions::To2DArray(std::vector<std::vector<int>>{{}, {}});
    EXPECT_EQ(noColumns.GetLength(0), 2);
    EXPECT_EQ(noColumns.GetLength(1), 0);
    auto rows = CollectionExtensions::ToJaggedArray(Array2D<int>{{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_TRUE(CollectionExtensions::ToJaggedArray(Array2D<int>(0, 3)).empty());
}

TEST(QueueAndStackHelpers, DequeueIntoListAndRanges) {
    std::queue<int> queue;
    QueueExtensions::AddRange(queue, std::vector<int>{1, 2, 3});
    EXPECT_EQ(QueueExtensions::DequeueIntoList(queue, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.front(), 3);
    EXPECT_TRUE(QueueExtensions::DequeueIntoList(queue, 0).empty());
    EXPECT_TRUE(QueueExtensions::DequeueIntoList(queue, -3).empty());
    EXPECT_EQ(queue.size(), 1u);
    // Only the 3 is left when two are asked for. It is taken first and the error follows, so the
    // caller gets neither a list nor the element back.
    EXPECT_EQ(ErrorText([&] { QueueExtensions::DequeueIntoList(queue, 2); }), "Queue empty.");
    EXPECT_TRUE(queue.empty()) << "the element taken before running out stays removed";

    std::stack<int> stack;
    stack.push(0);
    // Each range is pushed in its own order on top of what is there, so popping gives 3, then 2
    // and 1, and the earlier 0 last.
    StackExtensions::PushRange(stack, std::vector<int>{1, 2});
    StackExtensions::PushRange(stack, Of<int>({3}));
    std::vector<int> order;
    while (!stack.empty()) order.push_back(CollectionExtensions::PopOrDefault(stack));
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0}));
}

// ---- priority queue and serialisable dictionary ----

TEST(PriorityQueueTest, GreatestFirstAndArrivalOrderWithinAPriority) {
    PriorityQueue<std::string, int> q;
    q.Enqueue("a", 1);
    q.Enqueue("b", 3);
    q.Enqueue("c", 2);
    EXPECT_EQ(q.Count(), 3);
    std::vector<std::string> out;
    while (q.Count() > 0) out.push_back(q.Dequeue());
    EXPECT_EQ(out, (std::vector<std::string>{"b", "c", "a"}));

    // With equal priorities the order of arrival decides.
    for (const auto& name : {"a", "b", "c"}) q.Enqueue(name, 5);
    out.clear();
    while (q.Count() > 0) out.push_back(q.Dequeue());
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c"}));

    q.Enqueue("a", 5);
    q.Enqueue("b", 7);
    q.Enqueue("c", 5);
    EXPECT_EQ(q.Dequeue(), "b");
    // Added after b was removed, d must still come behind a and c, which share its priority but
    // arrived earlier. Taking an element out must not disturb the order among equals.
    q.Enqueue("d", 5);
    out.clear();
    while (q.Count() > 0) out.push_back(q.Dequeue());
    EXPECT_EQ(out, (std::vector<std::string>{"a", "c", "d"}));
}

TEST(PriorityQueueTest, ComparersPeekAndEmpty) {
    // Swapping the operands reverses the order: comparing 1 with 3 gives 2, which is positive, so
    // priority 1 counts as the greater and a leaves first.
    PriorityQueue<std::string, int> reversed([](const int& a, const int& b) { return b - a; });
    reversed.Enqueue("a", 1);
    reversed.Enqueue("b", 3);
    EXPECT_EQ(reversed.Peek(), "a");
    // Asked twice because Peek must leave the element in place; the count of 2 confirms it.
    EXPECT_EQ(reversed.Peek(), "a");
    EXPECT_EQ(reversed.Count(), 2);
    EXPECT_EQ(reversed.Dequeue(), "a");
    EXPECT_EQ(reversed.Dequeue(), "b");
    EXPECT_THROW(reversed.Dequeue(), Platform::OutOfRangeError);
    EXPECT_THROW(reversed.Peek(), Platform::OutOfRangeError);
    EXPECT_EQ(reversed.Count(), 0);

    // A comparer may also be an object with a Compare method instead of a callable. Here the
    // longer text is the greater priority.
    struct ByLength {
        int Compare(const std::string& a, const std::string& b) const {
            return static_cast<int>(a.size()) - static_cast<int>(b.size());
        }
    };
    PriorityQueue<int, std::string> byLength{ByLength{}};
    byLength.Enqueue(1, "xx");
    byLength.Enqueue(2, "xxxx");
    EXPECT_EQ(byLength.Dequeue(), 2);

    // A missing priority is refused before anything is stored, so the count stays 0.
    PriorityQueue<int, std::optional<int>> nullable;
    EXPECT_THROW(nullable.Enqueue(1, std::nullopt), Platform::ArgumentMissingError);
    EXPECT_EQ(nullable.Count(), 0);
}

namespace {
struct ScoreTable : SerializedDictionary<std::string, int> {};
// Pointer keys make a null key possible, which the string table can't express.
struct PtrTable : SerializedDictionary<std::shared_ptr<int>, int> {};
}  // namespace

TEST(SerializedDictionaryTest, HooksPairListsUpToTheShorterOne) {
    ScoreTable table;
    // The key k1 is listed twice and the later value wins, so it ends as 3 and three pairs make
    // two entries.
    table.KeyData() = {"k1", "k2", "k1"};
    table.ValueData() = {1, 2, 3};
    table.OnAfterDeserialize();
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("k1"), 3);
    EXPECT_EQ(table.at("k2"), 2);

    // The third key has no value to go with it, so it is left out instead of getting a default.
    table.KeyData() = {"k1", "k2", "k3"};
    table.ValueData() = {1, 2};
    table.OnAfterDeserialize();
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.count("k3"), 0u);

    ScoreTable fresh;
    fresh["x"] = 1;
    fresh["y"] = 2;
    // Serialising refills both lists from the entries, so the key set here by hand has to
    // disappear.
    fresh.KeyData() = {"stale"};
    fresh.OnBeforeSerialize();
    ASSERT_EQ(fresh.KeyData().size(), 2u);
    // Checks each key against the value at the same index rather than a fixed order, since the
    // pairing is what must hold.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(fresh.at(fresh.KeyData()[i]), fresh.ValueData()[i]);

    PtrTable withNull;
    withNull.KeyData() = {std::make_shared<int>(1), nullptr};
    withNull.ValueData() = {1, 2};
    EXPECT_THROW(withNull.OnAfterDeserialize(), Platform::ArgumentMissingError);
    // The pair before the null key was already added when the error came, so a failed load leaves
    // a partly filled table.
    EXPECT_EQ(withNull.size(), 1u);
}

TEST(SerializedDictionaryTest, JsonRoundTripThroughTheHooks) {
    ScoreTable table;
    table["a"] = 1;
    table["b"] = 2;
    // Converting to JSON writes the two lists rather than the entries themselves, and reading back
    // rebuilds the entries from them. Going through text as well checks the form that would be
    // stored.
    Platform::Json json = table;
    EXPECT_EQ(json.at("keyData").size(), 2u);
    EXPECT_EQ(json.at("valueData").size(), 2u);
    auto back = Platform::ParseJson(Platform::DumpJson(json), "test").get<ScoreTable>();
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(back.at("a"), 1);
    EXPECT_EQ(back.at("b"), 2);

    // Three keys meet four values: the spare 4 is ignored, and the repeated k1 takes its later
    // value, 3, just as when the hook is called directly.
    auto uneven =
        Platform::ParseJson(R"({"keyData":["k1","k2","k1"],"valueData":[1,2,3,4]})", "test")
            .get<ScoreTable>();
    EXPECT_EQ(uneven.at("k1"), 3);
    EXPECT_EQ(uneven.size(), 2u);
}
