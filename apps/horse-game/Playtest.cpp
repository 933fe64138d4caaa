/*
 * Plays game levels automatically with a scripted rider and reports how often, how fast and why
 * each level is won or lost. The parent process plans the levels from the content, expands them
 * into seeded jobs, groups the jobs into batches and starts one child process per batch. Each
 * answer comes back as a tab-separated line on the child's pipe, and the parent stores it under
 * the job's index. Lines that are no answer help explain runs that died. The results then become a
 * text table, replay commands and an exit status. Job order matters throughout, because batching
 * compares neighbours and results share the jobs' indices.
 */
#include "horse-game/Playtest.h"
#include "horse-game/AsleepScene.h"
#include "horse-game/ModeWords.h"

#include "common/ProgressKeys.h"
#include "creatures/Death.h"
#include "monetisation/EquestrainLife.h"
#include "play/LevelCompletePopup.h"
#include "play/TaskController.h"
#include "play/gameManager.h"

#include "platform/content/Catalogue.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/timeline/Timeline.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <ostream>
#include <thread>

extern char** environ;

namespace app {

using game::GameStatus;
using game::gameManager;
using platform::GameObject;

namespace {

// Used twice: as the subcommand the parent puts on a worker's command line and as the first field
// of every answer line. Both ends of the pipe must agree on it.
constexpr std::string_view kRunTag = "playtest-run";

// Scrambles the bits so that neighbouring inputs give unrelated outputs. The steps can be undone
// one by one, so two different inputs never give the same result. The addition keeps an input of 0
// from staying 0.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Falls back to text such as "mode 7" when modeWord has no word for the number, so messages always
// have something to print.
std::string modeName(int mode) {
  const std::string_view word = modeWord(mode);
  return word.empty() ? fmt::format("mode {}", mode) : std::string(word);
}

std::string modeTitle(int mode) {
  switch (mode) {
    case 1: return "Free ride";
    case 2: return "Story missions";
    case 3: return "Equestrian mode";
    default: return fmt::format("Mode {}", mode);
  }
}

std::string_view outcomeName(RunOutcome o) {
  switch (o) {
    case RunOutcome::Won: return "won";
    case RunOutcome::Failed: return "failed";
    case RunOutcome::Unfinished: return "unfinished";
    case RunOutcome::Broken: return "broken";
  }
  // Reached only by a value outside the enumerators; it keeps the function returning on every
  // path.
  return "broken";
}

// Where in its level a run is: the task the sequencer has up.
std::string taskWhere() {
  const game::TaskController* tasks = game::TaskController::instance.get();
  if (!tasks || tasks->Tasks.empty()) return {};
  const int n = tasks->CurrentTaskNumber;  // 1-based: the task up is Tasks[n - 1]
  // Rejects 0, negative numbers and anything past the end, so the subtraction below can't wrap.
  // With 5 tasks, 1 to 5 pass and 6 gives an empty string.
  if (n < 1 || static_cast<std::size_t>(n) > tasks->Tasks.size()) return {};
  // The slot may be null; the text is then just "task 2 of 5" with no name after it.
  const GameObject* task = tasks->Tasks[static_cast<std::size_t>(n - 1)].get();
  return fmt::format("task {} of {}{}", n, tasks->Tasks.size(), task ? ": " + task->name() : std::string());
}

// Appends the place in brackets, as in "time ran out (task 2 of 5: Gate)". Without a valid task
// the cause comes back unchanged.
std::string withTask(std::string cause) {
  const std::string where = taskWhere();
  return where.empty() ? cause : fmt::format("{} ({})", cause, where);
}

// What made the level fail, read in the frame the failure was reported.
std::string failureCause(platform::World& world, const gameManager& gm, std::size_t frameStart) {
  // The tests run from the surest sign to the vaguest and the first match wins, so their order
  // decides what is reported when several hold at once.
  if (gm.timeOver()) return withTask("time ran out");
  if (const game::EquestrainLife* lives = game::EquestrainLife::instance.get(); lives && lives->RemainingLives <= 0)
    return withTask("lost every life");
  for (const game::Death* death : world.findObjectsOfType<game::Death>(true))
    if (death->TaskDone) return withTask("rode into " + death->gameObject().path());
  // A "LevelFail" object switches itself off when the player meets it.
  std::string met;
  // The walk has no early exit here, so the met.empty() test is what keeps the first match and
  // ignores later ones.
  world.forEachObject([&](GameObject& o) {
    if (!met.empty() || o.name() != "LevelFail" || o.activeSelf()) return;
    // An object that lies under a switched-off parent is passed over, since only its own switch
    // going off under a live parent counts as having been met. A root object has no parent to ask
    // and counts directly.
    const GameObject* parent = o.parent();
    if (!parent || parent->activeInHierarchy()) met = o.path();
  });
  if (!met.empty()) return withTask("met " + met);
  // Else a state machine hook or an event bound in the scene: a state entered in the
  // failing frame names the likely one.
  std::string state;
  // Only entries from frameStart on are looked at, so states entered in earlier frames can't be
  // blamed. Each match overwrites the one before, which leaves the last state entered in the
  // frame.
  platform::Timeline& tl = world.system<platform::Timeline>();
  tl.flushChanges();
  for (const platform::TimelineEntry& e : tl.since(frameStart))
    if (e.kind == platform::timeline_kind::anim && e.text.find(" state ") != std::string::npos) state = e.text;
  // Cuts at the first " state ", which is 7 characters long: "Horse state Fall" becomes "Horse
  // entered state Fall".
  if (const auto at = state.find(" state "); at != std::string::npos)
    return withTask(state.substr(0, at) + " entered state " + state.substr(at + 7));
  return withTask("failed by a scene event or an animation hook");
}

// Answers are split at tabs and newlines, so a cause holding either would break its record apart.
// Each such character becomes one space.
std::string oneLine(std::string s) {
  std::replace_if(s.begin(), s.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return s;
}

}  // namespace

// parsePace must accept exactly these words, since they travel to workers in job entries and back
// in answers.
std::string_view paceName(PlayerPace pace) { return pace == PlayerPace::Hesitant ? "hesitant" : "direct"; }

// Leaves pace untouched when the word is unknown, so the caller's value survives a failed parse.
bool parsePace(std::string_view name, PlayerPace& pace) {
  if (name == "direct") pace = PlayerPace::Direct;
  else if (name == "hesitant") pace = PlayerPace::Hesitant;
  else return false;
  return true;
}

// Runs one job from a fresh session to a result. It steps the world until the level ends,
// something breaks, the rider is stuck or a limit passes, and after a win it goes on stepping to
// see the coins paid. Returns before the main loop leave the outcome as PlaytestRun initialises it
// and only fill in the cause.
PlaytestRun playLevel(const SessionSettings& base, const PlaytestJob& job, double limitSeconds,
                      std::ostream* timeline) {
  PlaytestRun result;
  result.job = job;
  SessionSettings settings = base;
  settings.memoryStore = true;
  settings.seed = job.seed;
  platform::log::setConsole(false);
  Session session(std::move(settings));
  const platform::Catalogue& catalogue = session.content().catalogue();
  const int scene = catalogue.gameplayScene(job.mode);
  if (scene < 0) {
    result.cause = fmt::format("the content has no gameplay scene of mode {}", job.mode);
    return result;
  }
  // As a player who got here: the earlier levels won, the demo behind them.
  platform::Prefs& prefs = session.prefs();
  // Must come before startAt, so the level starts with this progress in place. Job level 3 marks
  // levels 0, 1 and 2; level 0 marks none.
  for (int i = 0; i < job.level; ++i) prefs.setInt(game::keys::levelUnlock(job.mode, i), 1);
  prefs.setInt(game::keys::kDemo, 1);
  StartPoint point{catalogue.sceneName(scene), job.mode, job.level};
  std::string error;
  bool usage = false;
  if (!session.startAt(point, error, usage)) {
    result.cause = error;
    return result;
  }
  // Read after the start and before the first step, so the difference at the end holds only what
  // this run earned.
  const int cashBefore = prefs.getInt(game::keys::kCash);
  ScriptedPlayer player(session);
  // The xor and mix give the rider's pace a seed different from the session's, while the same job
  // still gets the same one every time.
  player.setPace(job.pace, mix(job.seed ^ 0x5eedULL));
  platform::World& world = session.world();

  bool started = false;
  double startTime = 0.0;
  double startReal = 0.0;
  // -1 means no lives counter has been seen yet. livesLost stays at -1 when none ever appears, and
  // the table reads that as "this level has no lives" rather than "none lost".
  int lastLives = -1;
  int livesLost = -1;
  GameStatus outcome = GameStatus::Start;
  // Before the start the story is read; after it, the limit counts.
  const double startLimit = world.time().realtime + 120.0;
  auto print = [&] {
    if (timeline) session.printNewEntries(*timeline);
  };
  while (!session.quitRequested()) {
    // Taken before the player acts, so that failureCause sees everything recorded in this frame,
    // including what the rider's own input set off.
    const std::size_t frameStart = session.timeline().endIndex();
    player.update();
    world.step();
    print();
    // Fetched anew each frame: the manager may not exist yet while the story is up, and its
    // disappearance later is itself an outcome.
    gameManager* gm = gameManager::instance.get();
    const double now = world.time().realtime;
    // Tested first because nothing read from a faulted world or a half-loaded scene could be
    // relied on for a verdict.
    if (!world.fault().empty() || !session.content().refusal().empty()) {
      result.outcome = RunOutcome::Broken;
      // Before the start there is no startTime to subtract, so the time is reported as 0.
      result.gameTime = started ? world.time().time - startTime : 0.0;
      result.cause = !world.fault().empty() ? "the game cannot go on: " + world.fault()
                                            : "a scene could not be loaded: " +
                                                  session.content().refusal().front().toString();
      break;
    }
    if (!player.stuck().empty()) {
      result.outcome = RunOutcome::Unfinished;
      result.gameTime = started ? world.time().time - startTime : 0.0;
      // Where the rider stood differs from run to run; the goal is what groups them.
      std::string why = player.stuck();
      // Erases from " from (" through the closing bracket: "no way to Gate from (3, 0, 7)" becomes
      // "no way to Gate". Without this nearly every stuck run would form a cause of its own in the
      // table. If the bracket never closes, the text is kept whole.
      if (const auto from = why.find(" from ("); from != std::string::npos)
        if (const auto close = why.find(')', from); close != std::string::npos) why.erase(from, close + 1 - from);
      result.cause = withTask("stuck: " + why);
      break;
    }
    if (!started) {
      if (gm && gm->gameStatus == GameStatus::GamePlaying) {
        started = true;
        startTime = world.time().time;
        startReal = now;
        // A negative level number is taken as 0 before the conversion, which would otherwise turn
        // it into a huge index. An index past the table leaves the run untimed.
        const auto index = static_cast<std::size_t>(std::max(gm->LevelNumber, 0));
        if (index < gm->AllLevelsData.size() && gm->AllLevelsData[index].IfLevelConsistTime) {
          result.timed = true;
          result.levelTime = static_cast<double>(gm->AllLevelsData[index].LevelsTime);
        }
      } else if (now > startLimit) {
        result.outcome = RunOutcome::Unfinished;
        result.cause = "the level never started";
        // This return skips the common ending of the function, so the timeline has to be finished
        // here.
        if (timeline) session.finishPrinting(*timeline);
        return result;
      }
      // Until the start is seen, none of the checks below run. The frame that sees it also ends
      // here, so lives, outcome and time limit are first looked at one frame later.
      continue;
    }
    if (const game::EquestrainLife* lives = game::EquestrainLife::instance.get()) {
      // The first sight of a counter turns "no lives here" into "none lost so far".
      if (livesLost < 0) livesLost = 0;
      // Only drops are added up, so a life won back doesn't cancel one lost: 3, 2, 3, 2 counts as
      // 2 lost. This runs before the outcome test, so a life lost in the failing frame is
      // included.
      if (lastLives >= 0 && lives->RemainingLives < lastLives) livesLost += lastLives - lives->RemainingLives;
      lastLives = lives->RemainingLives;
    }
    if (!gm || gm->gameStatus == GameStatus::LevelComplete || gm->gameStatus == GameStatus::GameOver) {
      // A vanished manager is mapped to Start, which is neither a win nor a failure and so ends in
      // the Broken branch below.
      outcome = gm ? gm->gameStatus : GameStatus::Start;
      result.gameTime = world.time().time - startTime;
      if (outcome == GameStatus::LevelComplete) {
        result.outcome = RunOutcome::Won;
        // The clock can have slipped slightly below zero in the winning frame; the report shows 0
        // then.
        if (result.timed) result.timeLeft = std::max(0.0, static_cast<double>(gm->gameTime));
      } else if (outcome == GameStatus::GameOver) {
        result.outcome = RunOutcome::Failed;
        result.cause = failureCause(world, *gm, frameStart);
      } else {
        result.outcome = RunOutcome::Broken;
        result.cause = "the gameplay manager went away during the level";
      }
      break;
    }
    // Counted in real seconds: a game frozen at time scale 0 (a prompt nobody answers)
    // or slowed down must end too.
    if (now - startReal > limitSeconds) {
      result.outcome = RunOutcome::Unfinished;
      result.gameTime = world.time().time - startTime;
      result.cause = withTask(fmt::format("not finished in {:.0f} s{}", limitSeconds,
                                          world.timeScale() == 0.0f ? ", the game frozen (time scale 0)" : ""));
      break;
    }
  }
  // A quit ends the loop without setting an outcome or cause. The empty cause tells this case from
  // a Broken verdict reached inside the loop, whose text must be kept.
  if (session.quitRequested() && result.outcome == RunOutcome::Broken && result.cause.empty())
    result.cause = "the game quit";
  result.livesLost = livesLost;
  // The won level's dialog pays when the player claims; give it the time a person takes.
  if (result.outcome == RunOutcome::Won) {
    // At most 30 more seconds of the world's real time. The loop ends sooner when the cash
    // changes, the game quits or the manager goes away.
    const double end = world.time().realtime + 30.0;
    double dialogSince = -1.0;
    while (world.time().realtime < end && !session.quitRequested() && prefs.getInt(game::keys::kCash) == cashBefore) {
      player.update();
      world.step();
      print();
      // A dialog without a reward popup pays nothing: no need to wait out the limit.
      const gameManager* gm = gameManager::instance.get();
      if (!gm) break;
      const bool dialogUp = std::any_of(gm->Dialogs.begin(), gm->Dialogs.end(), [](const auto& d) {
        const GameObject* o = d.get();
        return o && o->activeInHierarchy();
      });
      if (!dialogUp) continue;
      // Remembers when a dialog was first seen. The popup then gets 2 seconds to appear before the
      // wait is given up.
      if (dialogSince < 0.0) dialogSince = world.time().realtime;
      if (!game::LevelCompletePopup::instance.get() && world.time().realtime - dialogSince > 2.0) break;
    }
    // Stays 0 when nothing was paid before the wait ended.
    result.coins = prefs.getInt(game::keys::kCash) - cashBefore;
  }
  if (timeline) session.finishPrinting(*timeline);
  return result;
}

// Writes 14 tab-separated fields in the order decodeRun reads them, so the two must change
// together. The free-text cause goes last and through oneLine, which keeps the field count fixed.
std::string encodeRun(const PlaytestRun& r) {
  return fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{:.3f}\t{}\t{:.3f}\t{:.3f}\t{}\t{}\t{}", kRunTag, r.job.mode,
                     r.job.level, r.job.run, paceName(r.job.pace), r.job.seed, outcomeName(r.outcome), r.gameTime,
                     r.timed ? 1 : 0, r.levelTime, r.timeLeft, r.coins, r.livesLost, oneLine(r.cause));
}

// Reads "run:pace:seed", so "3:hesitant:42" gives run 3, hesitant pace, seed 42. Mode and level
// keep the values already in job, and job is written only if the whole entry is valid.
bool parseJob(std::string_view entry, PlaytestJob& job) {
  const auto a = entry.find(':');
  // With no first colon this stays npos, so the single test below covers both missing colons.
  const auto b = a == std::string_view::npos ? a : entry.find(':', a + 1);
  if (b == std::string_view::npos) return false;
  PlaytestJob j = job;
  const std::string_view run = entry.substr(0, a), seed = entry.substr(b + 1);
  auto [p1, e1] = std::from_chars(run.data(), run.data() + run.size(), j.run);
  auto [p2, e2] = std::from_chars(seed.data(), seed.data() + seed.size(), j.seed);
  // Comparing the end pointers demands that each number fills its part entirely: "3x" fails, and
  // so does a seed followed by another colon.
  if (e1 != std::errc() || p1 != run.data() + run.size() || j.run < 0 || e2 != std::errc() ||
      p2 != seed.data() + seed.size() || !parsePace(entry.substr(a + 1, b - a - 1), j.pace))
    return false;
  job = j;
  return true;
}

// The reverse of encodeRun. It works on a local copy and assigns out only at the end, so a damaged
// line changes nothing.
bool decodeRun(std::string_view line, PlaytestRun& out) {
  std::vector<std::string_view> f;
  // Takes exactly 13 tab-ended fields; whatever remains is the 14th, the cause. Fewer tabs mean
  // the line was cut off or is no answer.
  while (f.size() < 13) {
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    f.push_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
  }
  f.push_back(line);
  if (f[0] != kRunTag) return false;
  auto integer = [](std::string_view s, auto& v) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
  };
  auto real = [](std::string_view s, double& v) {
    // strtod needs a terminated string, which a view into the line doesn't provide, hence the
    // copy. Trailing characters, infinities and NaN are refused.
    const std::string text(s);
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(v);
  };
  PlaytestRun r;
  int timed = 0;
  if (!integer(f[1], r.job.mode) || !integer(f[2], r.job.level) || !integer(f[3], r.job.run) ||
      !parsePace(f[4], r.job.pace) || !integer(f[5], r.job.seed) || !real(f[7], r.gameTime) ||
      !integer(f[8], timed) || !real(f[9], r.levelTime) || !real(f[10], r.timeLeft) || !integer(f[11], r.coins) ||
      !integer(f[12], r.livesLost))
    return false;
  if (f[6] == "won") r.outcome = RunOutcome::Won;
  else if (f[6] == "failed") r.outcome = RunOutcome::Failed;
  else if (f[6] == "unfinished") r.outcome = RunOutcome::Unfinished;
  else if (f[6] == "broken") r.outcome = RunOutcome::Broken;
  else return false;
  r.timed = timed != 0;
  r.cause = std::string(f[13]);
  out = std::move(r);
  return true;
}

