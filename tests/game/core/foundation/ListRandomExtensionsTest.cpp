/*
 * Checks list filling, lazy and in-place shuffles, pairwise merging and random picks. Shuffle and
 * Merge return sequences that ToList or an iterator walks through, whereas ShuffleList reorders
 * its argument. Fixed seeds make the random order testable: the lazy shuffle can be given its own
 * generator, while ShuffleList draws from the static engine::Random.
 */
#include "engine/core/Random.h"
#include "game/core/extensions/ListExtensions.h"
#include "game/core/extensions/RandomExtensions.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace L = kuvo::ListExtensions;
namespace R = kuvo::RandomExtensions;

TEST(ListExtensions, FillOneAndTwoDimensions) {
    std::vector<int> flat(4, 1);
    L::Fill(flat, 7);
    EXPECT_EQ(flat, (std::vector<int>{7, 7, 7, 7}));
    std::vector<std::vector<int>> grid(2, std::vector<int>(3, 0));
    L::Fill(grid, 5);
    for (const auto& row : grid) EXPECT_EQ(row, (std::vector<int>{5, 5, 5}));
}

TEST(ListExtensions, LazyShuffleIsAPermutationDrawnAtEnumeration) {
    std::vector<int> source{1, 2, 3, 4, 5};
    // The sequence refers to source and reads it only when enumerated, so the 6 added afterwards
    // is included. The source must therefore outlive the sequence.
    auto shuffled = L::Shuffle(source, std::make_shared<kuvo::Rng>(7u));
    source.push_back(6);   // changed after the sequence was made
    std::vector<int> first = shuffled.ToList();
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // The same seed gives the same order; each enumeration goes on with the generator.
    auto a = L::Shuffle(source, std::make_shared<kuvo::Rng>(11u));
    auto b = L::Shuffle(source, std::make_shared<kuvo::Rng>(11u));
    EXPECT_EQ(a.ToList(), b.ToList());

    const std::vector<int> empty;
    EXPECT_TRUE(L::Shuffle(empty).ToList().empty());
    const std::vector<int> one{42};
    EXPECT_EQ(L::Shuffle(one).ToList(), (std::vector<int>{42}));
}

TEST(ListExtensions, LazyShuffleTakingOnlyTheFirstElementsCostsOneDrawEach) {
    std::vector<int> source(1000);
    for (int i = 0; i < 1000; ++i) source[i] = i;
    auto rng = std::make_shared<kuvo::Rng>(3u);
    auto sequence = L::Shuffle(source, rng);
    auto it = sequence.begin();
    // Since source[i] equals i, the picked value is also the drawn index and can be compared
    // directly with the number the twin draws.
    const int firstPick = *it;
    // A generator with the same seed drawing once over [0, 1000) gives the same first element.
    kuvo::Rng twin(3u);
    EXPECT_EQ(firstPick, twin.Next(0, 1000));
}

TEST(ListExtensions, ShuffleWithoutAGeneratorIsRefused) {
    kuvo::test::ErrorLog log;
    const std::vector<int> source{1, 2};
    // A null generator does not throw: it logs an error that names rng and yields an empty
    // sequence.
    EXPECT_TRUE(L::Shuffle(source, nullptr).ToList().empty());
    EXPECT_TRUE(log.Contains("rng"));
}

TEST(ListExtensions, ShuffleListIsBackwardFisherYatesOnTheEngineGenerator) {
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
    engine::Random::InitState(99);
    std::vector<int>& returned = L::ShuffleList(list);
    EXPECT_EQ(&returned, &list);

    // Replay the same draws by hand.
    std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7};
    engine::Random::InitState(99);
    for (int n = static_cast<int>(expected.size()); n > 1;) {
        // Range excludes its upper end, so with n = 8, k is 0 to 7 and the swap partner after the
        // decrement is index 7. The draw must come before the decrement, or the last element could
        // never keep its place.
        const int k = engine::Random::Range(0, n);
        --n;
        std::swap(expected[k], expected[n]);
    }
    EXPECT_EQ(list, expected);

    std::vector<int> single{9};
    L::ShuffleList(single);
    EXPECT_EQ(single, (std::vector<int>{9}));
}

TEST(ListExtensions, MergePadsTheShorterSideWithTheDefault) {
    auto add = [](int a, int b) { return a + b; };
    EXPECT_EQ(L::Merge(std::vector<int>{1, 2, 3}, std::vector<int>{10}, 0, add).ToList(), (std::vector<int>{11, 2, 3}));
    EXPECT_EQ(L::Merge(std::vector<int>{1}, std::vector<int>{10, 20}, 0, add).ToList(), (std::vector<int>{11, 20}));
    const std::vector<int> none;
    EXPECT_TRUE(L::Merge(none, none, 0, add).ToList().empty());
    auto minus = [](int a, int b) { return a - b; };
    // Subtraction shows the argument order and which side is padded: 5 - 1 = 4, then 100 - 2 = 98.
    EXPECT_EQ(L::Merge(std::vector<int>{5}, std::vector<int>{1, 2}, 100, minus).ToList(), (std::vector<int>{4, 98}));
}

TEST(RandomExtensions, IntegerRangeIncludesBothEnds) {
    engine::Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int v = R::Rand(3, 5);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // The upper end is inclusive, and adding 1 to INT_MAX to get an exclusive one would overflow,
    // so this one-value range checks that edge.
    EXPECT_EQ(R::Rand(INT_MAX, INT_MAX), INT_MAX);
    const float f = R::Rand(0.5f, 0.75f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 0.75f);
}

TEST(RandomExtensions, PickOtherThanCurrentNeverReturnsItWhenAnotherExists) {
    engine::Random::InitState(5);
    // Exclusion goes by value, so both 2s are out and only 1 and 3 remain.
    const std::vector<int> list{1, 2, 2, 3};
    for (int i = 0; i < 100; ++i) EXPECT_NE(R::Rand(list, 2), 2);

    // Nothing else to pick: the current value comes back instead of looping forever.
    EXPECT_EQ(R::Rand(std::vector<int>{4, 4, 4}, 4), 4);
    kuvo::test::ErrorLog log;
    // An empty list also gives back the current value, here 8, but logs an error.
    EXPECT_EQ(R::Rand(std::vector<int>{}, 8), 8);
    EXPECT_TRUE(log.Contains("IList is empty"));

    const std::vector<int> array{10, 20, 30};
    const int picked = R::Rand(array);
    EXPECT_TRUE(picked == 10 || picked == 20 || picked == 30);
}
