// The bundled story level played headless: simulated frames per second, and (the time
// column) the cost of one frame, with the scripted player riding through the levels.

#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_StoryLevelFrame(benchmark::State& state) {
  platform::log::setConsole(false);
  app::SessionSettings settings;
  settings.contentDir = HG_CONTENT_DIR;
  settings.memoryStore = true;
  app::Session session(std::move(settings));
  session.prefs().setInt("SceneNumber", 2);
  if (!session.start("09_StoryMode")) {
    state.SkipWithError("the story scene did not load");
    return;
  }
  auto player = std::make_unique<app::ScriptedPlayer>(session);
  std::int64_t frames = 0;
  for (auto _ : state) {
    player->update();
    session.world().step();
    ++frames;
    // Keep playing through the levels; a won last level starts over from the first.
    if (player->levelsWon() >= 3) {
      state.PauseTiming();
      session.prefs().setInt("Level_Number", 1);
      session.start("09_StoryMode");
      player = std::make_unique<app::ScriptedPlayer>(session);
      state.ResumeTiming();
    }
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_StoryLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
