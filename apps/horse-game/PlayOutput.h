#pragma once
// What `play` prints while the scripted player plays, and how the run ends.
//
// Three levels of detail. Verbose prints every timeline entry as it comes (a typed text
// once it stops changing). The default prints what a person follows: scene changes,
// clicks, warnings and errors, each text once it has settled (several typing at once
// are held apart; a running clock shows where it starts and where it stops), a
// repeating ping once with its count at the end. Quiet prints only the headings: a level
// starting (its number, mode and story line), each task becoming active, chat lines and
// texts an activation shows, dialogs with their titles, coins paid, lives lost; then the
// summary. Every level prints the headings. The timeline can also go to a file as one
// JSON object a line, every entry, for tools.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
struct TimelineEntry;
class Timeline;
}  // namespace platform

namespace app {

class Session;
class ScriptedPlayer;
class ReplayRun;

enum class PlayDetail { Quiet, Normal, Verbose };

// One line of JSON for a timeline entry: {"time":..,"real":..,"frame":..,"kind":"..","text":".."}.
std::string timelineJson(const platform::TimelineEntry& entry);

class PlayOutput {
 public:
  // A text that has not changed for this long (real seconds) has settled.
  static constexpr double kSettleSeconds = 0.75;

  PlayOutput(Session& session, std::ostream& out, PlayDetail detail, std::ostream* json = nullptr);
  ~PlayOutput();
  PlayOutput(const PlayOutput&) = delete;
  PlayOutput& operator=(const PlayOutput&) = delete;

  // After each step of the world: the new entries, and the headings of what changed.
  void update(const ScriptedPlayer& player);
  // Prints what is still held (settled or not) and the counts of repeated entries.
  void finish(const ScriptedPlayer& player);
  // The closing lines: each level with its result, the totals, where progress is kept.
  void summary(const std::string& progress);

  // The task active now ("" before the first) and the level being played (0: none).
  const std::string& currentTask() const { return task_; }
  int currentLevel() const;
  const std::string& lastClick() const { return lastClick_; }  // the path of the last button pressed

  struct Level {
    int number = 0;
    std::string mode;
    std::string result;  // "won", "failed: ...", or "" while it is played
    double startTime = 0.0;
    double endTime = 0.0;
    int coins = 0;
  };
  const std::vector<Level>& levels() const { return levels_; }

 private:
  struct Held {
    std::string line;     // the formatted entry
    std::string value;    // the text alone
    double changedAt = 0.0;
    int changes = 1;      // while held
    bool clock = false;
  };
  // A line waiting for the texts that settle after it but changed before it.
  struct Pending {
    double real = 0.0;
    std::string line;
  };
  void entry(const platform::TimelineEntry& e);
  void text(const platform::TimelineEntry& e);
  void settle(double now, bool all, bool ending = false);
  void write(double real, std::string line);
  void release(double upTo);
  void printText(const std::string& path, const Held& held);
  void activated(const platform::TimelineEntry& e, const std::string& path);
  void heading(const std::string& line);
  void plain(const std::string& line) { plain(line, real_); }
  void plain(const std::string& line, double real);
  void endLevel(const std::string& result, double at);

  Session& session_;
  std::ostream& out_;
  PlayDetail detail_;
  std::ostream* json_;
  const platform::Timeline* timeline_ = nullptr;
  std::size_t next_ = 0;
  std::map<std::string, Held> held_;                 // typed texts by widget path
  std::map<std::string, std::string> printedText_;   // the last value printed, by path
  std::map<std::string, std::size_t> repeats_;       // pings after the first, by text
  std::string task_;
  std::vector<Level> levels_;
  int won_ = 0;
  int failed_ = 0;
  int cash_ = 0;
  int lives_ = -1;
  double now_ = 0.0;
  double real_ = 0.0;                                // real time of what is handled now
  std::vector<Pending> pending_;                     // by real time, then order written
  std::string lastSound_;
  std::string lastClick_;
};

// A `play` run: the start, the player's loop, the reasons it ends, the summary.
struct PlayRequest {
  std::string scene;
  int mode = 0;
  int level = 0;
  int levels = 3;
  double maxMinutes = 30.0;
  PlayDetail detail = PlayDetail::Normal;
  std::string timelineJsonFile;  // "" for none
  ReplayRun* replay = nullptr;   // recording this run, or playing a recording again (begun)
};

// The exit code: 0 when the levels asked for were won (or the game quit), 1 when the
// run ended without that or progress was not saved, 2 for a start point that is wrong.
int runPlay(Session& session, const PlayRequest& request, std::ostream& out, std::ostream& err);

}  // namespace app
