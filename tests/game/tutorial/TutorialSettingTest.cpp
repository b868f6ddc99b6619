/*
 * Checks how a tutorial course is read from JSON and which problems are reported for a bad one.
 * CourseWith writes a valid course as text with one entry swapped out, and Problems runs it
 * through an AssetReader and returns what the reader collected. The table feeds one broken entry
 * at a time through that path. The shipped file is then read from disk and must give no problems.
 */
#include "SourcePaths.h"

#include "game/tutorial/TutorialSetting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kuvo {
namespace {

// A whole course whose entry for `step` is replaced by `entry` (JSON text of one entry).
std::string CourseWith(int step, const std::string& entry) {
    // Indexed by step number, so slot 0 is only padding: step 4 sits at level 2 and step 6 at
    // level 4. There are twelve slots, so a STEP_CLASS_COUNT above 11 needs more values here.
    const int levels[] = {0, 1, 1, 2, 2, 2, 4, 5, 6, 6, 11, 12};
    std::string list;
    for (int s = 1; s <= TutorialSetting::STEP_CLASS_COUNT; ++s) {
        if (!list.empty()) list += ",";
        // The replacement goes in by position, whatever its own Step says. StepWithoutAClass uses
        // this to put an entry for step 12 in the eleventh place.
        if (s == step) {
            list += entry;
            continue;
        }
        // MaxSubStep is one more than the step's routine count, because the advance past the last
        // routine is what ends a step.
        list += "{\"Step\": " + std::to_string(s) + ", \"LevelID\": " + std::to_string(levels[s]) +
                ", \"MaxSubStep\": " + std::to_string(TutorialSetting::SUB_STEP_ROUTINES[static_cast<size_t>(s)] + 1) +
                ", \"ListSubStep\": [{\"IsHasStory\": false}]}";
    }
    return "{\"MaxTutorialStep\": 11, \"ListTutorialSetting\": [" + list + "]}";
}

// Problems from parsing and from reading land in the same list, since one reader does both. Text
// that doesn't parse leaves a default setting in out.
std::vector<std::string> Problems(const std::string& text, TutorialSetting* out = nullptr) {
    AssetReader reader("tutorial_setting.json");
    const std::optional<Json> document = reader.ParseObjectText(text);
    TutorialSetting setting = document ? TutorialSetting::Read(*document, reader) : TutorialSetting{};
    if (out != nullptr) *out = setting;
    return reader.GetProblems();
}

struct ProblemCase {
    const char* Name;
    int Step;
    const char* Entry;
    const char* Expected;  // a part of the one problem expected
};

class TutorialSettingProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(TutorialSettingProblems, AreReportedWithWhereTheyAreAndTheEntryLeftOut) {
    const ProblemCase& c = GetParam();
    TutorialSetting setting;
    const std::vector<std::string> problems = Problems(CourseWith(c.Step, c.Entry), &setting);
    // An assert rather than an expect, because front() on an empty vector is undefined. Only the
    // first problem is compared, as a dropped entry can add a second one about the gap it leaves.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find(c.Expected), std::string::npos) << problems.front();
}

// The lambda turns Name into the test's suffix, so each Name must be unique and use only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Table, TutorialSettingProblems,
    ::testing::Values(
        ProblemCase{"MoreSubStepsThanTheStepHas", 6,
                    R"({"Step": 6, "LevelID": 4, "MaxSubStep": 4, "ListSubStep": [{}]})", "doesn't fit step 6"},
        ProblemCase{"SkipShortOfTheEnd", 4,
                    R"({"Step": 4, "LevelID": 2, "MaxSubStep": 5, "isSkip": true, "ListSubStep": [{}]})",
                    "must be 6 when isSkip is set"},
        ProblemCase{"NoSubSteps", 8, R"({"Step": 8, "LevelID": 6, "MaxSubStep": 4, "ListSubStep": []})",
                    "ListSubStep must describe at least one sub-step"},
        ProblemCase{
            "StoryWithoutASpot", 2,
            R"({"Step": 2, "LevelID": 1, "MaxSubStep": 3, "ListSubStep": [{"IsHasStory": true, "Content": "Hi"}]})",
            "storySpot must name where the story shows"},
        ProblemCase{
            "PopupStoryWithoutATemplate", 7,
            R"({"Step": 7, "LevelID": 5, "MaxSubStep": 2, "ListSubStep": [{"IsHasStory": true, "storySpot": "Popup"}]})",
            "TutorPopupTemplate must name"},
        ProblemCase{"BackHomeStepElsewhere", 6, R"({"Step": 6, "LevelID": 5, "MaxSubStep": 3, "ListSubStep": [{}]})",
                    "a win sends the player home for it at level 4"},
        ProblemCase{"ChainedStepElsewhere", 4, R"({"Step": 4, "LevelID": 3, "MaxSubStep": 6, "ListSubStep": [{}]})",
                    "step 4 follows step 3 at once"},
        ProblemCase{"StepWithoutAClass", 11, R"({"Step": 12, "LevelID": 12, "MaxSubStep": 2, "ListSubStep": [{}]})",
                    "12 has no step class"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TutorialSetting, AStepLeftOutIsNamedAsWhereTheTutorialWouldStop) {
    const std::vector<std::string> problems =
        Problems(CourseWith(9, R"({"Step": 9, "LevelID": 6, "MaxSubStep": 9, "ListSubStep": [{}]})"));
    // One problem is for the entry itself and the second for the hole it leaves in the course.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[1].find("no entry for step 9"), std::string::npos) << problems[1];
}

TEST(TutorialSetting, TheShippedCourseReadsWholeAndMarksItsLevels) {
    AssetReader reader("tutorial_setting.json");
    const std::optional<Json> document =
        reader.LoadObjectFile(std::filesystem::path(GAME_CONTENT_DIR) / TutorialSetting::FILE_NAME);
    // Stops here if the file can't be loaded, since the next line dereferences the optional.
    ASSERT_TRUE(document);
    const TutorialSetting setting = TutorialSetting::Read(*document, reader);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(reader.GetProblems().empty()) << reader.GetProblems().front();
    EXPECT_EQ(setting.MaxTutorialStep, 11);
    EXPECT_EQ(setting.ListTutorialSetting.size(), 11u);
    for (int level : {1, 2, 4, 5, 6, 11, 12}) EXPECT_TRUE(setting.IsTutorialLevel(level)) << level;
    for (int level : {3, 7, 10, 13}) EXPECT_FALSE(setting.IsTutorialLevel(level)) << level;
    // Step 2 belongs to level 1, so the same step asked for at level 2 finds nothing.
    ASSERT_NE(setting.FindStepAtLevel(2, 1), nullptr);
    EXPECT_EQ(setting.FindStepAtLevel(2, 2), nullptr);
}

}  // namespace
}  // namespace kuvo
