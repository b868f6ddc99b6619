/*
 * Checks the object pool through its four hooks, which write each create, get, release and destroy
 * into a journal. Get takes the latest returned object, or creates one if none is free, and then
 * runs the get hook. Release runs the release hook first, then keeps the object or, at the
 * maximum, destroys it. CountAll covers free and lent objects together.
 */
#include "game/core/pool/ObjectPool.h"
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include <string>

namespace kuvo {
namespace {

// Objects are numbers; the hooks write what happened into a journal.
struct Journal {
    int next = 1;
    std::string events;
    // The hooks capture this, so the journal must stay in place and outlive the pool. The tests
    // declare it first for that reason.
    ObjectPool<int>::Hooks Hooks() {
        // The event is written before next goes up, so c1 names the object that is returned as 1.
        return {[this] { events += "c" + std::to_string(next) + " "; return next++; },
                [this](int& i) { events += "g" + std::to_string(i) + " "; },
                [this](int& i) { events += "r" + std::to_string(i) + " "; },
                [this](int& i) { events += "d" + std::to_string(i) + " "; }};
    }
};

TEST(ObjectPool, TakeReleaseAndMaximumAsATable) {
    // Each step: 'g' takes (result pushed on a stack of lent objects), 'r' returns the newest lent one.
    struct Case { const char* Name; int MaxSize; const char* Steps; const char* Events; int Free; int All; };
    // In gggrrr with a maximum of 2, objects 3 and 2 fill the free list, so 1 is released and then
    // destroyed. The maximum limits free objects only: three were lent at once.
    const Case cases[] = {
        {"first take creates", 2, "g", "c1 g1 ", 0, 1},
        {"a returned object is reused", 2, "grg", "c1 g1 r1 g1 ", 0, 1},
        {"two lent, two new", 2, "gg", "c1 g1 c2 g2 ", 0, 2},
        {"returns up to the maximum are kept", 2, "ggrr", "c1 g1 c2 g2 r2 r1 ", 2, 2},
        {"a return beyond the maximum is destroyed", 2, "gggrrr", "c1 g1 c2 g2 c3 g3 r3 r2 r1 d1 ", 2, 2},
        {"the latest returned is taken first", 3, "ggrrg", "c1 g1 c2 g2 r2 r1 g1 ", 1, 2},
    };
    for (const Case& c : cases) {
        Journal journal;
        ObjectPool<int> pool(journal.Hooks(), true, 10, c.MaxSize);
        std::vector<int> lent;
        for (const char* s = c.Steps; *s; ++s) {
            if (*s == 'g') lent.push_back(pool.Get());
            else { pool.Release(lent.back()); lent.pop_back(); }
        }
        EXPECT_EQ(journal.events, c.Events) << c.Name;
        EXPECT_EQ(pool.CountInactive(), c.Free) << c.Name;
        EXPECT_EQ(pool.CountAll(), c.All) << c.Name;
    }
}

TEST(ObjectPool, ReleasingAFreeObjectTwiceIsRefusedWhenChecked) {
    Journal journal;
    ObjectPool<int> pool(journal.Hooks(), true);
    const int item = pool.Get();
    EXPECT_TRUE(pool.Release(item));
    // Opened after the good release, so the one error belongs to the refused call.
    testing_support::ExpectLog log;
    EXPECT_FALSE(pool.Release(item));
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1);
    EXPECT_EQ(journal.events, "c1 g1 r1 ");   // no second release hook
}

// The free list then holds the same object twice, and two takers could get it at once. With the
// check off, callers must return each object just once.
TEST(ObjectPool, WithoutTheCheckADoubleReleaseIsStoredTwice) {
    Journal journal;
    ObjectPool<int> pool(journal.Hooks(), false);
    const int item = pool.Get();
    pool.Release(item);
    EXPECT_TRUE(pool.Release(item));
    EXPECT_EQ(pool.CountInactive(), 2);
}

TEST(ObjectPool, ClearAndPruneForgetFreeObjects) {
    Journal journal;
    ObjectPool<int> pool(journal.Hooks());
    const int a = pool.Get(), b = pool.Get(), c = pool.Get();
    pool.Release(a);
    pool.Release(b);
    // Prune drops the free objects that the predicate accepts: 1 goes, 2 stays free and 3 is still
    // lent, which makes two in all.
    pool.Prune([](int i) { return i == 1; });
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.CountAll(), 2);
    pool.Clear();
    EXPECT_EQ(journal.events.substr(journal.events.size() - 3), "d2 ");
    EXPECT_EQ(pool.CountActive(), 1);
    (void)c;
}

}  // namespace
}  // namespace kuvo
