// The window on a real GL context: SDL's offscreen driver, or the X server of
// `xvfb-run -a` when DISPLAY is set. Pixels are checked in small regions whose colour
// the content decides (a white panel, a button), never against a whole-image golden.

#include "horse-game/Replay.h"
#include "horse-game/ScriptedPlayer.h"
#include "horse-game/WindowCommand.h"
#include "window/GameWindow.h"

#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/UiRect.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <stb_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <sstream>

namespace {

using platform::Vec2;

struct Rgb {
  int r = 0, g = 0, b = 0;
  // The blue must be strong and also stand clear of the other channels. For example rgb(60, 120,
  // 200) passes, while white fails because its blue is no higher than its red. Margins instead of
  // an exact colour leave room for small differences between drivers.
  bool buttonBlue() const { return b > 150 && b > r + 60 && b > g + 20; }
};

// Lets a failed colour check print the colour it read.
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Mesa's drivers keep a few allocations for the life of the process and are unloaded
// when the last window goes; kept loaded, the leak checker can name them, and
// lsan.supp lets them be, while our own allocations stay checked.
void keepGlDriversLoaded() {
  // Visits each library now loaded in the process, so it has to be called after a window has
  // opened and brought its driver in.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        // RTLD_NOLOAD finds a library that is already loaded and loads nothing new. RTLD_NODELETE
        // then keeps it in memory for the rest of the process, so the handle need not be stored.
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
          dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        // A value other than 0 would end the walk before the remaining libraries were seen.
        return 0;
      },
      nullptr);
}

class WindowDisplay : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Pinned: with no display SDL tries wayland, then falls back to offscreen unasked.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "offscreen", 1);
    // The audio driver is replaced in any case, while a video driver chosen by the caller is
    // respected above.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  std::unique_ptr<app::WindowRun> open(bool autoPlay, int width, int height) {
    app::WindowOptions o;
    o.session.contentDir = HG_CONTENT_DIR;
    o.session.memoryStore = true;
    o.start.scene = "09_StoryMode";
    o.autoPlay = autoPlay;
    o.frames = 1000000;  // fixed 1/60 s steps; the test decides when to stop
    o.width = width;
    o.height = height;
    o.mute = true;
    // The run writes through this pointer. The log belongs to the fixture, so it outlives the runs
    // that the tests create.
    o.out = &log;
    auto run = std::make_unique<app::WindowRun>(o);
    std::string error;
    // ASSERT cannot be used in a function that returns a value, so a failed open is recorded and
    // the run is handed back all the same.
    EXPECT_TRUE(run->open(error)) << error;
    keepGlDriversLoaded();
    return run;
  }

  // A failed ASSERT here leaves this helper but not the test that called it, which carries on with
  // its next line.
  static void frames(app::WindowRun& run, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(run.frame());
  }

  // The average colour of a few pixels around a point of the logical screen.
  static Rgb at(app::WindowRun& run, Vec2 logical) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(run.gameWindow().readPixels(px, w, h));
    // Tests name points on the logical screen. The letterbox turns them into window pixels, so the
    // same point works at any window size.
    const Vec2 p = run.gameWindow().letterbox().toWindow(logical);
    Rgb sum;
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
        // Near an edge part of the 5 x 5 block lies outside the window. Those pixels are skipped,
        // and the average is taken over the ones that remain.
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        // Rows follow one another with four bytes to a pixel: in a window 640 wide, x = 10 and y =
        // 2 start at byte (2 x 640 + 10) x 4 = 5160.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
        sum.r += px[i];
        sum.g += px[i + 1];
        sum.b += px[i + 2];
        ++n;
      }
    // With no pixel inside the window the colour stays black, and the division by zero is avoided.
    if (n > 0) sum = Rgb{sum.r / n, sum.g / n, sum.b / n};
    return sum;
  }

  // The brightness (mean of the three channels) of each pixel in a box of window pixels.
  static std::vector<double> levels(app::WindowRun& run, int x0, int y0, int x1, int y1) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(run.gameWindow().readPixels(px, w, h));
    std::vector<double> out;
    // The box includes its first row and column but not its last, and it is cut to the window. A
    // box wholly outside gives an empty list, which the two callers below turn into 0.
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
        out.push_back((px[i] + px[i + 1] + px[i + 2]) / 3.0);
      }
    return out;
  }

  static double brightness(app::WindowRun& run, int x0, int y0, int x1, int y1) {
    const auto v = levels(run, x0, y0, x1, y1);
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  }

  // How far the pixels stray from their mean brightness (the standard deviation): about 0
  // for a plain shade, large where a panel draws its words.
  static double spread(app::WindowRun& run, int x0, int y0, int x1, int y1) {
    const auto v = levels(run, x0, y0, x1, y1);
    if (v.empty()) return 0.0;
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    // The squared distances are averaged over the number of pixels before the root is taken: half
    // the pixels at 0 and half at 100 have a mean of 50 and a spread of 50.
    double sum = 0.0;
    for (const double l : v) sum += (l - mean) * (l - mean);
    return std::sqrt(sum / static_cast<double>(v.size()));
  }

  // The event goes through SDL's own queue, so it takes the same way as a real click and is picked
  // up when the next frame runs. The point is in window pixels, not logical ones.
  static void push(app::WindowRun& run, Uint32 type, Vec2 windowPoint) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = run.gameWindow().windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(windowPoint.x);
    e.button.y = static_cast<int>(windowPoint.y);
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // failure, so anything but 1 means the click never arrived.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // The result is in logical coordinates and goes through the letterbox before it can be used as a
  // click. If the object is missing the failure is recorded and (0, 0) is returned, so nothing is
  // read through a null pointer.
  static Vec2 centreOf(app::WindowRun& run, const char* path) {
    platform::GameObject* o = run.session().world().find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? platform::UiRect::rectOf(*o).center() : Vec2(0.0f);
  }

  static void save(app::WindowRun& run, const char* name) {
    std::string error;
    const auto path = std::filesystem::path(HG_BINARY_DIR) / name;
    EXPECT_TRUE(run.gameWindow().writeScreenshot(path.string(), error)) << error;
  }

  std::ostringstream log;
};

