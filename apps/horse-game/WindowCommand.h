#pragma once
// `horse-game window`: the session `play` runs (same store, same content, same start),
// drawn in a desktop window and played with keyboard and mouse, or by the scripted
// player with `--auto`. With a frame count it steps fixed 1/60 s frames in a hidden
// window and stops, writing the screenshot if one is asked for.

#include "horse-game/Session.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace window {
class GameWindow;
}

namespace app {

class ScriptedPlayer;
class ReplayRun;

struct WindowOptions {
  SessionSettings session;  // content, store and services, as `play` takes them
  StartPoint start;
  bool autoPlay = false;
  int frames = 0;          // 0: real time until closed
  std::string screenshot;  // PNG of the last frame, written when the run ends
  int width = 1280;
  int height = 720;
  bool mute = false;
  bool printTimeline = true;
  std::ostream* out = nullptr;  // the timeline and notes; standard output when null
  // Records the run, or plays a recorded one (then the window's own input is ignored).
  ReplayRun* replay = nullptr;
};

// "1280x720": false with the reason for anything else or a size out of range.
bool parseWindowSize(std::string_view text, int& width, int& height, std::string& error);

class WindowRun {
 public:
  explicit WindowRun(WindowOptions options);
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // Starts the session at its scene and opens the window; false with the reason.
  bool open(std::string& error);
  // One frame: window events, the scripted player, a world step, sound and drawing.
  // False once the run is over: the window closed, the game quit, or the frames ran.
  bool frame();
  // Writes the screenshot if one was asked for; false (with the reason) if it fails.
  bool finish(std::string& error);

  Session& session() { return *session_; }
  window::GameWindow& gameWindow() { return *window_; }
  ScriptedPlayer* player() { return player_.get(); }
  int framesRun() const { return framesRun_; }
  // A replay's check found the run differing from its recording (see finish()).
  bool replayDiffered() const { return replayDiffered_; }

 private:
  struct Audio;
  std::ostream& out();

  WindowOptions options_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<window::GameWindow> window_;
  std::unique_ptr<ScriptedPlayer> player_;
  std::unique_ptr<Audio> audio_;
  int framesRun_ = 0;
  double lastFrame_ = 0.0;
  bool over_ = false;
  bool replayDiffered_ = false;
};

// The whole command: exit code 0, 1 when the screenshot could not be written, 2 when
// the window could not be opened or the scene not started.
int runWindow(WindowOptions options);

}  // namespace app
