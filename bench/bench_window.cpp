// One window frame of the bundled story level (simulation, scene drawing and the UI
// layer) at 1280x720 on whatever GL the machine gives: Mesa's llvmpipe under Xvfb or on
// SDL's offscreen driver. The counters give the frame rate and the process's peak
// memory; with split:1 each part waits for the GPU before it is timed, so the split is
// honest but the GPU and CPU no longer overlap: the frame rate a player sees is the one
// of split:0. For the two-core figure:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/bench_window

#include "horse-game/WindowCommand.h"
#include "window/GameWindow.h"

#include "platform/core/Log.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

void BM_WindowFrame(benchmark::State& state) {
  platform::log::setConsole(false);
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  app::WindowOptions o;
  o.session.contentDir = HG_CONTENT_DIR;
  o.session.memoryStore = true;
  o.autoPlay = true;
  o.frames = 100000000;  // fixed steps, never waiting for the display
  o.width = static_cast<int>(state.range(0));
  o.height = static_cast<int>(state.range(1));
  o.mute = true;
  o.printTimeline = false;
  app::WindowRun run(o);
  std::string error;
  if (!run.open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Past the story panel and the fade behind it: the scene, the HUD, the horse riding.
  for (int i = 0; i < 400; ++i) run.frame();
  const bool split = state.range(2) != 0;
  run.gameWindow().setMeasuring(split);
  double sim = 0.0, scene = 0.0, ui = 0.0;
  for (auto _ : state) {
    if (!run.frame()) {
      state.SkipWithError("the window closed");
      break;
    }
    const auto& t = run.gameWindow().times();
    sim += t.simulation;
    scene += t.scene;
    ui += t.ui;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  if (split) {
    state.counters["sim_ms"] = sim * 1000.0 / n;
    state.counters["scene_ms"] = scene * 1000.0 / n;
    state.counters["ui_ms"] = ui * 1000.0 / n;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.SetLabel(run.gameWindow().describe());
}
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"width", "height", "split"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
