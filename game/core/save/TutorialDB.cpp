#include "game/core/save/TutorialDB.h"

#include "game/core/save/DataManager.h"
#include "game/core/save/DataName.h"
#include "game/core/save/RecordMath.h"

#include <algorithm>

namespace kuvo::SaveLoadSystem {

bool TutorialDB::IsHasStep(int step) const {
    return std::find(ListStep.begin(), ListStep.end(), step) != ListStep.end();
}

void TutorialDB::SetStep(int step) {
    if (IsHasStep(step)) return;
    ListStep.push_back(step);
    Step = step;
    Save();
}

void TutorialDB::NextStep() {
    Step = SaturatingAdd(Step, 1);
    SubStep = 1;
    Save();
}

void TutorialDB::SetSubStep(int subStep) { SubStep = subStep; }

void TutorialDB::SetTutorialCompleted() {
    IsTutorialCompleted = true;
    Save();
}

// Always the preference store: the tutorial record is read from there in both storage modes.
bool TutorialDB::Save() const { return DataManager::Save(DataName::TUTORIAL_DB, *this); }

}  // namespace kuvo::SaveLoadSystem
