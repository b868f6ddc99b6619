#pragma once
// A character's two whole-number stats, attack and defense: the authored base values passed
// through the chain of modifiers its mediator holds.
#include "game/core/types/EnumNames.h"

#include <memory>
#include <string>

namespace kuvo {

class StatsMediator;

enum class StatType : int { Attack = 0, Defense = 1 };

template <> struct EnumTable<StatType> {
    static constexpr std::array Entries{std::pair{StatType::Attack, std::string_view("Attack")},
                                        std::pair{StatType::Defense, std::string_view("Defense")}};
};

// The authored base values of an entity.
struct BaseStats {
    int attack = 10;
    int defense = 20;
};

// A question travelling through the modifiers: which stat, and the value so far.
struct Query {
    StatType Type = StatType::Attack;
    int Value = 0;
};

class Stats {
public:
    Stats(std::shared_ptr<StatsMediator> mediator, BaseStats baseStats);

    StatsMediator& Mediator() const { return *mediator; }
    const BaseStats& GetBaseStats() const { return baseStats; }

    // The base value after every modifier of that stat.
    int Attack() const;
    int Defense() const;
    // "Attack: {0}, Defense: {1}"
    std::string ToString() const;

private:
    int Resolve(StatType type, int baseValue) const;

    std::shared_ptr<StatsMediator> mediator;
    BaseStats baseStats;
};

}  // namespace kuvo
