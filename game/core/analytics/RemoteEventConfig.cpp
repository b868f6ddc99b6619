/*
 * The first Update after InitializeEventConfig takes the counter from 0 to -1 and marks the
 * configuration ready.
 */
#include "game/core/analytics/RemoteEventConfig.h"

namespace kuvo {

void RemoteEventConfig::InitializeEventConfig() {
    if (framesToWait >= 0 || configReady) return;
    framesToWait = 0;
}

void RemoteEventConfig::Update() {
    if (framesToWait < 0) return;
    if (--framesToWait < 0) configReady = true;
}

}  // namespace kuvo