// Finds out which modes can be played and how many levels each has. An empty modes list means
// every mode the catalogue knows. It stops at the first mode that can't be played; out may then
// already hold earlier ones, so it is only meaningful when true is returned.
bool planPlaytest(const std::filesystem::path& contentDir, const std::vector<int>& modes, std::vector<ModeLevels>& out,
                  std::string& error) {
  out.clear();
  platform::log::setConsole(false);
  SessionSettings settings;
  settings.contentDir = contentDir;
  settings.memoryStore = true;
  Session session(std::move(settings));
  platform::ContentSceneSource& content = session.content();
  const platform::Catalogue& catalogue = content.catalogue();
  if (catalogue.scenes.empty()) {
    error = fmt::format("the content has no scene list (see horse-game validate)");
    return false;
  }
  std::vector<int> wanted = modes;
  if (wanted.empty()) {
    // Several scenes can share a mode, so each is added once. Scenes whose mode is 0 or less are
    // left out.
    for (int i = 0; i < static_cast<int>(catalogue.scenes.size()); ++i)
      if (const int m = catalogue.mode(i); m > 0 && std::find(wanted.begin(), wanted.end(), m) == wanted.end())
        wanted.push_back(m);
    std::sort(wanted.begin(), wanted.end());
  }
  if (wanted.empty()) {
    error = "the content has no gameplay scene";
    return false;
  }
  for (const int mode : wanted) {
    const int index = catalogue.gameplayScene(mode);
    if (index < 0) {
      error = fmt::format("the content has no gameplay scene of mode {} ({})", mode, modeName(mode));
      return false;
    }
    ModeLevels m;
    m.mode = mode;
    m.name = modeName(mode);
    m.scene = catalogue.sceneName(index);
    auto build = content.prepare(index);
    if (!build) {
      error = fmt::format("scene '{}' has errors (see horse-game validate)", m.scene);
      return false;
    }
    // Built and thrown away without waking: only the level table is read.
    platform::World world;
    buildAsleep(world, session.registry(), *build);
    const gameManager* manager = world.findObjectOfType<gameManager>(true);
    if (!manager) {
      error = fmt::format("scene '{}' has no gameplay manager", m.scene);
      return false;
    }
    m.levels = static_cast<int>(manager->AllLevelsData.size());
    if (m.levels == 0) {
      error = fmt::format("scene '{}' has no levels in its level table", m.scene);
      return false;
    }
    out.push_back(std::move(m));
  }
  return true;
}

