#pragma once
// The actors' templates: "PlayerCharacter", the character every playable character's settings
// name, built from the authored values of content/player_character.json. GameBoot registers
// them once, before the first scene.
namespace kuvo {

inline constexpr const char* PLAYER_CHARACTER_TEMPLATE = "PlayerCharacter";

// Registers (or replaces) the actors' templates.
void RegisterActorTemplates();

}  // namespace kuvo
