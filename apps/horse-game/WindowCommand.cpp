/*
 * Runs the game in a desktop window, from parsing the window size to the exit code. runWindow()
 * calls open() once, frame() until it returns false, then finish(), and saves the progress last. A
 * frame takes the window's events, lets the scripted player act, steps the world, prints, plays
 * sound and draws, then waits out the rest of its time. The step's length is measured, fixed or
 * taken from a replay, depending on the options. Whatever ends the run sets over_, which the frame
 * reports when it returns.
 */
#include "horse-game/WindowCommand.h"

#include "horse-game/MenuWalker.h"
#include "horse-game/Replay.h"
#include "horse-game/ScriptedPlayer.h"

#include "window/GameWindow.h"
#include "window/SoundOut.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The end pointer must reach the end of the text, so "720p" is refused and not read as 720.
bool parseInt(std::string_view s, int& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// Defined here so that the header need not know SoundOut; the destructor in this file needs the
// complete type.
struct WindowRun::Audio {
  window::SoundOut sound;
};

bool parseWindowSize(std::string_view text, int& width, int& height, std::string& error) {
  // The split is at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2",
  // which parseInt() refuses.
  const auto x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string_view::npos || !parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) {
    error = "--size takes WIDTHxHEIGHT, like 1280x720; got '" + std::string(text) + "'";
    return false;
  }
  if (w < 160 || h < 90 || w > 7680 || h > 4320) {
    error = "--size " + std::string(text) + " is outside 160x90 to 7680x4320";
    return false;
  }
  width = w;
  height = h;
  return true;
}

WindowRun::WindowRun(WindowOptions options) : options_(std::move(options)) {}

WindowRun::~WindowRun() {
  // The sound listens to the session's world: it lets go before the world does.
  audio_.reset();
  player_.reset();
  window_.reset();
  session_.reset();
}

std::ostream& WindowRun::out() { return options_.out ? *options_.out : std::cout; }

bool WindowRun::open(std::string& error) {
  ReplayRun* replay = options_.replay;
  // Has to come before the session is made, because the Session takes its settings from
  // options_.session as they stand then.
  if (replay) replay->prepare(options_.session);
  session_ = std::make_unique<Session>(options_.session);
  if (replay && !replay->begin(*session_, error)) return false;
  if (options_.printTimeline) out() << "store: " << session_->storeDescription() << "\n";
  bool usage = false;
  if (!session_->startAt(options_.start, error, usage)) return false;
  window::WindowSettings ws;
  ws.width = options_.width;
  ws.height = options_.height;
  // A run with a frame count is not there to be watched: its window stays hidden and does not wait
  // for the display.
  ws.hidden = options_.frames > 0;
  ws.vsync = options_.frames <= 0;
  window_ = window::GameWindow::open(ws, error);
  if (!window_) return false;
  // Without a display SDL falls back to drawing off screen: fine for a screenshot run,
  // but a person would wait for a window that never shows.
  if (options_.frames <= 0 && window_->videoDriver() == "offscreen" && !std::getenv("SDL_VIDEODRIVER")) {
    error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); `horse-game play` plays headless";
    return false;
  }
  if (options_.printTimeline) out() << "window: " << window_->describe() << "\n";
  if (replay && replay->recording())
    window_->setEventListener([replay](std::string_view what) { replay->recordEvent(what); });
  if (replay && !replay->recording()) window_->setTakesInput(false);
  if (options_.autoPlay) {
    player_ = std::make_unique<ScriptedPlayer>(*session_);
    MenuPlan plan;
    plan.mode = options_.start.mode;
    plan.level = options_.start.level;
    player_->walkMenus(plan);
  }
  if (!options_.mute) {
    audio_ = std::make_unique<Audio>();
    std::string why;
    // Missing sound does not fail the run; audio_ goes back to null and frame() skips it.
    if (audio_->sound.open(why)) {
      audio_->sound.attach(session_->world());
    } else {
      if (options_.printTimeline) out() << "sound: off (" << why << ")\n";
      audio_.reset();
    }
  }
  // Taken last, so the time spent loading is not counted into the first frame's delta.
  lastFrame_ = now();
  return true;
}

