/*
 * Turns the tutorial's JSON into a course and answers which step is due where. Read takes the
 * entries one by one and keeps those that pass CheckEntry; CheckCourse then compares the kept
 * entries with each other. Problems gather on the AssetReader passed through all of them. Load
 * logs these and returns the course, while CheckTutorialSetting returns the problems and drops the
 * course.
 */
#include "game/tutorial/TutorialSetting.h"

#include "game/core/content/ContentValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

namespace kuvo {

// The result points into ListTutorialSetting, so it is good only while that list stays unchanged.
const TutorialStepSetting* TutorialSetting::FindStepAtLevel(int step, int levelID) const {
    for (const TutorialStepSetting& entry : ListTutorialSetting)
        if (entry.Step == step && entry.LevelID == levelID) return &entry;
    return nullptr;
}

const TutorialStepSetting* TutorialSetting::FindStep(int step) const {
    for (const TutorialStepSetting& entry : ListTutorialSetting)
        if (entry.Step == step) return &entry;
    return nullptr;
}

bool TutorialSetting::IsTutorialLevel(int levelID) const {
    return std::any_of(ListTutorialSetting.begin(), ListTutorialSetting.end(),
                       [levelID](const TutorialStepSetting& entry) { return entry.LevelID == levelID; });
}

namespace {

// False means the sub-step can't be used, with the reason recorded on the reader.
bool ReadSubStep(const Json& object, AssetReader& reader, TutorialSubStepSetting& out) {
    bool usable = reader.TakeBool(object, "IsHasStory", out.IsHasStory);
    // The Take call stands left of && so that it runs even after an earlier failure; one pass then
    // reports the problems of all four members.
    usable = reader.TakeEnum(object, "storySpot", out.storySpot, AssetReader::Need::Optional) && usable;
    usable = reader.TakeString(object, "Content", out.Content) && usable;
    usable = reader.TakeString(object, "TutorPopupTemplate", out.TutorPopupTemplate) && usable;
    if (!usable) return false;
    // Without a story the spot and texts are never shown, so they aren't checked.
    if (!out.IsHasStory) return true;
    if (out.storySpot == StorySpot::None) {
        reader.AddProblemAt("storySpot", "must name where the story shows (Top, Bottom, Center or Popup)");
        return false;
    }
    // A popup needs a template and the other spots need a text. The member that a spot doesn't use
    // may be filled in; it is no problem.
    if (out.storySpot == StorySpot::Popup && out.TutorPopupTemplate.empty()) {
        reader.AddProblemAt("TutorPopupTemplate", "must name the story popup's template");
        return false;
    }
    if (out.storySpot != StorySpot::Popup && out.Content.empty()) {
        reader.AddProblemAt("Content", "must hold the story's text");
        return false;
    }
    return true;
}

// The rules an entry must meet for its step class to run it as the tutorial expects.
bool CheckEntry(const TutorialStepSetting& entry, AssetReader& reader) {
    // Must come first: Step is the index into SUB_STEP_ROUTINES below, which has elements 0 to 11.
    if (entry.Step < 1 || entry.Step > TutorialSetting::STEP_CLASS_COUNT) {
        reader.AddProblemAt(
            "Step", fmt::format("{} has no step class (1 to {})", entry.Step, TutorialSetting::STEP_CLASS_COUNT));
        return false;
    }
    if (entry.LevelID < 1) {
        reader.AddProblemAt("LevelID", fmt::format("{} is no level", entry.LevelID));
        return false;
    }
    const int routines = TutorialSetting::SUB_STEP_ROUTINES[static_cast<size_t>(entry.Step)];
    // Step 3 has 4 routines, so 1 to 5 fit. With 6, sub-step 5 would find no routine, yet
    // OnCompleted would return because 5 < 6, and the step would hang until something advanced it
    // again.
    if (entry.MaxSubStep < 1 || entry.MaxSubStep > routines + 1) {
        reader.AddProblemAt("MaxSubStep", fmt::format("{} doesn't fit step {}, which has {} sub-steps (1 to {})",
                                                      entry.MaxSubStep, entry.Step, routines, routines + 1));
        return false;
    }
    // With isSkip every advance lands on MaxSubStep: anything short of the end would run that
    // sub-step again and again.
    if (entry.isSkip && entry.MaxSubStep != routines + 1) {
        reader.AddProblemAt("MaxSubStep", fmt::format("must be {} when isSkip is set", routines + 1));
        return false;
    }
    // The list may be shorter than the routines: TutorialStep sets CurrentSubStep to null past its
    // end, and those sub-steps show no story.
    if (entry.ListSubStep.empty()) {
        reader.AddProblemAt("ListSubStep", "must describe at least one sub-step");
        return false;
    }
    return true;
}

// Only reports: the course is left as it was read. It sees just the entries that Read kept, so a
// refused entry can also be reported as a missing step.
void CheckCourse(const TutorialSetting& setting, AssetReader& reader) {
    std::set<std::pair<int, int>> seen;
    // The key is the pair, so one step may stand at several levels; only the same step at the same
    // level is a duplicate.
    for (const TutorialStepSetting& entry : setting.ListTutorialSetting)
        if (!seen.insert({entry.Step, entry.LevelID}).second)
            reader.AddProblem(fmt::format("ListTutorialSetting holds step {} at level {} twice; only the first is used",
                                          entry.Step, entry.LevelID));
    for (int step = 1; step <= setting.MaxTutorialStep; ++step)
        if (setting.FindStep(step) == nullptr)
            reader.AddProblem(
                fmt::format("ListTutorialSetting has no entry for step {}: the tutorial would stop there", step));
    // A missing entry is passed over here, since the loop above reports the gaps. FindStep gives
    // the first entry of a step, so further entries at other levels aren't compared.
    for (const auto& [step, level] : TutorialSetting::BACK_HOME_PAIRS) {
        const TutorialStepSetting* entry = setting.FindStep(step);
        if (entry != nullptr && entry->LevelID != level)
            reader.AddProblem(
                fmt::format("step {} is due at level {}, but a win sends the player home for it at level {}", step,
                            entry->LevelID, level));
    }
    // Step 4, for example, is compared with step 3: if that is due at level 2, so must step 4 be.
    for (int step : TutorialSetting::CHAINED_STEPS) {
        const TutorialStepSetting* entry = setting.FindStep(step);
        const TutorialStepSetting* before = setting.FindStep(step - 1);
        if (entry != nullptr && before != nullptr && entry->LevelID != before->LevelID)
            reader.AddProblem(fmt::format("step {} follows step {} at once, so it must be due at level {}, not {}",
                                          step, step - 1, before->LevelID, entry->LevelID));
    }
}

}  // namespace

TutorialSetting TutorialSetting::Read(const Json& document, AssetReader& reader) {
    TutorialSetting setting;
    if (reader.TakeInt(document, "MaxTutorialStep", setting.MaxTutorialStep) &&
        (setting.MaxTutorialStep < 1 || setting.MaxTutorialStep > STEP_CLASS_COUNT)) {
        reader.AddProblemAt("MaxTutorialStep",
                            fmt::format("{} is not a step (1 to {})", setting.MaxTutorialStep, STEP_CLASS_COUNT));
        // Clamped after the report so that the course stays usable: 15 becomes 11 and 0 becomes 1,
        // and CheckCourse loops over real steps only.
        setting.MaxTutorialStep = std::clamp(setting.MaxTutorialStep, 1, STEP_CLASS_COUNT);
    }
    reader.ForEachObject(document, "ListTutorialSetting", [&](const Json& object) {
        TutorialStepSetting entry;
        bool usable = reader.TakeInt(object, "Step", entry.Step);
        usable = reader.TakeInt(object, "MaxSubStep", entry.MaxSubStep) && usable;
        usable = reader.TakeInt(object, "LevelID", entry.LevelID) && usable;
        usable = reader.TakeBool(object, "isSkip", entry.isSkip) && usable;
        // One bad sub-step refuses the whole entry. Position in the list is the sub-step's number,
        // so leaving one out would give each later story to the wrong routine.
        reader.ForEachObject(object, "ListSubStep", [&](const Json& subObject) {
            TutorialSubStepSetting subStep;
            if (ReadSubStep(subObject, reader, subStep))
                entry.ListSubStep.push_back(std::move(subStep));
            else
                usable = false;
        });
        if (usable && CheckEntry(entry, reader)) setting.ListTutorialSetting.push_back(std::move(entry));
    });
    // Runs last because it needs the full list and the clamped MaxTutorialStep.
    CheckCourse(setting, reader);
    return setting;
}

TutorialSetting TutorialSetting::Load(const std::filesystem::path& contentDir) {
    AssetReader reader(FILE_NAME);
    TutorialSetting setting;
    // Without a document the default setting is returned: an empty list, with MaxTutorialStep
    // still 11.
    if (const std::optional<Json> document = reader.LoadObjectFile(std::filesystem::absolute(contentDir / FILE_NAME)))
        setting = Read(*document, reader);
    reader.LogProblems();
    return setting;
}

// Goes through the same Read as Load, so the check and the game judge the file by the same rules.
std::vector<std::string> CheckTutorialSetting(const std::filesystem::path& contentDir) {
    AssetReader reader(TutorialSetting::FILE_NAME);
    if (const std::optional<Json> document =
            reader.LoadObjectFile(std::filesystem::absolute(contentDir / TutorialSetting::FILE_NAME)))
        TutorialSetting::Read(*document, reader);
    return reader.GetProblems();
}

void AddTutorialChecks(ContentValidator& validator) { validator.AddCheck("tutorial", CheckTutorialSetting); }

}  // namespace kuvo
