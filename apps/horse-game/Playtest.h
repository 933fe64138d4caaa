#pragma once
// `horse-game playtest`: every level of every mode (or of one mode) played several times
// by the built-in player, half of the runs at the direct pace and half hesitant, each
// from a seed of its own, and summed up in one table row per level. A run starts straight
// at its level with a fresh in-memory store in which the earlier levels are unlocked.
//
// The game keeps process-wide state that no lock guards (class-wide instances, flags that
// live for the run of the app, the log, the navigation build cache), so runs never share
// a process at the same time: the command starts this program as workers
// (`playtest-run`), as many at a time as there are cores to run on, and reads back one
// line per run. A worker plays runs of one level one after another, each in a fresh
// session and store, and reuses the level's navigation mesh from the build cache.

#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class RunOutcome : std::uint8_t { Won, Failed, Unfinished, Broken };

// One run to play.
struct PlaytestJob {
  int mode = 0;   // mode number
  int level = 0;  // 1-based
  int run = 0;    // 0-based, within its level
  PlayerPace pace = PlayerPace::Direct;
  std::uint64_t seed = 1;
};

// What one run came to.
struct PlaytestRun {
  PlaytestJob job;
  RunOutcome outcome = RunOutcome::Broken;
  std::string cause;       // why it failed or stopped; empty for a win
  double gameTime = 0.0;   // game seconds from the level's start (OK) to its outcome
  bool timed = false;      // the level runs against the clock
  double levelTime = 0.0;  // timed: the clock's start
  double timeLeft = 0.0;   // timed: the clock at the win
  int coins = 0;           // paid into the balance by the won level's dialog
  int livesLost = -1;      // -1 where the level keeps no lives
};

// Plays one run in this process, for at most limitSeconds of play (real seconds, which a
// frozen or slowed game still counts) after the start; with `timeline`, what happens is
// printed there as `play` prints it.
PlaytestRun playLevel(const SessionSettings& base, const PlaytestJob& job, double limitSeconds,
                      std::ostream* timeline = nullptr);

// A run as one line of text and back (the worker's answer to its parent).
std::string encodeRun(const PlaytestRun& run);
bool decodeRun(std::string_view line, PlaytestRun& out);

// A mode's gameplay scene and how many levels its content holds.
struct ModeLevels {
  int mode = 0;
  std::string name;   // the --mode name
  std::string scene;  // the gameplay scene's name
  int levels = 0;
  int only = 0;  // a level number: play that one level only; 0: every level
  int first() const { return only > 0 ? only : 1; }
  int last() const { return only > 0 ? only : levels; }
};

// The modes asked for (all of them when `modes` is empty), read from the content. False
// with the reason when a mode has no gameplay scene or its scene cannot be built.
bool planPlaytest(const std::filesystem::path& contentDir, const std::vector<int>& modes,
                  std::vector<ModeLevels>& out, std::string& error);

// Every run of the plan: `runs` per level, alternating direct and hesitant, each with a
// seed drawn from `seed`, the mode, the level and the run.
std::vector<PlaytestJob> playtestJobs(const std::vector<ModeLevels>& plan, int runs, std::uint64_t seed);

struct PlaytestOptions {
  std::filesystem::path contentDir;
  std::filesystem::path program;  // this program, started once per run
  std::vector<int> modes;         // empty: every mode
  int level = 0;                  // only this level number of each mode; 0: every level
  int runs = 10;
  std::uint64_t seed = 1;
  int workers = 0;  // 0: one per core this process may run on
  double limitSeconds = 600.0;
  std::string command = "horse-game";  // how the table's replay lines start the program
  // Real seconds a worker may spend on each run of its batch before it is taken for hung
  // and stopped: far beyond a run that ends by limitSeconds.
  double hangSecondsPerRun = 300.0;
};

// The table: a section per mode, a row per level.
std::string playtestTable(const std::vector<ModeLevels>& plan, const std::vector<PlaytestRun>& runs,
                          const PlaytestOptions& options);

// Plays every run in worker processes; the results are in the order of the jobs. A run
// its worker did not answer (it died, or printed nothing readable) is Broken, with how
// the worker ended and its last line.
std::vector<PlaytestRun> playInWorkers(const std::vector<PlaytestJob>& jobs, const PlaytestOptions& options);

// The whole command. 0 when every level was won at least once and no run broke; 1 when a
// level was never won or a run broke; 2 when the command cannot start (bad content or
// mode). The table goes to `out`, problems to `err`.
int runPlaytest(const PlaytestOptions& options, std::ostream& out, std::ostream& err);

// RUN:PACE:SEED (a worker's share of runs) into the job's run, pace and seed.
bool parseJob(std::string_view entry, PlaytestJob& job);

// The names of the paces and outcomes, as the table and the worker line write them.
std::string_view paceName(PlayerPace pace);
bool parsePace(std::string_view name, PlayerPace& pace);

}  // namespace app