// Produces jobs by mode, then level, then run. batches relies on the runs of one level standing
// next to each other.
std::vector<PlaytestJob> playtestJobs(const std::vector<ModeLevels>& plan, int runs, std::uint64_t seed) {
  std::vector<PlaytestJob> jobs;
  for (const ModeLevels& m : plan)
    for (int level = m.first(); level <= m.last(); ++level)
      for (int run = 0; run < runs; ++run) {
        PlaytestJob j;
        j.mode = m.mode;
        j.level = level;
        j.run = run;
        // Even runs are direct and odd ones hesitant, so 5 runs give 3 direct and 2 hesitant.
        j.pace = run % 2 == 0 ? PlayerPace::Direct : PlayerPace::Hesitant;
        // The seed depends only on the base seed, mode, level and run, so asking for more runs
        // leaves the earlier ones as they were. The shifts keep the three numbers in separate bits
        // as long as level and run stay below 2^20: mode 2, level 3, run 1 sets bits 41, 21, 20
        // and 0.
        j.seed = mix(seed ^ mix((static_cast<std::uint64_t>(m.mode) << 40) ^
                                (static_cast<std::uint64_t>(level) << 20) ^ static_cast<std::uint64_t>(run)));
        jobs.push_back(j);
      }
  return jobs;
}

