/*
 * Checks the lazy sequence builders of IterTools: zips over several inputs, products, integer
 * ranges and repeats. Inputs come from Of or from a Probe, the result is walked through ToVector,
 * TakeN or an enumerator, and the delivered rows are compared. A Probe counts how often its
 * sequence was obtained, advanced and released, which lets the tests pin down laziness, the number
 * of reads and the release of inputs after an end, an early stop or a failure. The counts add up
 * over a test, so a check on them depends on the walks made before it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/Scripts/Utilities/Extension/IterTools.h"
#include "tests/framework/collections/Probe.h"

using namespace Tovarin::Scripts::Utilities::Extension;
using Probes::Probe;
using Probes::TakeN;
using Log = std::vector<std::string>;

namespace {

// T has to be written out when the argument is a braced list, because the list alone gives the
// compiler nothing to deduce it from.
template <class T>
Sequence<T> Of(std::vector<T> v) {
    return Sequence<T>::FromValues(std::move(v));
}

// Turns a throw into text so that a test can compare the exact message. InvalidOperationError
// alone is caught; another exception type escapes and fails the test, and a call that does not
// throw gives a marker that no expected message equals.
std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const Platform::InvalidOperationError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(StrictZip, EqualLengthsPairUpAndEnd) {
    auto r = IterTools::StrictZip(Of<int>({1, 2, 3}), Of<std::string>({"a", "b", "c"})).ToVector();
    EXPECT_EQ(r, (std::vector<std::pair<int, std::string>>{{1, "a"}, {2, "b"}, {3, "c"}}));
    // Two empty inputs have equal length, so this is a plain end and not a mismatch.
    EXPECT_TRUE(IterTools::StrictZip(Of<int>({}), Of<int>({})).ToVector().empty());
}

// Both orders are tried because a zip that stopped at the first ended input would still look right
// in one of them: with the short input first, the other would be left at two advances instead of
// three.
TEST(StrictZip, ShortInputFailsOnTheAdvancePastItWithBothReleased) {
    for (bool shortFirst : {false, true}) {
        Probe<int> numbers("n", shortFirst ? std::vector<int>{1, 2} : std::vector<int>{1, 2, 3});
        Probe<std::string> letters("l", shortFirst ? std::vector<std::string>{"a", "b", "c"}
                                                   : std::vector<std::string>{"a", "b"});
        auto zipped = IterTools::StrictZip(numbers.Seq(), letters.Seq());
        EXPECT_EQ(numbers.counts().obtained, 0) << "the call touches nothing";
        // Walked by hand, since ToVector would throw and lose both the good pairs and the moment
        // of failure.
        auto e = zipped.GetEnumerator();
        EXPECT_TRUE(e->MoveNext());
        EXPECT_TRUE(e->MoveNext());
        EXPECT_EQ(e->Current(), (std::pair<int, std::string>(2, "b")));
        // On the third advance one side has an item and the other has none. With numbers {1, 2}
        // and letters {a, b, c} the walk gives (1, a) and (2, b), then throws.
        EXPECT_EQ(Message([&] { e->MoveNext(); }), "The number of items is different");
        // Checked while e is still alive, so the release must come from the failure itself and not
        // from the enumerator's destructor.
        EXPECT_EQ(numbers.counts().released, 1);
        EXPECT_EQ(letters.counts().released, 1);
        EXPECT_EQ(numbers.counts().advanced, 3);
        EXPECT_EQ(letters.counts().advanced, 3) << "every input advances at every step";
        EXPECT_FALSE(e->MoveNext()) << "a failed walk stays ended";
    }
    // Here the mismatch shows on the first advance, before any pair is delivered.
    EXPECT_EQ(Message([] { IterTools::StrictZip(Of<int>({}), Of<int>({1})).ToVector(); }),
              "The number of items is different");
}

// The first step gives (1, 1, 1). On the second, the first two inputs still have a 2 while the
// third has ended, so the step fails with two advances on each.
TEST(StrictZip, ThreeInputsAdvanceAllBeforeFailing) {
    Probe<int> a("a", {1, 2}), b("b", {1, 2}), c("c", {1});
    auto e = IterTools::StrictZip(a.Seq(), b.Seq(), c.Seq()).GetEnumerator();
    EXPECT_TRUE(e->MoveNext());
    EXPECT_EQ(e->Current(), (std::tuple<int, int, int>(1, 1, 1)));
    EXPECT_THROW(e->MoveNext(), Platform::InvalidOperationError);
    EXPECT_EQ(a.counts().advanced, 2);
    EXPECT_EQ(b.counts().advanced, 2);
    EXPECT_EQ(c.counts().advanced, 2);
}

TEST(StrictZip, ArrayForm) {
    auto ok = IterTools::StrictZip(std::vector<Sequence<int>>{Of<int>({1, 2}), Of<int>({3, 4})});
    EXPECT_EQ(ok.ToVector(), (std::vector<std::vector<int>>{{1, 3}, {2, 4}}));
    // The row {1, 3} must still come out: lengths are compared step by step while walking, not up
    // front.
    auto bad = IterTools::StrictZip(std::vector<Sequence<int>>{Of<int>({1, 2}), Of<int>({3})});
    auto e = bad.GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(e->Current(), (std::vector<int>{1, 3}));
    EXPECT_THROW(e->MoveNext(), Platform::InvalidOperationError);
    EXPECT_TRUE(IterTools::StrictZip(std::vector<Sequence<int>>{}).ToVector().empty())
        << "no inputs deliver nothing";
}

// The longer side sets the number of rows, and the ended side supplies the default of its type:
// nullptr for a pointer, 0 for an int. Either side may be the short one.
TEST(ZipLongest, FillsEndedInputsWithDefaults) {
    std::string a = "a", b = "b";
    auto refs = IterTools::ZipLongest(Of<int>({1, 2, 3}), Of<const std::string*>({&a})).ToVector();
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].second, &a);
    EXPECT_EQ(refs[1].second, nullptr);
    EXPECT_EQ(refs[2], (std::pair<int, const std::string*>(3, nullptr)));
    auto plain = IterTools::ZipLongest(Of<int>({1}), Of<std::string>({"a", "b"})).ToVector();
    EXPECT_EQ(plain, (std::vector<std::pair<int, std::string>>{{1, "a"}, {0, "b"}}));
    EXPECT_TRUE(IterTools::ZipLongest(Of<int>({}), Of<int>({})).ToVector().empty());
}

// Two rows take three steps: {1, 10, 0}, {2, 0, 0}, then the step that finds all inputs ended.
// Hence three advances each, even for p3, which had nothing to give from the start.
TEST(ZipLongest, ArrayFormFillsDefaultsAndKeepsAdvancingEndedInputs) {
    Probe<int> p1("p1", {1, 2}), p2("p2", {10}), p3("p3", {});
    auto zipped = IterTools::ZipLongest(std::vector<Sequence<int>>{p1.Seq(), p2.Seq(), p3.Seq()});
    auto rows = zipped.ToVector();
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{1, 10, 0}, {2, 0, 0}}));
    EXPECT_EQ(p3.counts().advanced, 3) << "an ended input is advanced at every step";
    EXPECT_EQ(p2.counts().advanced, 3);
    EXPECT_EQ(p1.counts().released + p2.counts().released + p3.counts().released, 3);
    EXPECT_TRUE(IterTools::ZipLongest(std::vector<Sequence<int>>{}).ToVector().empty());
}

// Each input has its own decimal digit, so a value in the wrong slot shows. The first step is
// 1*100 + 2*10 + 0 = 120; in the second just the middle input is left, 0*100 + 3*10 + 0 = 30.
TEST(ZipLongest, ThreeInputSelector) {
    auto r =
        IterTools::ZipLongest(Of<int>({1}), Of<int>({2, 3}), Of<int>({}), [](int a, int b, int c) {
            return a * 100 + b * 10 + c;
        }).ToVector();
    EXPECT_EQ(r, (std::vector<int>{120, 30}));
}

// Stops each form after one item and checks what was released and in which order. Zips with
// separate arguments release the last input first, as nested scopes would; zips over a vector
// release in input order.
TEST(Zips, ReleaseOrderAndEarlyStop) {
    struct Case {
        const char* name;
        // The forms yield different item types, so each walk is hidden behind one common
        // signature.
        std::function<void(Sequence<int>, Sequence<int>, Sequence<int>)> walkOne;
        // An empty list leaves the order unchecked. The product case uses it and is held to the
        // final count of live enumerators alone.
        std::vector<std::string> releases;
    };
    // Takes one row of the two available, so a zip is dropped before it reaches its own end.
    auto first = [](auto seq) { TakeN(seq, 1); };
    std::vector<Case> cases = {
        {"Zip3",
         [&](auto a, auto b, auto c) { first(IterTools::Zip(a, b, c)); },
         {"c.release", "b.release", "a.release"}},
        {"StrictZip3",
         [&](auto a, auto b, auto c) { first(IterTools::StrictZip(a, b, c)); },
         {"c.release", "b.release", "a.release"}},
        {"ZipLongest3",
         [&](auto a, auto b, auto c) { first(IterTools::ZipLongest(a, b, c)); },
         {"c.release", "b.release", "a.release"}},
        {"ZipArray",
         [&](auto a, auto b, auto c) {
             first(IterTools::Zip(std::vector<Sequence<int>>{a, b, c}));
         },
         {"a.release", "b.release", "c.release"}},
        {"StrictZipArray",
         [&](auto a, auto b, auto c) {
             first(IterTools::StrictZip(std::vector<Sequence<int>>{a, b, c}));
         },
         {"a.release", "b.release", "c.release"}},
        {"ZipLongestArray",
         [&](auto a, auto b, auto c) {
             first(IterTools::ZipLongest(std::vector<Sequence<int>>{a, b, c}));
         },
         {"a.release", "b.release", "c.release"}},
        {"ProductArray",
         [&](auto a, auto b, auto c) {
             first(IterTools::Product(std::vector<Sequence<int>>{a, b, c}));
         },
         {}},
    };
    for (const auto& c : cases) {
        Log log;
        // All three probes write to one log, because separate logs could not show the order
        // between them.
        Probe<int> a("a", {1, 2}, &log), b("b", {3, 4}, &log), cc("c", {5, 6}, &log);
        c.walkOne(a.Seq(), b.Seq(), cc.Seq());
        std::vector<std::string> releases;
        for (const auto& l : log)
            if (l.find("release") != std::string::npos) releases.push_back(l);
        if (!c.releases.empty()) {
            EXPECT_EQ(releases, c.releases) << c.name;
        }
        EXPECT_EQ(a.counts().Live() + b.counts().Live() + cc.counts().Live(), 0) << c.name;
    }
}

// A zip holds its inputs and not a position, so two ToVector calls obtain each input twice.
TEST(Zips, EveryWalkStartsOverAndFailuresRelease) {
    Probe<int> a("a", {1, 2}), b("b", {3, 4});
    auto z = IterTools::ZipLongest(a.Seq(), b.Seq());
    z.ToVector();
    z.ToVector();
    EXPECT_EQ(a.counts().obtained, 2);
    EXPECT_EQ(b.counts().obtained, 2);

    Probe<int> bad("bad", {1, 2, 3});
    // This failure comes from an input and not from a length mismatch. It has to reach the caller
    // and still leave both enumerators released, the healthy one included.
    bad.FailAt(1);
    Probe<int> ok("ok", {1, 2, 3});
    EXPECT_THROW(IterTools::StrictZip(ok.Seq(), bad.Seq()).ToVector(), std::runtime_error);
    EXPECT_EQ(ok.counts().Live(), 0);
    EXPECT_EQ(bad.counts().Live(), 0);

    auto rows = IterTools::ZipLongest(std::vector<Sequence<int>>{Of<int>({1}), Of<int>({2})});
    auto e = rows.GetEnumerator();
    // An enumerator cannot be rewound; starting over takes a new GetEnumerator call.
    EXPECT_THROW(e->Reset(), Platform::NotSupportedError);
}

// The first input is the outer loop, so the last position changes fastest. Two outer items mean
// two walks of seconds and 2 * 3 = 6 pairs.
TEST(Product, TwoAndThreeInputsNestWalks) {
    Probe<int> firsts("f", {1, 2});
    Probe<std::string> seconds("s", {"a", "b", "c"});
    auto p = IterTools::Product(firsts.Seq(), seconds.Seq());
    EXPECT_EQ(p.ToVector(), (std::vector<std::pair<int, std::string>>{
                                {1, "a"}, {1, "b"}, {1, "c"}, {2, "a"}, {2, "b"}, {2, "c"}}));
    EXPECT_EQ(firsts.counts().obtained, 1);
    EXPECT_EQ(seconds.counts().obtained, 2) << "second is walked anew per element of first";

    auto three =
        IterTools::Product(Of<int>({1, 2}), Of<std::string>({"a"}), Of<std::string>({"x", "y"}))
            .ToVector();
    using T3 = std::tuple<int, std::string, std::string>;
    EXPECT_EQ(three, (std::vector<T3>{{1, "a", "x"}, {1, "a", "y"}, {2, "a", "x"}, {2, "a", "y"}}));

    // An empty inner input does not end the outer walk: it is obtained for 1 and again for 2, and
    // no pair comes out.
    Probe<int> empty("e", {});
    EXPECT_TRUE(IterTools::Product(Of<int>({1, 2}), empty.Seq()).ToVector().empty());
    EXPECT_EQ(empty.counts().obtained, 2);
}

// Unlike the pair form, this one obtains each input once and keeps its items, so b is read once
// although 3, 4, 5 appear under both 1 and 2.
TEST(Product, ArrayFormMaterialisesEachInputOnce) {
    Probe<int> a("a", {1, 2}), b("b", {3, 4, 5});
    auto p = IterTools::Product(std::vector<Sequence<int>>{a.Seq(), b.Seq()});
    EXPECT_EQ(a.counts().obtained, 0);
    auto rows = p.ToVector();
    EXPECT_EQ(rows,
              (std::vector<std::vector<int>>{{1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}}));
    EXPECT_EQ(a.counts().obtained, 1);
    EXPECT_EQ(b.counts().obtained, 1);

    // The empty input empties the result, yet the counts still add up to 3: reading does not stop
    // at the input that has nothing.
    Probe<int> x("x", {1, 2}), none("none", {}), z("z", {3});
    EXPECT_TRUE(IterTools::Product(std::vector<Sequence<int>>{x.Seq(), none.Seq(), z.Seq()})
                    .ToVector()
                    .empty());
    EXPECT_EQ(x.counts().obtained + none.counts().obtained + z.counts().obtained, 3);

    EXPECT_EQ(IterTools::Product(std::vector<Sequence<int>>{Of<int>({7, 8})}).ToVector(),
              (std::vector<std::vector<int>>{{7}, {8}}));
    // The zips deliver nothing for no inputs, but a product has exactly one way to choose nothing.
    EXPECT_EQ(IterTools::Product(std::vector<Sequence<int>>{}).ToVector(),
              (std::vector<std::vector<int>>{{}}))
        << "no inputs: one empty array, then the end";
}

// The second argument is the number of positions in a row, so two items give 2, 4 and 8 rows for
// 1, 2 and 3.
TEST(Product, PowerForm) {
    auto ab = Of<std::string>({"a", "b"});
    EXPECT_EQ(IterTools::Product(ab, 1).ToVector(),
              (std::vector<std::vector<std::string>>{{"a"}, {"b"}}));
    EXPECT_EQ(
        IterTools::Product(ab, 2).ToVector(),
        (std::vector<std::vector<std::string>>{{"a", "a"}, {"a", "b"}, {"b", "a"}, {"b", "b"}}));
    auto cube = IterTools::Product(ab, 3).ToVector();
    ASSERT_EQ(cube.size(), 8u);
    EXPECT_EQ(cube.front(), (std::vector<std::string>{"a", "a", "a"}));
    EXPECT_EQ(cube.back(), (std::vector<std::string>{"b", "b", "b"}));
    // Three positions, three obtains: the source is read once per position and the items are not
    // shared between them.
    Probe<int> counted("c", {1, 2});
    IterTools::Product(counted.Seq(), 3).ToVector();
    EXPECT_EQ(counted.counts().obtained, 3);
}

// The stop value is left out, and a stop at or below start gives an empty sequence, not a
// descending one or an error. With one argument the range starts at 0.
TEST(Range, HalfOpenAscending) {
    struct Case {
        int start, stop;
        std::vector<int> expected;
    };
    for (const auto& c : std::vector<Case>{{0, 3, {0, 1, 2}},
                                           {2, 5, {2, 3, 4}},
                                           {-2, 1, {-2, -1, 0}},
                                           {5, 5, {}},
                                           {5, 2, {}},
                                           {0, 0, {}},
                                           {0, -1, {}}}) {
        EXPECT_EQ(IterTools::Range(c.start, c.stop).ToVector(), c.expected)
            << c.start << ".." << c.stop;
    }
    EXPECT_EQ(IterTools::Range(3).ToVector(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(IterTools::Range(INT_MAX - 2, INT_MAX).ToVector(),
              (std::vector<int>{INT_MAX - 2, INT_MAX - 1}))
        << "ends at the largest integer minus one without overflow";
}

// The lambda's return type picks the overload: one that returns a value is a factory for a lazy
// sequence, a void one is an action that runs at once.
TEST(Repeat, FactoryPerItemAndActionAtTheCall) {
    int calls = 0;
    auto three = IterTools::Repeat([&] { return ++calls; }, 3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(three.ToVector(), (std::vector<int>{1, 2, 3}));
    // Reset because a new walk calls the factory afresh instead of reusing the items made above.
    calls = 0;
    TakeN(three, 1);
    EXPECT_EQ(calls, 1) << "one item taken, one factory call";
    // INT_MIN is included because code that negated or decremented the count would overflow there.
    for (int count : {0, -5, INT_MIN}) {
        calls = 0;
        EXPECT_TRUE(IterTools::Repeat([&] { return ++calls; }, count).ToVector().empty());
        EXPECT_EQ(calls, 0);
    }
    int actions = 0;
    IterTools::Repeat([&] { ++actions; }, 4);
    EXPECT_EQ(actions, 4);
    IterTools::Repeat([&] { ++actions; }, -1);
    EXPECT_EQ(actions, 4);
}
