#pragma once
// The state dump's "tutorial" member:
//   "step", "subStep"   the saved step and sub-step; "completed" the tutorial is over (or skipped)
//   "running"           a step runs (IsTutorial)
//   "runningStep"       {"step", "subStep", "maxSubStep", "finished"} of the step object, or null
//   "fading"            the fading screen is up
//   "hand"              {"kind": "tap" | "joystick", "shown", "takesTaps", "target": {"x", "y"}} of
//                       the hand last spawned (screen pixels from the top-left, as in a shot), or null
//   "story"             {"spot": "Top" | "Bottom" | "Center" | "Popup", "text"} on screen, or null
#include <nlohmann/json.hpp>

namespace kuvo {

class TutorialDumpSection {
public:
    static constexpr const char* SECTION_NAME = "tutorial";

    // Adds the section for the rest of the program; a later call replaces it.
    static void Register();
    static nlohmann::ordered_json Build();
};

}  // namespace kuvo