namespace {

// Counts the cores this process may run on, which can be fewer than the machine has. If that
// fails, the hardware count is used, raised to 1 because it may be reported as 0.
int coresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// A worker plays a batch: runs of one level, one after another, each in a fresh session.
struct Worker {
  pid_t pid = -1;
  // Read end of the pipe carrying the worker's output. It is closed in finishWorker, where the
  // process is also waited for.
  int fd = -1;
  // Indices into the full job list; the same indices address the results.
  std::vector<std::size_t> jobs;
  std::string output;
  // Covers the whole batch, not a single run.
  std::chrono::steady_clock::time_point deadline;
  bool stopped = false;  // killed for overrunning its deadline
};


// Makes a result for a run that never gave its own. Everything but job, outcome and cause keeps
// its default.
PlaytestRun brokenRun(const PlaytestJob& job, std::string cause) {
  PlaytestRun r;
  r.job = job;
  r.outcome = RunOutcome::Broken;
  r.cause = oneLine(std::move(cause));
  return r;
}

// Starts the worker for a batch, its standard output and error on one pipe.
bool spawnWorker(const PlaytestOptions& options, const std::vector<PlaytestJob>& all, Worker& w, std::string& error) {
  int pipeFds[2];
  // Close-on-exec: a later worker must not inherit this one's pipe.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = fmt::format("cannot make a pipe: {}", std::strerror(errno));
    return false;
  }
  // Mode and level are passed once for the whole batch, so all its jobs must share them, and the
  // batch must not be empty. batches guarantees both.
  const PlaytestJob& first = all[w.jobs.front()];
  std::vector<std::string> args = {options.program.string(), "--content", options.contentDir.string(),
                                   std::string(kRunTag), "--mode", std::to_string(first.mode), "--level",
                                   std::to_string(first.level), "--limit", fmt::format("{}", options.limitSeconds)};
  for (const std::size_t j : w.jobs) {
    args.push_back("--job");
    // The form parseJob reads.
    args.push_back(fmt::format("{}:{}:{}", all[j].run, paceName(all[j].pace), all[j].seed));
  }
  // These pointers lead into the strings of args, so args must not grow or change until the
  // process has been spawned. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates made here don't carry the close-on-exec flag, so output and error stay open in
  // the worker while the original pipe ends close.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end. Otherwise the pipe would never report its end and the
  // worker would never be collected.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    // posix_spawn returns its error number instead of setting errno.
    error = fmt::format("cannot start {}: {}", options.program.string(), std::strerror(rc));
    return false;
  }
  w.pid = pid;
  w.fd = pipeFds[0];
  return true;
}

