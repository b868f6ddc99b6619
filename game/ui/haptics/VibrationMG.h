#pragma once
// The haptic pulse of an eat or a booster start: one heavy impact, only while the settings
// record's vibration switch is on.
#include "engine/core/SingletonBehaviour.h"

namespace kuvo {

class VibrationMG : public engine::SceneSingleton<VibrationMG> {
public:
    static void Vibration();
};

}  // namespace kuvo
