#pragma once
// The tutorial record ("TUTORIAL_DB"): the steps started, the current step and sub-step, and
// whether the tutorial is finished. Always kept in the preference store, in both storage modes.
#include "game/core/save/ISaveable.h"

#include <vector>

namespace kuvo::SaveLoadSystem {

struct TutorialDB : ISaveable {
    std::vector<int> ListStep;   // steps already started, in order
    int Step = 1;
    int SubStep = 1;
    bool IsTutorialCompleted = false;

    bool IsHasStep(int step) const;
    void SetStep(int step);              // nothing when already started; else records it and saves
    void NextStep();                     // Step + 1, SubStep 1; saves
    void SetSubStep(int subStep);        // not saved
    void SetTutorialCompleted();         // saves
    bool IsCurrentStep(int step) const { return step == Step; }
    bool Save() const;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Id", self.Id);
        v("ListStep", self.ListStep);
        v("Step", self.Step);
        v("SubStep", self.SubStep);
        v("IsTutorialCompleted", self.IsTutorialCompleted);
        v.Computed("TutorialCompleted", [&self] { return self.IsTutorialCompleted; });
        v.Computed("CurrentStep", [&self] { return self.Step; });
        v.Computed("CurrentSubStep", [&self] { return self.SubStep; });
    }
};

}  // namespace kuvo::SaveLoadSystem
