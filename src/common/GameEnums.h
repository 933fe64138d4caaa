#pragma once
// The game's own enumerations, shared by every subsystem that speaks of a level's state,
// the mode, the horse or the rider's seat, and which of the two selection lists a
// choice belongs to.

#include "platform/content/Enum.h"

namespace game {

HG_ENUM(GameStatus, Start, GamePlaying, Pause, GameOver, LevelComplete);
HG_ENUM(GameMode, FreMode, StoryMode, Equestrain);
HG_ENUM(HorseType, SimpleHorse, HorseWithCart, horseWithinLevel, ThirdPersonOnly);
HG_ENUM(MountStats, Mounted, DisMounted);
// The member names, in lower case as written, are part of persisted keys.
HG_ENUM(PlayerType, horse, human);

}  // namespace game
