// One playtest run of a bundled level as a worker plays all but its first run: a fresh
// session and store, the scene load with its navigation mesh from the build cache, the
// level, the reward. The time column is the cost of a run, which sets how long
// `horse-game playtest` takes (runs x cost / cores, plus a mesh build and a process
// start for each batch).

#include "horse-game/Playtest.h"

#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlaytestRun(benchmark::State& state) {
  platform::log::setConsole(false);
  app::SessionSettings settings;
  settings.contentDir = HG_CONTENT_DIR;
  app::PlaytestJob job;
  job.mode = 2;
  job.level = 1;
  job.pace = state.range(0) == 0 ? app::PlayerPace::Direct : app::PlayerPace::Hesitant;
  double gameSeconds = 0.0;
  for (auto _ : state) {
    ++job.seed;
    const app::PlaytestRun run = app::playLevel(settings, job, 600.0);
    if (run.outcome != app::RunOutcome::Won) {
      state.SkipWithError(("the level was not won: " + run.cause).c_str());
      return;
    }
    gameSeconds += run.gameTime;
  }
  state.SetLabel(job.pace == app::PlayerPace::Direct ? "direct" : "hesitant");
  state.counters["game_seconds_per_run"] =
      benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlaytestRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
