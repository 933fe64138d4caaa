#pragma once
// The objectives of a level, in the order the player meets them: task by task, each
// task's checkpoints in chain order, its trigger zones and the named zones the player's
// GameController reacts to, then the places a marker or a path line points at. Shared by
// the level checks and the level map.

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace game {

class gameManager;

struct Objective {
  enum class Kind : int { Checkpoint, TaskZone, TaskUpdate, LevelComplete, LevelFail, Marker, PathTarget };
  Kind kind = Kind::TaskZone;
  platform::GameObject* object = nullptr;
  int task = 0;           // 1-based task number; 0 when outside the level's task sequencer
  int order = 0;          // checkpoints: the index in the chain
  bool mustReach = true;  // LevelFail zones are places to avoid
};

const char* objectiveKindName(Objective::Kind kind);

// The level tree of level `level` (0-based) under the manager's LevelParent, or null.
platform::GameObject* levelTree(const gameManager& manager, std::size_t level);
// The start marker of the horse in that level (LevelsPositionHorse, else LevelsPosition).
platform::GameObject* levelStart(const gameManager& manager, std::size_t level);

std::vector<Objective> levelObjectives(platform::GameObject& tree);

// Where a zone is on the ground: the middle of its collider's footprint at its bottom,
// or the object's position when it has no collider; `halfSize` the footprint's larger
// half-extent (0 without a collider).
platform::Vec3 groundPoint(const platform::GameObject& object, float* halfSize = nullptr);

}  // namespace game
