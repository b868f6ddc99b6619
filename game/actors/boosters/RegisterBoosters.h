#pragma once
// Wires the boosters into the game, once, from the boot: the start-up and level-start hooks of
// the game flow, the booster panel in the game scene, the pre-level booster row on the top popup
// layer's first frame, the templates of the slots and effects, and the "boosters" dump section.
namespace kuvo {

void RegisterBoosters();
// The "boosters" section of the state dump alone (RegisterBoosters adds it too); once is enough.
void RegisterBoosterDumpSection();

}  // namespace kuvo
