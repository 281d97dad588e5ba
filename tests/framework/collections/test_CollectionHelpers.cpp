/*
 * Tests the lazy sequence type and the dictionary, list, tuple and zip helpers. Tracked builds a
 * sequence that writes each get, read, end and release to a log owned by the test, and the tests
 * then compare that log with the results. This makes visible what the results alone can't show:
 * that nothing is read early, how far each input was advanced, and in which order enumerators were
 * released. The log is held by reference, so each test declares it before the sequences that write
 * to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Scripts/Utilities/Extension/DictionaryExtension.h"
#include "framework/Scripts/Utilities/Extension/DictionaryExtensions.h"
#include "framework/Scripts/Utilities/Extension/EnumerableExtension.h"
#include "framework/Scripts/Utilities/Extension/IterTools.h"
#include "framework/Scripts/Utilities/Extension/ListExtension.h"
#include "framework/Scripts/Utilities/Extension/TupleExtensions.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/TextCompare.h"

using namespace Tovarin::Scripts::Utilities::Extension;

namespace {

// A sequence that writes what is done to it: "<name>.get", "<name>.read=<v>", "<name>.end",
// "<name>.release"; an optional element index makes MoveNext fail there.
template <class T>
Sequence<T> Tracked(std::string name, std::vector<T> items, std::vector<std::string>& log,
                    int failAt = -1) {
    // One walk over its own copy of the items. Release is logged by the destructor, so the entry
    // appears however the walk ends: run to its end, abandoned by a break, or cut short by an
    // exception.
    struct E final : IEnumerator<T> {
        std::string name;
        std::vector<T> items;
        std::vector<std::string>* log;
        int failAt;
        size_t next = 0;
        T cur{};
        ~E() override { log->push_back(name + ".release"); }
        bool MoveNext() override {
            // The failure check comes before the end check, so failAt equal to the item count
            // fails where the walk would otherwise end. The default -1 matches no position. A
            // failing step writes no log entry of its own.
            if (static_cast<int>(next) == failAt) throw std::runtime_error(name + " failed");
            if (next >= items.size()) {
                log->push_back(name + ".end");
                return false;
            }
            cur = items[next++];
            log->push_back(name + ".read=" + ToText(cur));
            return true;
        }
        const T& Current() const override { return cur; }
        static std::string ToText(const T& v) {
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return std::to_string(v);
        }
    };
    // The name and items are copied into the lambda, but the log is captured by reference and must
    // outlive the sequence. Each call makes a fresh enumerator starting at 0, which is why a
    // second walk begins again.
    return Sequence<T>([name, items, &log, failAt] {
        log.push_back(name + ".get");
        auto e = std::make_unique<E>();
        e->name = name;
        e->items = items;
        e->log = &log;
        e->failAt = failAt;
        return std::unique_ptr<IEnumerator<T>>(std::move(e));
    });
}

bool Has(const std::vector<std::string>& log, const std::string& s) {
    return std::find(log.begin(), log.end(), s) != log.end();
}

}  // namespace

TEST(SequenceCore, LazyRestartsAndRefusesRewind) {
    std::vector<std::string> log;
    auto s = Tracked<int>("A", {1, 2}, log);
    EXPECT_TRUE(log.empty()) << "creating a sequence reads nothing";
    EXPECT_EQ(s.ToVector(), (std::vector<int>{1, 2}));
    EXPECT_EQ(s.ToVector(), (std::vector<int>{1, 2})) << "a second walk starts over";
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.get"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.release"), 2);
    // Starting over means asking for a new enumerator; an existing one refuses to go back.
    auto e = s.GetEnumerator();
    EXPECT_THROW(e->Reset(), Platform::NotSupportedError);
}

TEST(SequenceCore, AbandonedWalkReleasesEnumerator) {
    std::vector<std::string> log;
    auto s = Tracked<int>("A", {1, 2, 3}, log);
    // Leaving the loop at the first element destroys the loop's enumerator, so the release is
    // already logged when the next statement runs.
    for (int v : s) {
        if (v == 1) break;
    }
    EXPECT_EQ(log.back(), "A.release");
}

TEST(SequenceCore, FromRefSeesLaterChanges) {
    std::vector<int> v{1};
    // FromRef refers to the vector rather than copying it, so the 2 added afterwards is part of
    // the walk. The vector has to outlive the sequence.
    auto s = Sequence<int>::FromRef(v);
    v.push_back(2);
    EXPECT_EQ(s.ToVector(), (std::vector<int>{1, 2}));
}

TEST(GetOrAdd, FactoryRunsOnlyWhenAbsent) {
    std::unordered_map<std::string, int> d{{"a", 1}};
    int calls = 0;
    // The comma expression counts the call and then gives 9. The present key returns its stored 1,
    // so a result of 9 or a count of 1 would show that the factory had run needlessly.
    EXPECT_EQ(DictionaryExtensions::GetOrAdd(d, std::string("a"), [&] { return ++calls, 9; }), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(DictionaryExtensions::GetOrAdd(d, std::string("b"), [&] { return ++calls, 7; }), 7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d.at("b"), 7);

    Platform::OrderedMap<std::string, int> om;
    // Assigning to the call's result overwrites the 3 just stored, which works only because
    // GetOrAdd returns a reference into the map.
    DictionaryExtensions::GetOrAdd(om, std::string("x"), [] { return 3; }) = 4;
    EXPECT_EQ(om.at("x"), 4) << "the returned value is the stored one";
}

TEST(GetOrAdd, FailingFactoryAddsNothing) {
    std::map<int, int> d;
    // The factory has to finish before the key is inserted; otherwise the exception would leave a
    // default value behind under key 1.
    EXPECT_THROW(
        DictionaryExtensions::GetOrAdd(d, 1, []() -> int { throw std::runtime_error("x"); }),
        std::runtime_error);
    EXPECT_TRUE(d.empty());
}

TEST(Copy, NullAndIndependence) {
    using Utilities::Extension::DictionaryExtension;
    // A null source has no type to deduce the map from, so it is named. The result is an empty
    // map, not an error.
    EXPECT_TRUE((DictionaryExtension::Copy<std::map<int, int>>(nullptr).empty()));
    std::map<int, int, std::greater<int>> src{{1, 1}, {2, 2}};
    auto copy = DictionaryExtension::Copy(&src);
    copy.emplace(3, 3);
    EXPECT_EQ(src.size(), 2u);
    EXPECT_EQ(copy.size(), 3u);
}

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return Platform::ToLowerAscii(x) < Platform::ToLowerAscii(y); });
    }
};
// Lowercases before hashing, because keys that CaseInsensitiveEqual treats as equal must have
// equal hashes. Without this, Gold and GOLD could land in different buckets and never be compared.
struct CaseInsensitiveHash {
    std::size_t operator()(const std::string& s) const {
        std::string lower;
        for (char c : s) lower += Platform::ToLowerAscii(c);
        return std::hash<std::string>()(lower);
    }
};
struct CaseInsensitiveEqual {
    bool operator()(const std::string& a, const std::string& b) const {
        return Platform::EqualsIgnoreCase(a, b);
    }
};

// A case-insensitive source gives a copy that tells "Gold" and "gold" apart, for every kind of
// map; the ordered map keeps the source's order.
template <class Map>
void ExpectCaseSensitiveCopy() {
    using Utilities::Extension::DictionaryExtension;
    Map src;
    src.emplace("Gold", 1);
    src.emplace("gem", 2);
    // Checks the premise first: if the source told case apart, the checks on the copy below would
    // prove nothing.
    ASSERT_EQ(src.count("GOLD"), 1u) << "the source ignores case";
    auto copy = DictionaryExtension::Copy(&src);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.count("Gold"), 1u);
    EXPECT_EQ(copy.count("gold"), 0u);
    // In the source this key would collide with Gold. In the copy it is a third entry, and both
    // values stay readable under their own spelling.
    copy.emplace("gold", 3);
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy.at("Gold"), 1);
    EXPECT_EQ(copy.at("gold"), 3);
}

TEST(Copy, ComparesKeysWithTheKeyTypesDefaultEquality) {
    ExpectCaseSensitiveCopy<std::map<std::string, int, CaseInsensitiveLess>>();
    ExpectCaseSensitiveCopy<
        std::unordered_map<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual>>();
    ExpectCaseSensitiveCopy<
        Platform::OrderedMap<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual>>();

    using Utilities::Extension::DictionaryExtension;
    // The keys are in neither alphabetical nor reverse order, so a copy that sorted them would not
    // pass.
    Platform::OrderedMap<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> ordered;
    for (const char* key : {"b", "A", "c"}) ordered.emplace(key, 0);
    std::vector<std::string> order;
    for (const auto& [key, value] : DictionaryExtension::Copy(&ordered)) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "A", "c"}));
}

// An exception from the callback stops the walk at once, so the 4 is never handed over. By the
// time the caller catches it the enumerator has been released.
TEST(ForEach, FailureAfterThirdCallReachesCallerAfterRelease) {
    std::vector<std::string> log;
    auto s = Tracked<int>("A", {1, 2, 3, 4}, log);
    int calls = 0;
    EXPECT_THROW(EnumerableExtension::ForEach(s,
                                              [&](int v) {
                                                  ++calls;
                                                  if (v == 3) throw std::logic_error("stop");
                                              }),
                 std::logic_error);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(log.back(), "A.release");

    calls = 0;
    EnumerableExtension::ForEach(std::vector<int>{}, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(ForEach, PairsSplitIntoTwoArguments) {
    std::vector<std::pair<std::string, int>> pairs{{"a", 1}, {"b", 2}};
    std::string seen;
    TupleExtensions::ForEach(pairs,
                             [&](const std::string& k, int v) { seen += k + std::to_string(v); });
    EXPECT_EQ(seen, "a1b2");
}

// Valid positions run from 0 to the size, where the size itself means the end. Anything outside,
// such as 5 or -1 for two elements, appends instead of failing.
TEST(TryInsert, IndexOutOfRangeAppends) {
    struct Case {
        std::vector<std::string> list;
        int index;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases{
        {{"a", "b"}, 1, {"a", "x", "b"}},
        {{"a", "b"}, 2, {"a", "b", "x"}},
        {{"a", "b"}, 5, {"a", "b", "x"}},
        {{"a", "b"}, -1, {"a", "b", "x"}},
        {{}, 0, {"x"}},
        {{"a", "b"}, 0, {"x", "a", "b"}},
    };
    for (auto& c : cases) {
        ListExtension::TryInsert(c.list, std::string("x"), c.index);
        EXPECT_EQ(c.list, c.expected) << "index " << c.index;
    }
}

TEST(PickRandom, CountsAndIndependentWalks) {
    std::vector<int> three{1, 2, 3};
    auto src = Sequence<int>::FromRef(three);
    EXPECT_TRUE(ListExtension::PickRandom(src, 0).ToVector().empty());
    // A negative count is treated as 0, and the count of 10 below is cut to the three elements
    // available.
    EXPECT_TRUE(ListExtension::PickRandom(src, -2).ToVector().empty());
    auto all = ListExtension::PickRandom(src, 10).ToVector();
    // The order is random, so multisets are compared: each element must come out exactly once, in
    // whatever order.
    EXPECT_EQ(std::multiset<int>(all.begin(), all.end()), (std::multiset<int>{1, 2, 3}));

    std::vector<int> many(20);
    for (int i = 0; i < 20; ++i) many[i] = i;
    auto picks = ListExtension::PickRandom(Sequence<int>::FromRef(many), 20);
    bool differed = false;
    auto first = picks.ToVector();
    // A single walk may repeat the first order by chance, so up to ten more are tried and one
    // difference is enough.
    for (int i = 0; i < 10 && !differed; ++i) differed = picks.ToVector() != first;
    EXPECT_TRUE(differed) << "each walk draws new keys";

    std::vector<int> one{42};
    EXPECT_EQ(ListExtension::PickRandom(Sequence<int>::FromRef(one)), 42);
    std::vector<int> none;
    // Caught by hand rather than with EXPECT_THROW so that the message can be checked too; FAIL
    // covers the case where nothing is thrown.
    try {
        ListExtension::PickRandom(Sequence<int>::FromRef(none));
        FAIL();
    } catch (const Platform::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Sequence contains no elements");
    }
}

// With 3000 draws over three values each is expected about 1000 times, with a standard deviation
// near 26. The bound of 800 lies more than seven deviations below, so a uniform pick practically
// never fails here.
TEST(PickRandom, SingleElementIsRoughlyUniform) {
    std::vector<int> v{0, 1, 2};
    auto src = Sequence<int>::FromRef(v);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) ++counts[ListExtension::PickRandom(src)];
    for (int c : counts) EXPECT_GT(c, 800);
}

TEST(Zip, ShortestInputAndReadCounts) {
    {
        std::vector<std::string> log;
        auto z = IterTools::Zip(Tracked<int>("A", {1, 2, 3}, log),
                                Tracked<std::string>("B", {"a", "b"}, log));
        EXPECT_TRUE(log.empty()) << "lazy";
        auto r = z.ToVector();
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[1], (std::pair<int, std::string>(2, "b")));
        // Inputs are advanced in argument order. On the third step A gives 3 before B reports its
        // end, so that 3 is read and dropped.
        EXPECT_TRUE(Has(log, "A.read=3")) << "the first input is read once more than results";
        std::vector<std::string> tail(log.end() - 2, log.end());
        // Release runs in reverse of the argument order, last input first.
        EXPECT_EQ(tail, (std::vector<std::string>{"B.release", "A.release"}));
    }
    {
        std::vector<std::string> log;
        auto r = IterTools::Zip(Tracked<int>("A", {1, 2}, log),
                                Tracked<std::string>("B", {"a", "b", "c"}, log))
                     .ToVector();
        EXPECT_EQ(r.size(), 2u);
        EXPECT_FALSE(Has(log, "B.read=c")) << "the second is not advanced once the first ends";
    }
    {
        std::vector<std::string> log;
        auto r = IterTools::Zip(Tracked<int>("A", {}, log), Tracked<int>("B", {1}, log)).ToVector();
        EXPECT_TRUE(r.empty());
    }
}

TEST(Zip, ThreeInputsSelectorAndReleaseOrderOnFailure) {
    std::vector<std::string> log;
    auto z = IterTools::Zip(Tracked<int>("A", {1, 2}, log), Tracked<int>("B", {10, 20}, log),
                            Tracked<int>("C", {100, 200}, log), [](int a, int b, int c) {
                                // The first step gives 1 + 10 + 100 = 111. The second has read all
                                // three inputs when the selector throws, so 111 stays the sole
                                // result and all three enumerators still have to be released.
                                if (a == 2) throw std::runtime_error("selector");
                                return a + b + c;
                            });
    std::vector<int> got;
    EXPECT_THROW(for (int v : z) got.push_back(v), std::runtime_error);
    EXPECT_EQ(got, (std::vector<int>{111}));
    std::vector<std::string> tail(log.end() - 3, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"C.release", "B.release", "A.release"}));
}

TEST(Zip, InputFailurePassesOnAfterRelease) {
    std::vector<std::string> log;
    // B fails when asked for its element at index 1, after A has already given its 2. B is
    // released first and A last, so A's release ends the log.
    auto z = IterTools::Zip(Tracked<int>("A", {1, 2}, log), Tracked<int>("B", {1, 2}, log, 1));
    EXPECT_THROW(z.ToVector(), std::runtime_error);
    EXPECT_EQ(log.back(), "A.release");
}

// The form taking a list of sequences differs from the fixed forms above: a step advances all
// inputs even after one has ended, and release follows list order rather than its reverse.
TEST(Zip, ManyInputs) {
    std::vector<std::string> log;
    auto z = IterTools::Zip(std::vector<Sequence<int>>{Tracked<int>("A", {1, 2, 3}, log),
                                                       Tracked<int>("B", {4, 5}, log),
                                                       Tracked<int>("C", {6, 7, 8}, log)});
    auto r = z.ToVector();
    EXPECT_EQ(r, (std::vector<std::vector<int>>{{1, 4, 6}, {2, 5, 7}}));
    EXPECT_TRUE(Has(log, "A.read=3"));
    EXPECT_TRUE(Has(log, "C.read=8")) << "every input advances on the last step";
    std::vector<std::string> tail(log.end() - 3, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"A.release", "B.release", "C.release"}));

    // With no inputs none can end, so the zip yields empty rows without limit. The break is what
    // ends this loop; calling ToVector here would not return.
    auto endless = IterTools::Zip(std::vector<Sequence<int>>{});
    int steps = 0;
    for (const auto& row : endless) {
        EXPECT_TRUE(row.empty());
        if (++steps == 5) break;
    }
    EXPECT_EQ(steps, 5);
}

// Covers the factory that returns a task. Between the check for the key and the insertion the
// caller may run other code, so the key can appear in the meantime.
TEST(GetOrAddAwaited, PresentKeyCompletesAtOnceAndAddedMeanwhileFails) {
    std::map<std::string, int> d{{"a", 1}};
    int calls = 0;
    auto present =
        DictionaryExtensions::GetOrAdd(d, std::string("a"), [&]() -> Platform::Task<int> {
            ++calls;
            co_return 5;
        });
    ASSERT_TRUE(present.IsCompleted());
    EXPECT_EQ(present.GetResult(), 1);
    EXPECT_EQ(calls, 0);

    auto added = DictionaryExtensions::GetOrAdd(
        d, std::string("b"), []() { return Platform::Task<int>::FromResult(7); });
    ASSERT_TRUE(added.IsCompleted()) << "a finished factory task continues without suspending";
    EXPECT_EQ(added.GetResult(), 7);
    EXPECT_EQ(d.at("b"), 7);

    Platform::TaskCompletionSource<int> pending;
    auto raced =
        DictionaryExtensions::GetOrAdd(d, std::string("c"), [&] { return pending.GetTask(); });
    // The call found c absent and is now waiting for the pending task. Storing 3 here and then
    // completing the task with 9 makes the late insertion fail as a duplicate, and the stored 3 is
    // kept.
    d.emplace("c", 3);
    pending.SetResult(9);
    ASSERT_TRUE(raced.IsFaulted());
    EXPECT_THROW(raced.GetResult(), Platform::DuplicateKeyError);
    EXPECT_EQ(d.at("c"), 3);
}
