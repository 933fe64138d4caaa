#pragma once
// A scene seen from above, as SVG: the navigation mesh, the colliders that stand still,
// the trigger zones, each level's start marker and its chain of objectives in task
// order (checkpoints numbered), the path the built-in scripted player rides through the
// level, and the boxes creatures keep to. `horse-game map` writes it.

#include "horse-game/Session.h"

#include <string>

namespace app {

struct MapRequest {
  std::string scene;         // by name, alias or index
  int level = 0;             // 1-based; 0 draws every level of the scene
  bool ride = true;          // let the scripted player ride each drawn level and draw its path
  double rideLimit = 600.0;  // seconds of game time per level
};

// False with the reason when the scene is unknown or its content has errors.
bool drawLevelMap(const SessionSettings& settings, const MapRequest& request, std::string& svg, std::string& error);

}  // namespace app
