// The bundled gameplay levels played headless: simulated frames per second, and (the time
// column) the cost of one frame, with the scripted player riding through the levels.
// gameplay_us and gameplay_frames_per_second count the world's frames while the level
// is being ridden (no story panel, dialog or load), without the scripted player's own
// work (player_us, every frame).

#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"

#include "guidance/PathDrawer.h"
#include "play/gameManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

// CPU time of this thread, as the benchmark's own CPU column counts it.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Riding: the level is being played, with no story panel or outcome dialog up.
bool ridingNow() {
  game::gameManager* gm = game::gameManager::instance.get();
  if (!gm || gm->gameStatus != game::GameStatus::GamePlaying) return false;
  if (gm->Story && gm->Story->activeInHierarchy()) return false;
  for (const auto& d : gm->Dialogs)
    if (d && d->activeInHierarchy()) return false;
  return true;
}

// Plays `scene` from its level `level` (0: from the store's first) and counts riding
// frames apart from the rest; after `wins` won levels it starts over where it began.
// A returning player has seen the first-play story and the demo.
void playLevels(benchmark::State& state, const char* scene, int sceneNumber, int level, int wins,
                bool returning = false) {
  platform::log::setConsole(false);
  app::SessionSettings settings;
  settings.contentDir = HG_CONTENT_DIR;
  settings.memoryStore = true;
  app::Session session(std::move(settings));
  auto begin = [&] {
    session.prefs().setInt("SceneNumber", sceneNumber);
    if (returning) {
      session.prefs().setInt("FirstPlay", 1);
      session.prefs().setInt("Demo", 1);
    }
    if (level > 0) session.prefs().setInt("Level_Number", level);
    return session.start(scene);
  };
  if (!begin()) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  auto player = std::make_unique<app::ScriptedPlayer>(session);
  std::int64_t frames = 0;
  // Frames of riding apart from those that wait on the story, a dialog or a level load:
  // only the first are the gameplay frame.
  std::int64_t playFrames = 0;
  double playSeconds = 0.0;
  double otherSeconds = 0.0;
  // The scripted player stands in for a person's hands: its own searches of the scene
  // are counted apart, not as part of the game's frame.
  double playerSeconds = 0.0;
  for (auto _ : state) {
    const double start = threadSeconds();
    player->update();
    const double stepStart = threadSeconds();
    session.world().step();
    const double spent = threadSeconds() - stepStart;
    playerSeconds += stepStart - start;
    ++frames;
    if (ridingNow()) {
      ++playFrames;
      playSeconds += spent;
    } else {
      otherSeconds += spent;
    }
    if (player->levelsWon() >= wins) {
      state.PauseTiming();
      if (level == 0) session.prefs().setInt("Level_Number", 1);
      begin();
      player = std::make_unique<app::ScriptedPlayer>(session);
      state.ResumeTiming();
    }
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  const auto otherFrames = frames - playFrames;
  state.counters["gameplay_share"] =
      frames > 0 ? static_cast<double>(playFrames) / static_cast<double>(frames) : 0.0;
  state.counters["gameplay_us"] =
      playFrames > 0 ? 1e6 * playSeconds / static_cast<double>(playFrames) : 0.0;
  state.counters["gameplay_frames_per_second"] =
      playSeconds > 0.0 ? static_cast<double>(playFrames) / playSeconds : 0.0;
  state.counters["player_us"] = frames > 0 ? 1e6 * playerSeconds / static_cast<double>(frames) : 0.0;
  state.counters["dialog_loading_us"] =
      otherFrames > 0 ? 1e6 * otherSeconds / static_cast<double>(otherFrames) : 0.0;
}

void BM_StoryLevelFrame(benchmark::State& state) { playLevels(state, "09_StoryMode", 2, 0, 3); }

// The densest levels with creatures, each played over and over: the story's wolves
// (its fourth level) and the free ride's wild east (its fifth).
void BM_StoryWolvesLevelFrame(benchmark::State& state) { playLevels(state, "09_StoryMode", 2, 4, 1); }
void BM_FreeRideWildEastFrame(benchmark::State& state) { playLevels(state, "08_GamePlay", 1, 5, 1, true); }

}  // namespace

BENCHMARK(BM_StoryLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_StoryWolvesLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FreeRideWildEastFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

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
