// The bundled story level played headless: simulated frames per second, and (the time
// column) the cost of one frame, with the scripted player riding through the levels.

#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"

#include "guidance/PathDrawer.h"
#include "play/gameManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"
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

namespace {

// The bundled story scene with its third level playing: the trail's path line is live.
struct StoryScene {
  app::Session session;
  explicit StoryScene(int levelNumber) : session(settings()) {
    session.prefs().setInt("FirstPlay", 1);
    session.prefs().setInt("SceneNumber", 2);
    session.prefs().setInt("Level_Number", levelNumber);
    session.start("09_StoryMode");
    session.world().run(0.5);
    if (auto* gm = game::gameManager::instance.get()) gm->OK_Objective();
    session.world().run(2.0);
  }
  static app::SessionSettings settings() {
    platform::log::setConsole(false);
    app::SessionSettings s;
    s.contentDir = HG_CONTENT_DIR;
    s.memoryStore = true;
    return s;
  }
};

void BM_StoryPathQuery(benchmark::State& state) {
  StoryScene scene(1);
  auto& nav = scene.session.world().system<platform::NavSystem>();
  const platform::Vec3 from(-40.0f, 0.0f, -40.0f), to(40.0f, 0.0f, 40.0f);
  for (auto _ : state) benchmark::DoNotOptimize(nav.calculatePath(from, to));
}

// One drawing of the trail's path line: the route is computed from scratch each time.
void BM_StoryPathLine(benchmark::State& state) {
  StoryScene scene(3);
  auto drawers = scene.session.world().findObjectsOfType<game::PathDrawer>();
  if (drawers.empty()) {
    state.SkipWithError("no path line in the third level");
    return;
  }
  for (auto _ : state) drawers.front()->DrawPath();
}

}  // namespace

BENCHMARK(BM_StoryPathQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoryPathLine)->Unit(benchmark::kMicrosecond);
