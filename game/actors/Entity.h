#pragma once
// The component base of the characters that move through a level (the player and the bosses):
// authored base stats and, once the entity wakes, the stats chain built over them, ticked each
// frame. A character that declares its own Awake or Update replaces these: the player declares
// both and carries no stats chain; a boss keeps this Awake and declares its own Update, so its
// chain is built but never ticked.
#include "engine/core/Component.h"
#include "game/actors/stats/Stats.h"

#include <memory>

namespace kuvo {

class Entity;

// Something that acts on entities of any kind (a power-up, a trap).
class IVisitor {
public:
    virtual ~IVisitor() = default;
    virtual void Visit(Entity& entity) = 0;
};

class Entity : public engine::Component {
public:
    BaseStats baseStats;  // authored

    // Null until the entity has woken (and always for the player).
    Stats* GetStats() const { return stats.get(); }

    // Hands the entity to the visitor.
    virtual void Accept(IVisitor& visitor) { visitor.Visit(*this); }

    void Awake() override;
    void Update() override;

private:
    std::unique_ptr<Stats> stats;
};

}  // namespace kuvo
