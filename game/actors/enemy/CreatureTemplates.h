#pragma once
// The templates of a level's creatures, named by the creatures' settings: "EnemyCharacter" (a
// still, edible creature) and "BossCharacter" (a creature that wanders and chases, see Enemy).
// The map dresses each with its own emoji and scale; RegisterActorTemplates registers them.
namespace kuvo {

inline constexpr const char* ENEMY_CHARACTER_TEMPLATE = "EnemyCharacter";
inline constexpr const char* BOSS_CHARACTER_TEMPLATE = "BossCharacter";

// Registers (or replaces) both creature templates.
void RegisterCreatureTemplates();

}  // namespace kuvo