bool WindowRun::frame() {
  if (over_ || !window_) return false;
  platform::World& world = session_->world();
  const double start = now();
  ReplayRun* replay = options_.replay;
  if (replay && replay->recording()) {
    // What the window feeds in, not what the scripted player does: that plays again.
    auto& driver = world.system<platform::InputSystem>().driver();
    driver.setListener([replay](const platform::InputDriver::Command& c) { replay->recordInput(c); });
    if (!window_->pollEvents(world)) over_ = true;
    // Taken off before the scripted player acts, so its own input is not recorded.
    driver.setListener({});
  } else if (!window_->pollEvents(world)) {
    over_ = true;
  }
  const bool playing = replay && !replay->recording();
  if (playing && (replay->over() || replay->frames() >= replay->tape().lastFrame())) over_ = true;

  window::PanelState& panel = window_->panel();
  const bool fixed = options_.frames > 0;
  const auto simStart = Clock::now();
  std::optional<float> recorded;
  // While paused, the world and the scripted player stand still and framesRun_ does not grow, but
  // events, sound and drawing go on. stepOnce lets a single frame through.
  if (!over_ && (!panel.paused || panel.stepOnce)) {
    panel.stepOnce = false;
    if (playing) recorded = replay->feed(world);
    if (player_ && !(playing && replay->playerStopped())) player_->update();
    if (recorded) {
      world.step(*recorded);
    } else if (fixed || playing) {
      world.step();
    } else {
      // Real time, held to the engine's delta cap so a stall does not jump the clocks.
      const auto delta = static_cast<float>(std::max(start - lastFrame_, 0.0));
      world.step(std::min(delta, world.time().maximumDeltaTime));
    }
    ++framesRun_;
  }
  // Moved on in paused frames too, so the first step after a pause does not include the pause.
  lastFrame_ = start;
  window_->times().simulation = std::chrono::duration<double>(Clock::now() - simStart).count();
  if (options_.printTimeline) session_->printNewEntries(out());
  if (audio_) audio_->sound.update();
  if (auto* device = world.findSystem<platform::Device>(); device && device->quitRequested()) over_ = true;
  if (!world.fault().empty()) over_ = true;
  window_->render(world);
  // Tested after the drawing, so the last frame counted is also the one on the screenshot.
  if (fixed && framesRun_ >= options_.frames) over_ = true;

  if (playing && !fixed && !over_ && recorded) {
    // A replay shows its frames at the pace they were recorded.
    const double wait = start + static_cast<double>(*recorded) - now();
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  } else if (!fixed && !over_) {
    // Vsync is not there on every driver (not under Xvfb): hold the display's rate.
    int rate = window_->displayRate();
    if (auto* device = world.findSystem<platform::Device>(); device && device->targetFrameRate() > 0)
      rate = std::min(rate, device->targetFrameRate());
    // At a rate of 60, a frame begun at 10.000 s is due to end at 10.017 s; if its work is done at
    // 10.005 s it sleeps about 12 ms. The game's target can lower the display's rate but not raise
    // it, and the floor of 1 keeps the division from zero.
    const double next = start + 1.0 / static_cast<double>(std::max(rate, 1));
    const double wait = next - now();
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  window_->times().frame = now() - start;
  return !over_;
}

bool WindowRun::finish(std::string& error) {
  if (options_.printTimeline && session_) session_->finishPrinting(out());
  // A recording that cannot be finished fails the run. A replay that differs only sets the flag,
  // so the screenshot is still written and runWindow() turns the flag into exit code 1.
  if (options_.replay && session_ && !options_.replay->finish(*session_, error)) {
    if (options_.replay->recording()) return false;
    replayDiffered_ = true;
  }
  if (options_.screenshot.empty() || !window_) return true;
  if (!window_->writeScreenshot(options_.screenshot, error)) return false;
  if (options_.printTimeline) out() << "screenshot: " << options_.screenshot << "\n";
  return true;
}

int runWindow(WindowOptions options) {
  platform::log::setConsole(false);  // log lines come out through the timeline
  WindowRun run(std::move(options));
  std::string error;
  if (!run.open(error)) {
    std::cerr << "horse-game window: " << error << "\n";
    return 2;
  }
  // The store's warnings reach the person as they happen, and a run that could not keep
  // its progress says so.
  auto notices = [&run] {
    for (const std::string& line : run.session().takeStoreNotices()) std::cerr << "warning: " << line << "\n";
  };
  // Shows what the store warned of while it was opened, before the first frame.
  notices();
  while (run.frame()) notices();
  if (!run.finish(error)) {
    std::cerr << "horse-game window: " << error << "\n";
    return 1;
  }
  // Looked at after finish(), so a run ended by a fault still gets its replay and screenshot
  // finished. It returns before saveProgress().
  if (run.session().hasWorld() && !run.session().world().fault().empty()) {
    std::cerr << "horse-game window: the game cannot go on: " << run.session().world().fault() << "\n";
    return 1;
  }
  std::string problem;
  const bool saved = run.session().saveProgress(problem);
  // Saving can bring warnings of its own, so they are collected once more before the result is
  // reported.
  notices();
  if (!saved) {
    std::cerr << "horse-game window: " << problem << "\n";
    return 1;
  }
  return run.replayDiffered() ? 1 : 0;
}

}  // namespace app