// Reads the batch's answers into `results`; a run left unanswered (the process died on
// it, or before it) is Broken, with how the process ended and its last words.
void finishWorker(Worker& w, const std::vector<PlaytestJob>& all, const PlaytestOptions& options,
                  std::vector<PlaytestRun>& results) {
  close(w.fd);
  w.fd = -1;
  int status = 0;
  // Waits until the process has ended and collects its status, so no zombie is left; a signal
  // interrupting the wait just starts it again.
  while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
  }
  w.pid = -1;
  std::vector<bool> answered(w.jobs.size(), false);
  std::string last;  // the last line that is not an answer, to explain a broken run
  std::size_t start = 0;
  while (start < w.output.size()) {
    std::size_t end = w.output.find('\n', start);
    // Output cut off in the middle of a line still has its last part looked at.
    if (end == std::string::npos) end = w.output.size();
    const std::string_view line(w.output.data() + start, end - start);
    PlaytestRun run;
    bool mine = false;
    if (line.starts_with(kRunTag) && decodeRun(line, run)) {
      for (std::size_t k = 0; k < w.jobs.size(); ++k) {
        const PlaytestJob& job = all[w.jobs[k]];
        // A run already answered is skipped, so a repeated answer can't overwrite the first.
        if (answered[k] || run.job.mode != job.mode || run.job.level != job.level || run.job.run != job.run) continue;
        // Puts the parent's own job back in place of the decoded one, so pace and seed in the
        // report are those that were asked for.
        run.job = job;
        results[w.jobs[k]] = std::move(run);
        answered[k] = mine = true;
        break;
      }
    }
    if (!mine && !line.empty()) last = std::string(line);
    start = end + 1;
  }
  const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // The stopped flag is tested first because a worker killed for its deadline also shows up as
  // ended by a signal. With 60 s per run and a batch of 3, the text says 180 s.
  std::string how = w.stopped ? fmt::format("the run hung: stopped after {:.0f} s of real time",
                                            options.hangSecondsPerRun * static_cast<double>(w.jobs.size()))
                    : WIFSIGNALED(status) ? fmt::format("the run crashed (signal {})", WTERMSIG(status))
                    : clean             ? std::string("the run gave no answer")
                                        : fmt::format("the run stopped with status {}", WEXITSTATUS(status));
  if (!last.empty()) how += ": " + last;
  for (std::size_t k = 0; k < w.jobs.size(); ++k)
    if (!answered[k]) results[w.jobs[k]] = brokenRun(all[w.jobs[k]], how);
}

