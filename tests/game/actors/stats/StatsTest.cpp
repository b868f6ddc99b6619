/*
 * Checks how stats are worked out from the modifiers held by a StatsMediator: additions come
 * before multiplications, the result is cached until the chain changes, and a modifier leaves by
 * expiring in Update or by Dispose. A Stats object shares its mediator with the test, so a
 * modifier added there shows in the next read. The last test covers an Entity that builds and
 * ticks its own stats.
 */
#include "game/actors/Entity.h"
#include "game/actors/stats/StatsMediator.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace kuvo {
namespace {

std::shared_ptr<StatModifier> Add(StatType type, int value, float duration = 0.0f) {
    return std::make_shared<StatModifier>(type, std::make_unique<AddOperation>(value), duration);
}
std::shared_ptr<StatModifier> Multiply(StatType type, int value, float duration = 0.0f) {
    return std::make_shared<StatModifier>(type, std::make_unique<MultiplyOperation>(value), duration);
}

TEST(Stats, AddsApplyBeforeMultipliesWhateverTheOrderOfAdding) {
    for (bool multiplyFirst : {false, true}) {
        auto mediator = std::make_shared<StatsMediator>();
        Stats stats(mediator, BaseStats{});
        EXPECT_EQ(stats.ToString(), "Attack: 10, Defense: 20");
        if (multiplyFirst) mediator->AddModifier(Multiply(StatType::Attack, 2));
        mediator->AddModifier(Add(StatType::Attack, 5));
        EXPECT_EQ(stats.Attack(), 15 * (multiplyFirst ? 2 : 1)) << "the cache follows every addition";
        if (!multiplyFirst) mediator->AddModifier(Multiply(StatType::Attack, 2));
        // Both orders give (10 + 5) * 2 = 30. Applied in the order of adding, multiplying first
        // would give 10 * 2 + 5 = 25.
        EXPECT_EQ(stats.Attack(), 30);
        EXPECT_EQ(stats.Defense(), 20) << "modifiers of another stat leave it alone";
    }
}

TEST(Stats, TimedModifiersExpireDuringTheTickThatEndsThem) {
    auto mediator = std::make_shared<StatsMediator>();
    Stats stats(mediator, BaseStats{});
    auto timed = Add(StatType::Defense, 5, 1.0f);
    mediator->AddModifier(timed);
    mediator->AddModifier(Multiply(StatType::Defense, 3, 0.0f));  // no duration: lasts until disposed
    auto disposed = Add(StatType::Attack, 1);
    mediator->AddModifier(disposed);
    EXPECT_EQ(stats.Defense(), 75);

    // The first tick leaves 0.4 of the timed second, so (20 + 5) * 3 = 75 stands. The second tick
    // passes the end and leaves 20 * 3 = 60.
    mediator->Update(0.6f);
    EXPECT_EQ(stats.Defense(), 75);
    mediator->Update(0.6f);
    EXPECT_EQ(stats.Defense(), 60) << "expired in this tick: the cached chain was dropped";
    mediator->Update(100.0f);
    EXPECT_EQ(stats.Defense(), 60);

    EXPECT_EQ(stats.Attack(), 11);
    disposed->Dispose();
    EXPECT_EQ(stats.Attack(), 10);
    // Expired and disposed modifiers are removed from the list, not just ignored: only the
    // multiplier remains.
    EXPECT_EQ(mediator->GetModifiers().size(), 1u);
}

TEST(Stats, AModifierOutlivingItsMediatorCanStillBeDisposed) {
    auto modifier = Add(StatType::Attack, 5);
    {
        StatsMediator mediator;
        mediator.AddModifier(modifier);
    }
    modifier->Dispose();  // the handlers find the mediator gone and do nothing
    SUCCEED();
}

TEST(Entity, BuildsItsStatsWhenItWakesAndTicksThem) {
    testing_support::TestScene scene;
    Entity& entity = scene.Add<Entity>();
    ASSERT_NE(entity.GetStats(), nullptr);
    // The duration is shorter than the five frames stepped below, so the entity's own update has
    // to expire it.
    entity.GetStats()->Mediator().AddModifier(Add(StatType::Attack, 2, 0.05f));
    EXPECT_EQ(entity.GetStats()->Attack(), 12);
    scene.StepFrames(5);
    EXPECT_EQ(entity.GetStats()->Attack(), 10);
}

}  // namespace
}  // namespace kuvo
