#pragma once

#include "platform/content/Enum.h"

namespace game {

// The environment variants a gameplay scene can show; each value is an index into the
// scene's list of variants.
HG_ENUM(EnvironmentType, City, Desert, Subway, Beach, Woods);

}  // namespace game
