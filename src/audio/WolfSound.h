#pragma once

#include "platform/content/Enum.h"

namespace game {

// Which of the sound manager's creature sources a wolf's animation hook drives.
HG_ENUM(WolfSound, howl, scratch, bark);

}  // namespace game