TEST_F(WindowDisplay, TheStoryPanelsOkTakesAPointerClickAndTheHudFollows) {
  auto run = open(false, 640, 360);
  // Thirty steps of 1/60 second give the scene half a second to start and show its first panel.
  frames(*run, 30);
  platform::World& world = run->session().world();
  ASSERT_TRUE(world.find("Canvas/Story")->activeInHierarchy());
  const Vec2 ok = centreOf(*run, "Canvas/Story/OK");
  const Vec2 pause = centreOf(*run, "Canvas/HUD/Controls/Pause");
  // The story panel shades the scene; the HUD leaves it in full light.
  const double shaded = brightness(*run, 0, 0, 640, 360);
  EXPECT_TRUE(at(*run, ok).buttonBlue()) << at(*run, ok);
  save(*run, "window-story-panel.png");

  const Vec2 press = run->gameWindow().letterbox().toWindow(ok);
  push(*run, SDL_MOUSEBUTTONDOWN, press);
  // The press and the release are given separate frames, so the game sees the button held before
  // it is let go.
  frames(*run, 1);
  push(*run, SDL_MOUSEBUTTONUP, press);
  frames(*run, 2);
  EXPECT_TRUE(run->session().timeline().contains("click", "Canvas/Story/OK"));
  // The click is already on the timeline here. The panel gets another half second to go away
  // before the screen is judged.
  frames(*run, 30);
  EXPECT_FALSE(world.find("Canvas/Story")->activeInHierarchy());
  EXPECT_TRUE(world.find("Canvas/HUD")->activeInHierarchy());
  // The comparison is with the same window's earlier brightness, so it does not depend on how
  // bright a given driver draws the scene.
  EXPECT_GT(brightness(*run, 0, 0, 640, 360), shaded * 1.6);
  EXPECT_TRUE(at(*run, pause).buttonBlue()) << at(*run, pause);
  save(*run, "window-story-hud.png");
}

TEST_F(WindowDisplay, TheScriptedPlayerWinsTheFirstStoryLevelInTheWindow) {
  // The loop below gives up after 60 x 120 = 7200 frames, two minutes of game time, so a player
  // that gets stuck fails the test and does not hang it.
  auto run = open(true, 320, 180);
  while (run->player()->levelsWon() < 1 && run->framesRun() < 60 * 120) ASSERT_TRUE(run->frame());
  EXPECT_EQ(run->player()->levelsWon(), 1);
  EXPECT_EQ(run->player()->levelsFailed(), 0);
  EXPECT_TRUE(run->session().timeline().contains("analytics", "LevelComplete:StoryMode"));
}

TEST_F(WindowDisplay, F1OpensTheDeveloperPanelOverTheGame) {
  auto run = open(false, 640, 360);
  frames(*run, 30);
  // The right half of the window, where the panel opens: the story panel's plain shade
  // first, then the panel's words and fields.
  EXPECT_LT(spread(*run, 400, 160, 600, 330), 8.0);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = run->gameWindow().windowId();
  // The physical key is enough here. The event carries no key symbol, so the shortcut has to be
  // recognised by its scancode.
  e.key.keysym.scancode = SDL_SCANCODE_F1;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  frames(*run, 2);
  EXPECT_TRUE(run->gameWindow().panel().open);
  // The same region measured below 8 before the key. The gap up to 20 separates a plain shade from
  // drawn text without an exact picture.
  EXPECT_GT(spread(*run, 400, 160, 600, 330), 20.0);
  save(*run, "window-panel.png");
}

