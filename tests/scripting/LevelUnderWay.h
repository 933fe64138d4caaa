#pragma once
// A story level under way, for components placed into it from scene content: the first
// level's task sequencer is on its first task.

#include "support/ContentScene.h"
#include "support/GameFixture.h"

namespace scripting_test {

using namespace game_test;

struct LevelUnderWay {
  Launch l{GameplayOptions{.levels = 1, .tasks = 3}};
  LevelUnderWay() {
    log::clear();
    l.play(1);
    l.gm->OK_Objective();
    l.world.step();
  }
  int task() { return l.sequencer(0)->CurrentTaskNumber; }
};

}  // namespace scripting_test