// The batches: a level's runs together, so a worker builds the level's navigation mesh
// once, cut smaller when there are too few levels to keep every core busy.
std::vector<std::vector<std::size_t>> batches(const std::vector<PlaytestJob>& jobs, int slots) {
  std::vector<std::vector<std::size_t>> levels;
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    // Only the last group is compared, so a level whose jobs were scattered through the list would
    // end up in several groups.
    if (levels.empty() || jobs[j].mode != jobs[levels.back().front()].mode ||
        jobs[j].level != jobs[levels.back().front()].level)
      levels.emplace_back();
    levels.back().push_back(j);
  }
  // Aims at two batches per slot, so that a slot finishing early finds more work. Both divisions
  // round up. With 8 slots and 5 levels, 16 are wanted and each level is cut in 4; a level of 10
  // runs then gets size 3, giving batches of 3, 3, 3 and 1.
  const std::size_t wanted = static_cast<std::size_t>(slots) * 2;
  const std::size_t cuts = levels.empty() ? 1 : std::max<std::size_t>(1, (wanted + levels.size() - 1) / levels.size());
  std::vector<std::vector<std::size_t>> out;
  for (const auto& level : levels) {
    const std::size_t size = std::max<std::size_t>(1, (level.size() + cuts - 1) / cuts);
    for (std::size_t at = 0; at < level.size(); at += size)
      out.emplace_back(level.begin() + static_cast<std::ptrdiff_t>(at),
                       level.begin() + static_cast<std::ptrdiff_t>(std::min(level.size(), at + size)));
  }
  return out;
}

}  // namespace

