#pragma once
// The authored course of the tutorial (content/tutorial_setting.json): which step is due at which
// highest level reached, how many sub-steps it has, and the story each sub-step may show.
//
//   {"MaxTutorialStep": 11,
//    "ListTutorialSetting": [
//      {"Step": 2, "LevelID": 1, "MaxSubStep": 3, "isSkip": false,
//       "ListSubStep": [{"IsHasStory": false},
//                       {"IsHasStory": true, "storySpot": "Top", "Content": "Drag the stick to move!"}]}]}
//
// A sub-step whose story shows at the Popup spot names the template of its story popup in
// "TutorPopupTemplate" instead of a text.
#include "game/core/content/AssetReader.h"
#include "game/tutorial/StorySpot.h"

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kuvo {

class ContentValidator;

struct TutorialSubStepSetting {
    bool IsHasStory = false;
    StorySpot storySpot = StorySpot::None;
    std::string Content;             // the text of a Top, Bottom or Center story
    std::string TutorPopupTemplate;  // the template of a Popup story (empty: none)
};

struct TutorialStepSetting {
    int Step = 0;                                     // 1 to 11: which step class runs
    int MaxSubStep = 1;                               // the sub-step count at which the step ends
    int LevelID = 1;                                  // the highest level reached at which the step is due
    bool isSkip = false;                              // every advance jumps to MaxSubStep
    std::vector<TutorialSubStepSetting> ListSubStep;  // element n describes sub-step n + 1
};

struct TutorialSetting {
    static constexpr const char* FILE_NAME = "tutorial_setting.json";
    static constexpr int STEP_CLASS_COUNT = 11;
    // The sub-step routines of each step class (index = step number). A step ends on the advance
    // past its last routine, so MaxSubStep is at most this + 1, and exactly that with isSkip.
    static constexpr std::array<int, STEP_CLASS_COUNT + 1> SUB_STEP_ROUTINES{0, 1, 2, 4, 5, 2, 2, 1, 3, 6, 5, 5};
    // (saved step, current level) after a win at which the player is sent home, where that step
    // starts: each of these steps must be due at that level.
    static constexpr std::array<std::pair<int, int>, 4> BACK_HOME_PAIRS{{{3, 2}, {6, 4}, {8, 6}, {10, 11}}};
    // Steps that start at once when the one before ends, without the player changing level:
    // each must be due at the level of the step before it.
    static constexpr std::array<int, 3> CHAINED_STEPS{2, 4, 5};

    int MaxTutorialStep = STEP_CLASS_COUNT;                // a saved step above it means the tutorial is complete
    std::vector<TutorialStepSetting> ListTutorialSetting;  // searched in this order

    // The first entry for that step and level, or null.
    const TutorialStepSetting* FindStepAtLevel(int step, int levelID) const;
    // The first entry for that step, or null.
    const TutorialStepSetting* FindStep(int step) const;
    // Some entry is due at that level.
    bool IsTutorialLevel(int levelID) const;

    // Reads a document; an entry that can't be used is left out, and every problem is recorded
    // on the reader with its member path.
    static TutorialSetting Read(const Json& document, AssetReader& reader);
    // Reads the folder's file; a missing or broken file gives an empty course (no step is ever
    // due), with the problems logged.
    static TutorialSetting Load(const std::filesystem::path& contentDir);
};

// The content check: the file reads whole, every entry fits its step class, every step up to
// MaxTutorialStep has an entry, and the steps that follow each other or send the player home sit
// at the levels that the tutorial's hand-overs assume.
std::vector<std::string> CheckTutorialSetting(const std::filesystem::path& contentDir);
// Adds the "tutorial" check to the validator.
void AddTutorialChecks(ContentValidator& validator);

}  // namespace kuvo
