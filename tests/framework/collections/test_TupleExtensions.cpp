/*
 * Checks query helpers over sequences of pairs, where callbacks receive the two halves as separate
 * arguments, then the enum filter that leaves out excluded names, and a few small predicates. The
 * pair tests cover which item is picked, what an empty input gives, and which operations wait
 * until their result is walked. The enum tests need two things in place before a walk: an
 * exclusion declared for the type, and the value names in the registry, which the EnumIteration
 * fixture adds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/Extension/EnumEnumerableExtensions.h"
#include "framework/Scripts/Utilities/Extension/Item.h"
#include "framework/Scripts/Utilities/Extension/TupleExtensions.h"
#include "platform/core/Registry.h"
#include "tests/framework/collections/Probe.h"

using namespace Tovarin::Scripts::Utilities::Extension;
using P = std::pair<int, std::string>;

namespace {

// Catches everything derived from std::exception and keeps the text, so a test using it checks the
// message and not the exception type.
template <class F>
std::string ErrorText(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// Two pairs share "b", so First, Last and Single each have a different answer for the same
// predicate: the pair 2, the pair 3 and an error.
const std::vector<P> kAbb{{1, "a"}, {2, "b"}, {3, "b"}};

}  // namespace

TEST(PairQueries, FirstLastSingleAndDefaults) {
    int calls = 0;
    // Counts its calls. The total is read right after First, before the later queries raise it
    // further.
    auto isB = [&](int, const std::string& s) {
        ++calls;
        return s == "b";
    };
    EXPECT_EQ(TupleExtensions::First(kAbb, isB), P(2, "b"));
    EXPECT_EQ(calls, 2) << "the walk stops at the match";
    EXPECT_EQ(TupleExtensions::Last(kAbb, isB), P(3, "b"));
    EXPECT_EQ(ErrorText([&] { TupleExtensions::Single(kAbb, isB); }),
              "Sequence contains more than one matching element");
    // The OrDefault form forgives a missing match, not a second one.
    EXPECT_EQ(ErrorText([&] { TupleExtensions::SingleOrDefault(kAbb, isB); }),
              "Sequence contains more than one matching element");

    auto never = [](int, const std::string&) { return false; };
    const std::vector<P> empty;
    // An empty input and an input without a match give the same message, so the text does not tell
    // the two apart.
    for (const auto& f :
         std::vector<std::function<void()>>{[&] { TupleExtensions::First(empty, never); },
                                            [&] { TupleExtensions::Last(kAbb, never); },
                                            [&] { TupleExtensions::Single(kAbb, never); }})
        EXPECT_EQ(ErrorText(f), "Sequence contains no matching element");
    // The default of a pair is the default of both halves, here 0 and an empty string. A caller
    // cannot tell it from a stored pair with those values.
    EXPECT_EQ(TupleExtensions::FirstOrDefault(empty, never), P(0, ""));
    EXPECT_EQ(TupleExtensions::LastOrDefault(kAbb, never), P(0, ""));
    EXPECT_EQ(TupleExtensions::SingleOrDefault(kAbb, never), P(0, ""));
    EXPECT_EQ(TupleExtensions::Single(kAbb, [](int n, const std::string&) { return n == 1; }),
              P(1, "a"));
    using NullablePair = std::pair<int, const char*>;
    EXPECT_EQ(TupleExtensions::FirstOrDefault(std::vector<NullablePair>{},
                                              [](int, const char*) { return true; }),
              NullablePair(0, nullptr));
}

TEST(PairQueries, AnyAllAggregate) {
    int calls = 0;
    auto count = [&](int, const std::string&) { return ++calls, true; };
    const std::vector<P> empty;
    EXPECT_FALSE(TupleExtensions::Any(empty, count));
    // With no pairs nothing can break the condition, so All is true while Any is false. The
    // predicate is not called in either case.
    EXPECT_TRUE(TupleExtensions::All(empty, count));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(TupleExtensions::Any(kAbb, [](int n, const std::string&) { return n == 2; }));
    EXPECT_FALSE(TupleExtensions::All(kAbb, [](int n, const std::string&) { return n < 3; }));

    const std::vector<std::pair<int, int>> nums{{1, 2}, {3, 4}};
    auto add = [](int acc, int a, int b) { return acc + a + b; };
    // The accumulator comes first and the pair's halves follow: 0 + 1 + 2 = 3, then 3 + 3 + 4 =
    // 10. With no pairs the seed comes back unchanged.
    EXPECT_EQ(TupleExtensions::Aggregate(nums, 0, add), 10);
    EXPECT_EQ(TupleExtensions::Aggregate(std::vector<std::pair<int, int>>{}, 7, add), 7);
}

// The selector's result type decides what an empty input gives: an int has no way to say "none"
// and throws, an optional gives nullopt.
TEST(PairQueries, MinMaxWithNullsAndEmpty) {
    const std::vector<std::pair<int, int>> nums{{1, 5}, {2, 3}};
    auto second = [](int, int b) { return b; };
    EXPECT_EQ(TupleExtensions::Min(nums, second), 3);
    EXPECT_EQ(TupleExtensions::Max(nums, second), 5);
    const std::vector<std::pair<int, int>> none;
    EXPECT_EQ(ErrorText([&] { TupleExtensions::Min(none, second); }),
              "Sequence contains no elements");
    EXPECT_EQ(ErrorText([&] { TupleExtensions::Max(none, second); }),
              "Sequence contains no elements");
    auto text = [](int, int) { return std::optional<std::string>("x"); };
    EXPECT_EQ(TupleExtensions::Min(none, text), std::nullopt) << "a nullable result gives null";
    // The pair 1 yields null and the pair 2 yields "z". An empty optional orders below any value,
    // so a plain comparison would return the null as the minimum.
    auto someNull = [](int a, int) {
        return a == 1 ? std::optional<std::string>() : std::optional<std::string>("z");
    };
    EXPECT_EQ(TupleExtensions::Min(nums, someNull), std::optional<std::string>("z"))
        << "null values are skipped";
}

// All five operations share one source and one counter, so a single eager one among them would
// show in the two zero checks before the first walk.
TEST(PairQueries, LazyOperationsCallNothingUntilWalked) {
    Probes::Probe<P> src("s", kAbb);
    int calls = 0;
    auto w = TupleExtensions::Where(src.Seq(),
                                    [&](int, const std::string& s) { return ++calls, s == "b"; });
    auto s = TupleExtensions::Select(src.Seq(),
                                     [&](int n, const std::string&) { return ++calls, n * 2; });
    auto m = TupleExtensions::SelectMany(src.Seq(), [&](int n, const std::string&) {
        ++calls;
        // Parentheses make n copies of n, so 1, 2, 3 flatten to 1, 2, 2, 3, 3, 3; braces would
        // make a list of two numbers.
        return std::vector<int>(static_cast<size_t>(n), n);
    });
    auto g =
        TupleExtensions::GroupBy(src.Seq(), [&](int, const std::string& s) { return ++calls, s; });
    auto o =
        TupleExtensions::OrderBy(src.Seq(), [&](int, const std::string& s) { return ++calls, s; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(src.counts().obtained, 0);
    EXPECT_EQ(w.ToVector(), (std::vector<P>{{2, "b"}, {3, "b"}}));
    EXPECT_EQ(s.ToVector(), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(m.ToVector(), (std::vector<int>{1, 2, 2, 3, 3, 3}));
    EXPECT_EQ(g.ToVector().size(), 2u);
    EXPECT_EQ(o.ToVector().size(), 3u);
    // Five full walks of the same source must leave no enumerator open.
    EXPECT_EQ(src.counts().Live(), 0);
}

TEST(PairQueries, GroupByFirstAppearanceAndStableOrderBy) {
    // The two "x" pairs are not neighbours: grouping gathers them from the whole input, and groups
    // stand in the order in which their keys first appear.
    const std::vector<P> xyx{{1, "x"}, {2, "y"}, {3, "x"}};
    auto groups =
        TupleExtensions::GroupBy(xyx, [](int, const std::string& s) { return s; }).ToVector();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Key(), "x");
    EXPECT_EQ(groups[0].Elements(), (std::vector<P>{{1, "x"}, {3, "x"}}));
    EXPECT_EQ(groups[1].Key(), "y");

    // Sorting by text moves the pair 2 to the front, and the two "b" pairs keep their input order,
    // 1 before 3.
    const std::vector<P> bab{{1, "b"}, {2, "a"}, {3, "b"}};
    auto bySecond = TupleExtensions::OrderBy(bab, [](int, const std::string& s) { return s; });
    EXPECT_EQ(bySecond.ToVector(), (std::vector<P>{{2, "a"}, {1, "b"}, {3, "b"}}));
    // ThenBy acts just within equal first keys. Negating n turns the ascending sort around: -3 is
    // below -1, so 3 now precedes 1, while "a" stays in front.
    auto thenDescending = bySecond.ThenBy([](int n, const std::string&) { return -n; });
    EXPECT_EQ(thenDescending.ToVector(), (std::vector<P>{{2, "a"}, {3, "b"}, {1, "b"}}));
}

TEST(PairQueries, DictionaryUnzipSplitSafeForEach) {
    auto d = TupleExtensions::ToDictionary(std::vector<P>{{1, "a"}, {2, "b"}});
    EXPECT_EQ(d.at(1), "a");
    EXPECT_EQ(d.at(2), "b");
    // A repeated key is an error; the later value does not replace the earlier one.
    EXPECT_THROW(TupleExtensions::ToDictionary(std::vector<P>{{1, "a"}, {1, "b"}}),
                 Platform::DuplicateKeyError);
    std::string a = "a";
    // A null key is refused with its own error type, distinct from the one for duplicates.
    EXPECT_THROW(TupleExtensions::ToDictionary(
                     std::vector<std::pair<const std::string*, int>>{{&a, 1}, {nullptr, 2}}),
                 Platform::ArgumentMissingError);

    auto [nums, texts] = TupleExtensions::Unzip(std::vector<P>{{1, "a"}, {2, "b"}});
    EXPECT_EQ(nums, (std::vector<int>{1, 2}));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
    // An empty input still gives two lists, both empty.
    auto [e1, e2] = TupleExtensions::Unzip(std::vector<P>{});
    EXPECT_TRUE(e1.empty() && e2.empty());

    auto [same, other] = TupleExtensions::Split(std::vector<std::pair<int, int>>{{1, 1}, {2, 3}},
                                                [](int x, int y) { return x == y; });
    EXPECT_EQ(same, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(other, (std::vector<std::pair<int, int>>{{2, 3}}));

    std::vector<P> live{{1, "a"}, {2, "b"}};
    std::vector<int> seen;
    // The first callback empties the list being walked, yet 2 is still visited, so the walk must
    // run over a copy taken beforehand.
    TupleExtensions::SafeForEach(live, [&](int n, const std::string&) {
        seen.push_back(n);
        live.clear();
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// ---- enum iteration ----

enum class Colour { None, Red, Green, Blue };
// Has no exclusion declared and is not registered, and stands for an enum that is iterated in
// full.
enum class Plain { One, Two };
enum class Twice { A, B, C };

// An exclusion is declared by specialising this template, which must come before the first use
// that would instantiate it for Colour. Of the three names one matches a value, one differs in
// case and one is no Colour at all; the last two must be ignored.
template <>
struct Tovarin::Scripts::Utilities::Utils::EnumEnumerableExclude<Colour> {
    static EnumEnumerableExcludeAttribute Attribute() { return {"None", "none", "Purple"}; }
};
// Naming the same value twice must work like naming it once.
template <>
struct Tovarin::Scripts::Utilities::Utils::EnumEnumerableExclude<Twice> {
    static EnumEnumerableExcludeAttribute Attribute() { return {"B", "B"}; }
};

// Exclusions are given as names, so the enum values need registered names before they can be
// matched.
class EnumIteration : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = Platform::Registry::Instance();
        // SetUp runs before each test of the fixture; looking the enum up first keeps it from
        // being added a second time.
        if (!r.Find<Colour>())
            r.AddEnum<Colour>("Colour", "Tests.Colour")
                .Value("None", Colour::None)
                .Value("Red", Colour::Red)
                .Value("Green", Colour::Green)
                .Value("Blue", Colour::Blue);
        if (!r.Find<Twice>())
            r.AddEnum<Twice>("Twice", "Tests.Twice")
                .Value("A", Twice::A)
                .Value("B", Twice::B)
                .Value("C", Twice::C);
    }
};

TEST_F(EnumIteration, SkipsExcludedNamesExactly) {
    const std::vector<Colour> all{Colour::None, Colour::Red, Colour::Green, Colour::Blue};
    std::vector<Colour> visited;
    EnumEnumerableExtensions::ForEachWithoutExclusions(all,
                                                       [&](Colour c) { visited.push_back(c); });
    // None alone is dropped, and the rest keep their order. The eager and the lazy form must agree
    // on this.
    const std::vector<Colour> expected{Colour::Red, Colour::Green, Colour::Blue};
    EXPECT_EQ(visited, expected) << "\"none\" in another case and an unknown name change nothing";
    EXPECT_EQ(EnumEnumerableExtensions::WithoutExclusions(all).ToVector(), expected);

    std::vector<Plain> plain;
    EnumEnumerableExtensions::ForEachWithoutExclusions(std::vector<Plain>{Plain::One, Plain::Two},
                                                       [&](Plain p) { plain.push_back(p); });
    EXPECT_EQ(plain.size(), 2u) << "no declaration: every value";

    // The filter works on the values passed in and not on the enum's own list: both A entries
    // stay, both B entries go, and the order is kept.
    const std::vector<Twice> repeated{Twice::A, Twice::B, Twice::A, Twice::B, Twice::C};
    EXPECT_EQ(EnumEnumerableExtensions::WithoutExclusions(repeated).ToVector(),
              (std::vector<Twice>{Twice::A, Twice::A, Twice::C}));
}

TEST(ItemFunctions, IdentityTruthAndNullTests) {
    EXPECT_TRUE(Item::IsTrue(true));
    EXPECT_TRUE(Item::IsFalse(false));
    EXPECT_EQ(Item::S(std::string("s")), "s");
    const std::string* none = nullptr;
    std::string text;
    EXPECT_TRUE(Item::IsNull(none));
    EXPECT_FALSE(Item::IsNotNull(none));
    // The test looks at the pointer alone, so a valid address counts as not null whatever the
    // string holds.
    EXPECT_TRUE(Item::IsNotNull(&text));
    // An empty shared_ptr counts as null just like a raw pointer.
    EXPECT_TRUE(Item::IsNull(std::shared_ptr<int>()));
}
