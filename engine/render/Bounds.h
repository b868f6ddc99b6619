#pragma once
// World-space boxes are shared with physics; the type lives in engine/core.
#include "engine/core/Bounds.h"