TEST_F(WindowDisplay, TheRunEndsOnTheCloseButtonAndOnTheGamesQuitAndWritesItsScreenshot) {
  const auto shot = std::filesystem::path(HG_BINARY_DIR) / "window-close.png";
  // A picture left by an earlier run would let the check below pass even if this run wrote
  // nothing.
  std::filesystem::remove(shot);
  {
    app::WindowOptions o;
    o.session.contentDir = HG_CONTENT_DIR;
    o.session.memoryStore = true;
    // The limit is far beyond the few frames run here, so the close event is what ends the run.
    o.frames = 100000;
    o.width = 320;
    o.height = 180;
    o.mute = true;
    o.screenshot = shot.string();
    o.out = &log;
    app::WindowRun run(o);
    std::string error;
    ASSERT_TRUE(run.open(error)) << error;
    keepGlDriversLoaded();
    frames(run, 3);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = run.gameWindow().windowId();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_FALSE(run.frame());
    // Asking again must give the same answer: a run that has ended does not start up again.
    EXPECT_FALSE(run.frame());
    // The screenshot is checked after this call, outside the block, when the run and its window
    // are gone.
    ASSERT_TRUE(run.finish(error)) << error;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for four channels whatever the file holds. The returned pixels belong to the
  // caller and are released right after the null check. The size stays in w and h.
  unsigned char* png = stbi_load(shot.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  stbi_image_free(png);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 180);

  auto run = open(false, 320, 180);
  frames(*run, 2);
  // This time the end comes from inside the game, through its device, and the next frame must
  // report it just as it does for the close button.
  run->session().world().system<platform::Device>().quit();
  EXPECT_FALSE(run->frame());
}


// A window session with synthetic input, recorded, then played headless and in the
// window: the same timeline and store, frame for frame.
class WindowDisplayReplay : public WindowDisplay {
 protected:
  void TearDown() override {
    // The overload with an error code does not throw, so a test that failed before writing its
    // tape still cleans up quietly.
    std::error_code ec;
    std::filesystem::remove(tapePath, ec);
  }

  // A positive count gives fixed steps of 1/60 second, while 0 runs in real time. The two tests
  // below use one each.
  app::WindowOptions options(int frames) {
    app::WindowOptions o;
    o.session.contentDir = HG_CONTENT_DIR;
    o.session.memoryStore = true;
    o.start.scene = "09_StoryMode";
    o.frames = frames;
    o.width = 320;
    o.height = 180;
    o.mute = true;
    o.out = &log;
    return o;
  }

  // The header names the same scene that options() opens and says that no scripted player takes
  // part. The headless run starts from the tape, so the two must be kept in step.
  std::unique_ptr<app::ReplayRun> recorder(bool realFrames) {
    app::ReplayTape header;
    header.command = "window";
    header.options = {{"scene", "09_StoryMode"}, {"auto", "0"}};
    header.realFrames = realFrames;
    return app::ReplayRun::record(std::move(header), tapePath);
  }

  static void pushKey(app::WindowRun& run, Uint32 type, SDL_Scancode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = run.gameWindow().windowId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  static void pushWindow(app::WindowRun& run, SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = run.gameWindow().windowId();
    // SDL keeps the window event's code in a single byte, hence the cast.
    e.window.event = static_cast<Uint8>(event);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  app::ReplayTape tape() {
    app::ReplayTape t;
    std::string error;
    EXPECT_TRUE(app::loadTape(tapePath, t, error)) << error;
    return t;
  }

  // Plays the tape without a window and returns the exit code: 0 when the run matches the
  // recording, 1 when it differs. What was printed is passed back, so a failed check can show it.
  static int checkHeadless(const app::ReplayTape& t, std::string& out) {
    std::ostringstream text;
    auto run = app::ReplayRun::play(t, true, 0, text);
    const int code = app::replayWindowHeadless(*run, HG_CONTENT_DIR, text);
    out = text.str();
    return code;
  }

  // The process number in the name keeps tests that run at the same time from writing to each
  // other's tape.
  std::filesystem::path tapePath = std::filesystem::temp_directory_path() /
                                   ("hg-window-" + std::to_string(::getpid()) + ".replay");
};

TEST_F(WindowDisplayReplay, ASessionWithClicksKeysFocusAndPausePlaysAgainHeadlessAndInTheWindow) {
  auto rec = recorder(false);
  {
    app::WindowOptions o = options(1000000);
    // The run holds a plain pointer to the recorder, which is declared outside this block and so
    // outlives it.
    o.replay = rec.get();
    app::WindowRun run(o);
    std::string error;
    ASSERT_TRUE(run.open(error)) << error;
    keepGlDriversLoaded();
    frames(run, 30);
    const Vec2 ok = run.gameWindow().letterbox().toWindow(centreOf(run, "Canvas/Story/OK"));
    push(run, SDL_MOUSEBUTTONDOWN, ok);
    frames(run, 1);
    push(run, SDL_MOUSEBUTTONUP, ok);
    frames(run, 30);
    // W and D are pressed but never released by a key event. The releases expected on the tape
    // must therefore come from the loss of focus.
    pushKey(run, SDL_KEYDOWN, SDL_SCANCODE_W);
    frames(run, 40);
    pushKey(run, SDL_KEYDOWN, SDL_SCANCODE_D);
    frames(run, 10);
    pushWindow(run, SDL_WINDOWEVENT_FOCUS_LOST);  // lets go of both keys
    frames(run, 5);
    pushWindow(run, SDL_WINDOWEVENT_MINIMIZED);
    frames(run, 10);
    pushWindow(run, SDL_WINDOWEVENT_RESTORED);
    frames(run, 20);
    // The recording is finished before the tape is read back from disk.
    ASSERT_TRUE(run.finish(error)) << error;
    EXPECT_TRUE(run.session().timeline().contains("app", "app.pause"));
  }
  const app::ReplayTape t = tape();
  std::vector<std::string> events;
  // Each entry is cut at its first digit, so pointer events compare without their coordinates. An
  // entry with no digit, such as a key hold, is kept whole.
  for (const auto& e : t.events) events.push_back(e.what.substr(0, e.what.find_first_of("0123456789")));
  for (const char* want : {"pointer down ", "pointer up ", "key hold W", "key hold D", "focus lost", "key release W",
                           "key release D", "pause", "resume"})
    EXPECT_NE(std::find(events.begin(), events.end(), want), events.end()) << want;
  // The frames run above add up to 30 + 1 + 30 + 40 + 10 + 5 + 10 + 20 = 146, and the replays
  // below must cover the same number.
  EXPECT_EQ(t.end, 146u);

  std::string out;
  EXPECT_EQ(checkHeadless(t, out), 0) << out;
  EXPECT_NE(out.find("replay check: the same timeline and store over 146 frames"), std::string::npos) << out;

  // In the window, whose own input plays no part: a key typed there changes nothing.
  auto run = app::ReplayRun::play(t, true, 0, log);
  app::WindowOptions o = options(1000000);
  o.replay = run.get();
  app::WindowRun shown(o);
  std::string error;
  ASSERT_TRUE(shown.open(error)) << error;
  pushKey(shown, SDL_KEYDOWN, SDL_SCANCODE_S);
  // The frame limit is a million, so it is the end of the tape that stops this loop, after the 146
  // frames checked below.
  while (shown.frame()) {
  }
  EXPECT_TRUE(shown.finish(error)) << error;
  EXPECT_FALSE(shown.replayDiffered()) << log.str();
  EXPECT_EQ(shown.framesRun(), 146);
}

TEST_F(WindowDisplayReplay, RealTimeFramesAreRecordedWithTheirLengthsAndPlayedWithThem) {
  auto rec = recorder(true);
  {
    app::WindowOptions o = options(0);  // real time, paced by the display
    o.replay = rec.get();
    app::WindowRun run(o);
    std::string error;
    ASSERT_TRUE(run.open(error)) << error;
    keepGlDriversLoaded();
    frames(run, 20);
    pushKey(run, SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    frames(run, 10);
    ASSERT_TRUE(run.finish(error)) << error;
  }
  const app::ReplayTape t = tape();
  EXPECT_TRUE(t.realFrames);
  // One length is kept for each frame: 20 before the key and 10 after it.
  ASSERT_EQ(t.deltas.size(), 30u);
  for (const auto& [frame, seconds] : t.deltas) EXPECT_GE(seconds, 0.0f) << frame;
  std::string out;
  EXPECT_EQ(checkHeadless(t, out), 0) << out;
  // With the lengths dropped, the run is no longer the recorded one.
  app::ReplayTape fixed = t;
  // Without the recorded lengths the frames are played at the fixed step, so time runs differently
  // and the check must return 1. The change is made on a copy, which leaves the good tape as it
  // was.
  fixed.realFrames = false;
  EXPECT_EQ(checkHeadless(fixed, out), 1);
  EXPECT_NE(out.find("replay check: the timeline differs from frame "), std::string::npos) << out;
}

}  // namespace