// Keeps up to slots workers going and gathers their output through one poll loop. Results are
// stored by job index, so the order in which workers finish doesn't show in what is returned.
std::vector<PlaytestRun> playInWorkers(const std::vector<PlaytestJob>& jobs, const PlaytestOptions& options) {
  std::vector<PlaytestRun> results(jobs.size());
  const int slots = std::max(1, options.workers > 0 ? options.workers : coresAvailable());
  const auto work = batches(jobs, slots);
  std::vector<Worker> running;
  std::size_t next = 0;
  while (next < work.size() || !running.empty()) {
    while (next < work.size() && static_cast<int>(running.size()) < slots) {
      Worker w;
      w.jobs = work[next++];
      // Set before the process is started, and scaled by the number of runs because they are
      // played one after another.
      w.deadline = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                       options.hangSecondsPerRun * static_cast<double>(w.jobs.size())));
      std::string error;
      if (spawnWorker(options, jobs, w, error))
        running.push_back(std::move(w));
      else
        for (const std::size_t j : w.jobs) results[j] = brokenRun(jobs[j], error);
    }
    // Every start in this round failed and its jobs are already marked Broken; the loop condition
    // decides whether batches remain.
    if (running.empty()) continue;
    // Entry i belongs to running[i]. That pairing must hold until the reading loop below is done,
    // so no worker may be added in between.
    std::vector<pollfd> fds;
    for (const Worker& w : running) fds.push_back(pollfd{w.fd, POLLIN, 0});
    // Wakes after a second even if no worker writes, so that deadlines are still checked when all
    // of them are silent.
    if (poll(fds.data(), fds.size(), 1000) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    for (Worker& w : running)
      if (!w.stopped && now > w.deadline) {
        w.stopped = true;
        kill(w.pid, SIGKILL);  // its pipe closes, and the loop below collects it
      }
    // Goes backwards because finished workers are erased on the way: removing entry i only moves
    // later ones, so the indices still to come keep matching fds.
    for (std::size_t i = running.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = running[i];
      char buffer[4096];
      // One read for each ready worker per round. poll has just reported it, so this doesn't
      // block, and anything left over is reported again next time.
      const ssize_t n = read(w.fd, buffer, sizeof buffer);
      if (n > 0) {
        // A worker that talks without end is cut short rather than filling memory.
        if (w.output.size() < (1u << 20)) w.output.append(buffer, static_cast<std::size_t>(n));
        // Output beyond the cap is still read, just not stored; a worker whose pipe was left full
        // would block on its next write.
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // Reached at the end of the pipe or on a read error, with all the kept output in hand.
      finishWorker(w, jobs, options, results);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Only reached early when poll itself failed: nothing is left waiting.
  for (Worker& w : running) {
    // The kill comes first because finishWorker waits for the process to end.
    kill(w.pid, SIGKILL);
    finishWorker(w, jobs, options, results);
  }
  return results;
}

namespace {

// Takes a copy, since it has to sort. An even count gives the mean of the middle two: 1, 3, 4, 10
// gives 3.5.
double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::string seconds(double s) { return fmt::format("{:.0f} s", s); }

struct Column {
  std::string title;
  std::vector<std::string> cells;
  bool left = false;
};

// Makes each column as wide as its longest entry and puts two spaces between them. Every column
// must hold as many cells as the first, because the row count is taken from there.
std::string layout(std::vector<Column>& columns) {
  std::string out;
  std::vector<std::size_t> widths;
  for (const Column& c : columns) {
    std::size_t w = c.title.size();
    for (const auto& cell : c.cells) w = std::max(w, cell.size());
    widths.push_back(w);
  }
  const std::size_t rows = columns.empty() ? 0 : columns.front().cells.size();
  auto line = [&](auto cellOf) {
    std::string s;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string cell = cellOf(c);
      const std::size_t pad = widths[c] - std::min(widths[c], cell.size());
      if (c > 0) s += "  ";
      // The last column gets no padding, so a long list of failures doesn't stretch the other
      // lines.
      if (columns[c].left || c + 1 == columns.size())
        s += cell + (c + 1 == columns.size() ? "" : std::string(pad, ' '));
      else
        s += std::string(pad, ' ') + cell;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out += s + "\n";
  };
  line([&](std::size_t c) { return columns[c].title; });
  for (std::size_t r = 0; r < rows; ++r) line([&](std::size_t c) { return columns[c].cells[r]; });
  return out;
}

}  // namespace

// Writes one block per mode: a heading, a row for each level, a note on levels won with little
// time left, and commands that replay the first run of each kind of failure.
std::string playtestTable(const std::vector<ModeLevels>& plan, const std::vector<PlaytestRun>& runs,
                          const PlaytestOptions& options) {
  std::string out;
  for (const ModeLevels& m : plan) {
    if (!out.empty()) out += "\n";
    out += fmt::format("{} ({}, {} levels): {} runs a level, direct and hesitant in turn, seed {}\n",
                       modeTitle(m.mode), m.scene, m.levels, options.runs, options.seed);
    // One run with a lives counter is enough to give the whole mode the extra column.
    bool anyLives = false;
    for (const PlaytestRun& r : runs)
      if (r.job.mode == m.mode && r.livesLost >= 0) anyLives = true;
    std::vector<Column> cols = {{"level", {}, false},        {"won", {}, false},        {"direct", {}, false},
                                {"hesitant", {}, false},     {"median time", {}, false}, {"spread", {}, false},
                                {"time left", {}, false},    {"least left", {}, false}, {"coins", {}, false}};
    // Goes in before the failures, which moves them from column 9 to 10; the counter c below
    // follows that shift.
    if (anyLives) cols.push_back({"lives lost", {}, false});
    cols.push_back({"failures", {}, true});
    std::vector<int> tight;
    std::vector<std::string> replays;
    for (int level = m.first(); level <= m.last(); ++level) {
      std::vector<const PlaytestRun*> mine;
      for (const PlaytestRun& r : runs)
        if (r.job.mode == m.mode && r.job.level == level) mine.push_back(&r);
      int won = 0, wonDirect = 0, wonHesitant = 0, direct = 0, hesitant = 0;
      std::vector<double> times, left, directLeft, coins, lives;
      std::map<std::string, int> causes;
      std::map<std::string, const PlaytestRun*> firstOf;  // the first run of each cause
      bool timed = false;
      double levelTime = 0.0;
      for (const PlaytestRun* r : mine) {
        const bool isDirect = r->job.pace == PlayerPace::Direct;
        (isDirect ? direct : hesitant)++;
        if (r->timed) {
          timed = true;
          levelTime = r->levelTime;
        }
        if (r->livesLost >= 0) lives.push_back(r->livesLost);
        if (r->outcome == RunOutcome::Won) {
          ++won;
          (isDirect ? wonDirect : wonHesitant)++;
          times.push_back(r->gameTime);
          coins.push_back(r->coins);
          if (r->timed) {
            left.push_back(r->timeLeft);
            if (isDirect) directLeft.push_back(r->timeLeft);
          }
        } else {
          // A run without a cause is listed under its outcome's name, except a failed one, whose
          // cause is taken as it is.
          const std::string what = r->outcome == RunOutcome::Failed ? r->cause
                                   : r->cause.empty()               ? std::string(outcomeName(r->outcome))
                                                                    : r->cause;
          const std::string cause = fmt::format("{}{}", r->outcome == RunOutcome::Broken ? "broken: " : "", what);
          // Runs come in job order, so the first one met with a cause is the one with the lowest
          // run number.
          if (causes[cause]++ == 0) firstOf[cause] = r;
        }
      }
      if (times.empty())  // nothing won: the times of what happened instead
        for (const PlaytestRun* r : mine) times.push_back(r->gameTime);
      // Sorted so that the front and back give the spread.
      std::sort(times.begin(), times.end());
      cols[0].cells.push_back(std::to_string(level));
      cols[1].cells.push_back(fmt::format("{}/{}", won, mine.size()));
      cols[2].cells.push_back(fmt::format("{}/{}", wonDirect, direct));
      cols[3].cells.push_back(fmt::format("{}/{}", wonHesitant, hesitant));
      cols[4].cells.push_back(times.empty() ? "-" : seconds(median(times)));
      cols[5].cells.push_back(times.empty() ? "-" : fmt::format("{:.0f}-{:.0f} s", times.front(), times.back()));
      if (timed && !left.empty()) {
        const double mid = median(left);
        cols[6].cells.push_back(fmt::format("{} of {:.0f}", seconds(mid), levelTime));
        cols[7].cells.push_back(seconds(*std::min_element(left.begin(), left.end())));
        // Judged by direct wins alone, as hesitation costs time by itself. On a 90 s clock a level
        // is listed when their median time left is under 30 s.
        if (!directLeft.empty() && levelTime > 0.0 && median(directLeft) < levelTime / 3.0) tight.push_back(level);
      } else {
        cols[6].cells.push_back(timed ? fmt::format("- of {:.0f}", levelTime) : "untimed");
        cols[7].cells.push_back("-");
      }
      cols[8].cells.push_back(coins.empty() ? "-" : fmt::format("{:.0f}", median(coins)));
      std::size_t c = 9;
      if (anyLives) {
        cols[c++].cells.push_back(lives.empty() ? "-"
                                                : fmt::format("{:.0f} (most {:.0f})", median(lives),
                                                              *std::max_element(lives.begin(), lives.end())));
      }
      // The commonest way of failing first.
      std::vector<std::pair<std::string, int>> byCount(causes.begin(), causes.end());
      // The map hands the causes over in alphabetical order, and the stable sort keeps that order
      // among equal counts, so the same results always print the same way.
      std::stable_sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
      std::string failures;
      for (const auto& [cause, count] : byCount)
        failures += fmt::format("{}{}x {}", failures.empty() ? "" : "; ", count, cause);
      cols[c].cells.push_back(failures.empty() ? "-" : failures);
      for (const auto& [cause, r] : firstOf) {
        // Modes 1 to 3 are given by name in the replay command and others by number.
        const std::string mode = m.mode >= 1 && m.mode <= 3 ? m.name : std::to_string(m.mode);
        // The limit is spelled out only when it differs from the default, which keeps the usual
        // command short while still replaying under the same limit.
        const bool ownLimit = options.limitSeconds != PlaytestOptions{}.limitSeconds;
        const std::string limit = ownLimit ? fmt::format(" --limit {}", options.limitSeconds) : "";
        replays.push_back(fmt::format("  level {}, {}: {} playtest-run --mode {} --level {} --run {} --pace {} "
                                      "--seed {}{} --timeline",
                                      level, cause, options.command, mode, level, r->job.run, paceName(r->job.pace),
                                      r->job.seed, limit));
      }
    }
    out += layout(cols);
    if (!tight.empty()) {
      std::string list;
      for (int l : tight) list += (list.empty() ? "" : ", ") + std::to_string(l);
      out += fmt::format("the direct player's median win had under a third of the clock left: level{} {}\n",
                         tight.size() > 1 ? "s" : "", list);
    }
    if (!replays.empty()) {
      out += "to watch the first run of each failure again:\n";
      for (const std::string& line : replays) out += line + "\n";
    }
  }
  return out;
}

// Returns 2 when the playtest can't be set up, 1 when a level was never won or a run was Broken,
// and 0 otherwise. The table goes to out, messages to err.
int runPlaytest(const PlaytestOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<ModeLevels> plan;
  std::string error;
  if (!planPlaytest(options.contentDir, options.modes, plan, error)) {
    err << "horse-game playtest: " << error << "\n";
    return 2;
  }
  for (ModeLevels& m : plan) {
    // Checked for each mode before anything is played, so one mode with too few levels stops the
    // whole playtest.
    if (options.level > m.levels) {
      err << fmt::format("horse-game playtest: {} ({}) has {} levels; there is no level {}\n", modeTitle(m.mode),
                         m.scene, m.levels, options.level);
      return 2;
    }
    // Has to be set before the jobs are made, since the jobs, the table and the check below all
    // walk the same plan.
    m.only = options.level;
  }
  const std::vector<PlaytestJob> jobs = playtestJobs(plan, options.runs, options.seed);
  const std::vector<PlaytestRun> runs = playInWorkers(jobs, options);
  out << playtestTable(plan, runs, options);
  bool ok = true;
  // One win in any run is enough for a level to pass, whatever the pace.
  for (const ModeLevels& m : plan)
    for (int level = m.first(); level <= m.last(); ++level) {
      const bool won = std::any_of(runs.begin(), runs.end(), [&](const PlaytestRun& r) {
        return r.job.mode == m.mode && r.job.level == level && r.outcome == RunOutcome::Won;
      });
      if (!won) ok = false;
    }
  for (const PlaytestRun& r : runs) {
    if (r.outcome != RunOutcome::Broken) continue;
    // A Broken run spoils the result even if its level was won in another run.
    ok = false;
    // The message counts runs from 1, while job.run and the --run of a replay command count from
    // 0.
    err << fmt::format("horse-game playtest: {} level {} run {} ({}, seed {}): {}\n", modeName(r.job.mode),
                       r.job.level, r.job.run + 1, paceName(r.job.pace), r.job.seed, r.cause);
  }
  return ok ? 0 : 1;
}

}  // namespace app
