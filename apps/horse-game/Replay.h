#pragma once
// Replays: a run written down as it goes, so that anyone can play it again, frame for
// frame, headless or in the window. The file is plain text, one line each:
//
//   horse-game replay 1            the format
//   version 0.1.0                  the program that recorded it
//   content 1f2e3d4c5b6a7980       the content folder's digest (see contentDigest)
//   command window                 play, window or scenario
//   seed 1 / fps 60                the world's random seed and frame rate
//   option NAME VALUE              the command's own settings (scene, mode, level, ...)
//   service KEY=VALUE              the service settings, applied in order
//   store fresh                    an empty store in memory; or `store empty` (the
//                                  player's store, with no keys yet), or one
//                                  `store int|float KEY VALUE` line per key it held
//   scenario NAME, then "| LINE"   a scenario's own text
//   frames fixed|real              real: the frame lengths follow as `N delta SECONDS`
//   N WHAT                         what reached the game before frame N (from 1):
//                                  key press|hold|release KEY, axis VALUE NAME,
//                                  pointer down|move X Y, pointer up [X Y], focus lost,
//                                  pause, resume, panel edit, player stops
//   N digest HEX                   the timeline digest up to the end of frame N, for
//                                  each frame that added entries to it
//   end N / store-digest HEX       written when the run is over
//
// A recording writes each line as it happens, so a run that crashed still leaves the
// frames before the crash. Lines may be removed by hand; `#` starts a comment.
//
// The digest covers every timeline entry (kind, text, frame, game and real time) in order,
// never the printed text, so how a run's output is formatted does not change it.

#include "horse-game/Session.h"

#include "platform/input/InputDriver.h"
#include "platform/prefs/Prefs.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class World;
}

namespace app {

// The digests are FNV-1a; each starts from this basis.
inline constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;

// The program's version, as the build names it.
std::string_view programVersion();
// A digest of the content folder: every file's relative path and bytes, in path order.
// The guides (*.md) are left out: they change no game. Empty with the reason in
// `error` when the folder cannot be read.
std::string contentDigest(const std::filesystem::path& dir, std::string& error);

struct ReplayLine {
  std::uint64_t frame = 0;
  std::string what;
};

struct ReplayTape {
  std::string version;
  std::string content;
  std::string command;  // "play", "window" or "scenario"
  std::uint64_t seed = 1;
  float fps = 60.0f;
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> services;                     // KEY=VALUE
  std::optional<std::vector<platform::PrefItem>> store;  // nullopt: fresh
  std::string scenarioName;
  std::string scenarioText;
  bool realFrames = false;
  std::vector<ReplayLine> events;  // input and window events, in the order they came
  std::vector<std::pair<std::uint64_t, float>> deltas;
  std::vector<std::pair<std::uint64_t, std::string>> digests;
  std::optional<std::uint64_t> end;
  bool cutLine = false;  // the file ended inside a line, which was left out
  std::string storeDigest;

  std::string option(std::string_view name, std::string_view absent = {}) const;
  // The last frame the tape speaks of: `end`, or for a cut recording its last line.
  std::uint64_t lastFrame() const;
};

// The header lines of a tape (everything before its frames).
std::string writeHeader(const ReplayTape& tape);
// False with "NAME:LINE: reason" for a line that cannot be read.
bool parseTape(const std::string& name, std::string_view text, ReplayTape& tape, std::string& error);
bool loadTape(const std::filesystem::path& path, ReplayTape& tape, std::string& error);

// The text form of one input command, and back (false for anything else).
std::string commandText(const platform::InputDriver::Command& command);
bool parseCommand(std::string_view text, platform::InputDriver::Command& command);

// Why the tape does not fit this program and content, in one line; empty when it does.
std::string tapeMismatch(const ReplayTape& tape, const std::filesystem::path& contentDir);

// One recording or one playback, wired into a run: the command calls prepare() before
// it builds its session, begin() once it has, feed() before every step it makes (in a
// playback), and finish() when the run is over. The worlds of the session report to it
// until they go, so it must outlive the session.
class ReplayRun {
 public:
  // Recording into `path`: the tape holds the header the command filled in.
  static std::unique_ptr<ReplayRun> record(ReplayTape header, std::filesystem::path path);
  // Playback. `check`: compare the digests with the tape's and stop at the first frame
  // that differs. `until`: stop after this frame (0: the whole tape).
  static std::unique_ptr<ReplayRun> play(ReplayTape tape, bool check, std::uint64_t until, std::ostream& out);
  ~ReplayRun();
  ReplayRun(const ReplayRun&) = delete;
  ReplayRun& operator=(const ReplayRun&) = delete;

  bool recording() const { return recording_; }
  const ReplayTape& tape() const { return tape_; }

  // Puts the tape's seed, frame rate, services and starting store into the settings
  // (playback), and hooks the digest into every world the session makes.
  void prepare(SessionSettings& settings);
  // False with the reason when the recording cannot be written.
  bool begin(Session& session, std::string& error);

  // Recording: what reached the game before the next frame.
  void recordInput(const platform::InputDriver::Command& command);
  void recordEvent(std::string_view what);

  // Playback: queues the next frame's recorded input into the world and gives the
  // frame's recorded length in seconds (none: the world's fixed one).
  std::optional<float> feed(platform::World& world);
  // True once the playback has run what it should, or found a difference.
  bool over() const;
  // The scripted player of the recording played no more from this frame on.
  bool playerStopped() const { return playerStopped_; }
  std::uint64_t frames() const;  // frames run so far

  // Closes the digest. Recording: writes the last lines, false with the reason if the
  // file could not take them. Playback with check: false when the run differed; the
  // outcome is printed in one line either way.
  bool finish(Session& session, std::string& error);
  bool differed() const { return !difference_.empty(); }

  // Called by the digest probe of each world.
  void probeFrame(std::uint64_t frame, std::uint64_t digest);
  void probeDelta(std::uint64_t frame, float delta);
  std::uint64_t nextFrame() const { return frames_ + 1; }
  void stepped() { ++frames_; }
  bool closed() const { return closed_; }

 private:
  ReplayRun() = default;
  void line(const std::string& text);
  void compare(std::uint64_t frame, std::uint64_t digest);
  void emitDigest();

  bool recording_ = false;
  ReplayTape tape_;
  std::filesystem::path path_;
  std::ofstream file_;
  std::ostream* out_ = nullptr;
  bool check_ = false;
  std::uint64_t until_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t chain_ = kFnvOffset;  // carried from world to world
  std::optional<std::pair<std::uint64_t, std::uint64_t>> pending_;  // frame, digest
  std::size_t nextEvent_ = 0;
  std::size_t nextDelta_ = 0;
  std::size_t nextDigest_ = 0;
  std::string difference_;
  bool warnedEdit_ = false;
  bool playerStopped_ = false;
  bool closed_ = false;
  bool writeFailed_ = false;
};

// Plays a window tape headless: the same session, the scripted player if it played,
// the recorded input and frame lengths. Prints the timeline to `out`. Exit code: 0,
// 1 when the check found a difference, 2 when the run could not start.
int replayWindowHeadless(ReplayRun& run, const std::filesystem::path& contentDir, std::ostream& out);
// Plays a scenario tape: its embedded scenario on a fresh session.
int replayScenario(ReplayRun& run, const std::filesystem::path& contentDir, std::ostream& out);

// The start point and menu plan a play or window tape names.
StartPoint tapeStart(const ReplayTape& tape);

}  // namespace app
