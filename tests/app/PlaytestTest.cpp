// The playtest table, played by worker processes of the real program over a small
// fixture: a level the player wins, one it cannot win in time, one with a failing zone
// across the way, one whose state machine fails it, one where time stands still.

#include "horse-game/Playtest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

using app::PlayerPace;
using app::RunOutcome;

const std::filesystem::path kFixture = std::filesystem::path(HG_TEST_DATA_DIR) / "app/data/playtest";

// Two runs a level are one by the direct player and one by the hesitant one, as playtestJobs()
// alternates them. The workers are the built game program, so it has to exist before these tests
// run.
app::PlaytestOptions fixtureOptions() {
  app::PlaytestOptions o;
  o.contentDir = kFixture;
  o.program = std::filesystem::path(HG_BINARY_DIR) / "apps/horse-game";
  o.runs = 2;
  o.seed = 5;
  o.limitSeconds = 60.0;
  return o;
}

struct Played {
  int status = -1;
  std::string table;
  std::string errors;
};

// Runs the whole command and keeps its exit status, table and error text apart, since a test may
// need to see that one is empty while another is not.
Played play(const app::PlaytestOptions& options) {
  std::ostringstream out, err;
  Played p;
  p.status = app::runPlaytest(options, out, err);
  p.table = out.str();
  p.errors = err.str();
  return p;
}

// The row of a level: the line that starts with its number.
std::string row(const std::string& table, int level) {
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(' ');
    // The comparison takes in the space after the number, so level 1 does not match a row that
    // starts with 10. Without a matching row the result is empty, which the tests use to show that
    // a level is absent.
    if (first != std::string::npos && line.compare(first, std::to_string(level).size() + 1,
                                                   std::to_string(level) + " ") == 0)
      return line;
  }
  return {};
}

TEST(Playtest, TheTableShowsEachLevelsWinsAndTheCausesOfItsFailures) {
  const Played p = play(fixtureOptions());
  EXPECT_EQ(p.status, 1) << "four levels are never won";
  EXPECT_EQ(p.errors, "");
  EXPECT_NE(p.table.find("Story missions (Field, 5 levels): 2 runs a level"), std::string::npos) << p.table;
  const std::string header =
      "level  won  direct  hesitant  median time  spread  time left  least left  coins  failures";
  EXPECT_NE(p.table.find(header), std::string::npos) << p.table;

  const std::string won = row(p.table, 1), late = row(p.table, 2), trapped = row(p.table, 3);
  // Reads across the columns won, direct and hesitant: two wins of two, one from each kind of
  // player. The spacing is part of the check, as the header above fixes the column widths.
  EXPECT_NE(won.find("2/2     1/1       1/1"), std::string::npos) << won;
  EXPECT_NE(won.find("untimed"), std::string::npos) << won;
  EXPECT_NE(won.find("  -"), std::string::npos) << "no failures: " << won;
  EXPECT_NE(late.find("0/2"), std::string::npos) << late;
  // With no win there is no time left to show, hence the dash, but the level's 4 s clock is still
  // given.
  EXPECT_NE(late.find("- of 4"), std::string::npos) << "a timed level names its clock: " << late;
  EXPECT_NE(late.find("2x time ran out (task 1 of 1: Walk)"), std::string::npos) << late;
  EXPECT_NE(trapped.find("2x met Levels/Level3/Walk/LevelFail (task 1 of 1: Walk)"), std::string::npos) << trapped;
  EXPECT_NE(row(p.table, 4).find("2x Levels/Level4/Cross entered state Fall (task 1 of 1: Cross)"), std::string::npos)
      << p.table;
  // The limit has to end this run although the game's time scale is 0, so it cannot depend on game
  // time moving on.
  EXPECT_NE(row(p.table, 5).find("2x not finished in 60 s, the game frozen (time scale 0) (task 1 of 1: Frozen)"),
            std::string::npos)
      << p.table;
  EXPECT_EQ(row(p.table, 6), "") << "the content has five levels";

  // Each failure names a run to watch again, and that run fails the same way.
  const std::string replay =
      "  level 2, time ran out (task 1 of 1: Walk): horse-game playtest-run --mode story --level 2 --run ";
  const auto at = p.table.find(replay);
  ASSERT_NE(at, std::string::npos) << p.table;
  // Cuts out what follows the fixed start of the command up to the end of its line: the run
  // number, then a flag and the pace, then a flag and the seed.
  std::istringstream words(p.table.substr(at + replay.size(), p.table.find('\n', at) - at - replay.size()));
  // Mode 2 and level 2 are those of the line just found. The run, pace and seed are only
  // placeholders that the next lines fill from the table.
  app::PlaytestJob job{2, 2, 0, PlayerPace::Direct, 0};
  std::string flag, pace;
  words >> job.run >> flag >> pace >> flag >> job.seed;
  ASSERT_TRUE(app::parsePace(pace, job.pace)) << pace;
  app::SessionSettings settings;
  settings.contentDir = kFixture;
  // Plays in this process with the same 60 s limit as the table, so the result must depend on the
  // job alone and not on having been played by a worker.
  const app::PlaytestRun again = app::playLevel(settings, job, 60.0);
  EXPECT_EQ(again.outcome, RunOutcome::Failed);
  EXPECT_EQ(again.cause, "time ran out (task 1 of 1: Walk)");
}

TEST(Playtest, TheSameSeedGivesTheSameTableWhateverTheNumberOfWorkers) {
  app::PlaytestOptions options = fixtureOptions();
  options.runs = 4;
  options.workers = 12;  // a process for each run
  const Played many = play(options);
  options.workers = 1;  // a process for each level, playing its runs one after another
  const Played one = play(options);
  // The full text is compared, so neither the order in which workers finish nor their number may
  // show in the table.
  EXPECT_EQ(many.table, one.table);
  options.level = 3;  // one level alone plays the same runs as among the others
  const Played alone = play(options);
  // Holds only if a run's seed comes from its level and run number, not from its position in the
  // list of jobs.
  EXPECT_EQ(row(alone.table, 3), row(many.table, 3));
  EXPECT_EQ(row(alone.table, 1), "");
  options.level = 0;
  options.seed = 6;
  const Played other = play(options);
  // Only the printed seed is checked: another seed need not change who wins.
  EXPECT_NE(other.table.find("seed 6"), std::string::npos);
}

TEST(Playtest, AWorkerThatCannotRunIsReportedAndFailsTheCommand) {
  app::PlaytestOptions options = fixtureOptions();
  options.runs = 1;
  options.program = kFixture / "no-such-program";
  const Played p = play(options);
  // A program that cannot be started does not stop the command. The runs are entered in the table
  // as broken and the status tells of the failure.
  EXPECT_EQ(p.status, 1);
  EXPECT_NE(row(p.table, 1).find("1x broken: "), std::string::npos) << p.table;
  // The message counts runs from 1, while the lines that workers answer with count them from 0.
  EXPECT_NE(p.errors.find("story level 1 run 1 (direct, seed "), std::string::npos) << p.errors;
}

TEST(Playtest, AWorkerThatDiesMidwayKeepsTheRunsItAnsweredAndReportsTheRest) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("playtest-dying-worker-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "worker";
  // Answers run 0 of level 1 whatever it is asked, then dies.
  std::ofstream(script) << "#!/bin/sh\n"
                           "printf 'playtest-run\\t2\\t1\\t0\\tdirect\\t1\\twon\\t3.000\\t0\\t0\\t0\\t50\\t-1\\t\\n'\n"
                           "echo 'out of memory'\n"
                           "kill -SEGV $$\n";
  // A file written through a stream is not executable. Without this the worker would not start at
  // all, and the test would see that failure instead of a crash.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  app::PlaytestOptions options = fixtureOptions();
  options.program = script;
  // With one worker a level's two runs go to the same process, so its death leaves run 0 answered
  // and run 1 without an answer.
  options.workers = 1;
  const Played p = play(options);
  EXPECT_EQ(p.status, 1);
  EXPECT_NE(row(p.table, 1).find("1/2"), std::string::npos) << p.table;
  // Signal 11 is the SIGSEGV the script sends to itself, and the text after it is what the script
  // printed last before dying.
  EXPECT_NE(row(p.table, 1).find("1x broken: the run crashed (signal 11): out of memory"), std::string::npos)
      << p.table;
  // The script gives the same answer here, but it names level 1. It must not count as a win for
  // level 2, so both runs are broken.
  EXPECT_NE(row(p.table, 2).find("0/2"), std::string::npos) << "an answer for another level is no answer";
  EXPECT_NE(row(p.table, 2).find("2x broken: the run crashed"), std::string::npos) << p.table;
  std::filesystem::remove_all(dir);
}

TEST(Playtest, AWorkerThatHangsIsStoppedAndReported) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("playtest-hung-worker-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "worker";
  // exec puts sleep in the place of the shell, so stopping the worker stops the sleep too and
  // leaves no child behind.
  std::ofstream(script) << "#!/bin/sh\nexec sleep 60\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  app::PlaytestOptions options = fixtureOptions();
  options.program = script;
  options.runs = 1;
  // Five levels with one run each: five workers can wait out their hang side by side instead of
  // one after another.
  options.workers = 5;
  options.hangSecondsPerRun = 0.3;
  const Played p = play(options);
  EXPECT_EQ(p.status, 1);
  // The 0.3 s allowed for the run appears as 0 because the message gives whole seconds.
  EXPECT_NE(row(p.table, 1).find("1x broken: the run hung: stopped after 0 s of real time"), std::string::npos)
      << p.table;
  std::filesystem::remove_all(dir);
}

TEST(Playtest, ModesAndLevelCountsComeFromTheContent) {
  std::vector<app::ModeLevels> plan;
  std::string error;
  // An empty list of modes takes what the content offers, here the single mode 2.
  ASSERT_TRUE(app::planPlaytest(kFixture, {}, plan, error)) << error;
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_EQ(plan[0].mode, 2);
  EXPECT_EQ(plan[0].scene, "Field");
  EXPECT_EQ(plan[0].levels, 5);

  EXPECT_FALSE(app::planPlaytest(kFixture, {1}, plan, error));
  EXPECT_EQ(error, "the content has no gameplay scene of mode 1 (free)");

  // Three levels of three runs give nine jobs, level by level: index 3 is the first run of level 2
  // and index 8 the last of level 3. Within a level the pace alternates, starting with direct.
  const auto jobs = app::playtestJobs({{2, "story", "Field", 3}}, 3, 7);
  ASSERT_EQ(jobs.size(), 9u);
  EXPECT_EQ(jobs[0].pace, PlayerPace::Direct);
  EXPECT_EQ(jobs[1].pace, PlayerPace::Hesitant);
  EXPECT_EQ(jobs[2].pace, PlayerPace::Direct);
  EXPECT_EQ(jobs[8].level, 3);
  EXPECT_NE(jobs[0].seed, jobs[1].seed);
  EXPECT_NE(jobs[0].seed, jobs[3].seed) << "each level its own seeds";
}

TEST(Playtest, AWorkerLineReadsBackAsItsRunAndAnythingElseIsRefused) {
  app::PlaytestRun run;
  // The seed is the largest 64-bit unsigned value, which reading it as a signed number or a double
  // would spoil.
  run.job = {3, 7, 4, PlayerPace::Hesitant, 18446744073709551615ull};
  run.outcome = RunOutcome::Failed;
  // Tabs separate the fields of a worker's line, so one inside the cause is written as a space. It
  // reads back that way, and the field count stays right.
  run.cause = "met Levels/Gate\twith a tab";
  run.gameTime = 41.25;
  run.timed = true;
  run.levelTime = 90;
  run.livesLost = 3;
  app::PlaytestRun back;
  ASSERT_TRUE(app::decodeRun(app::encodeRun(run), back));
  EXPECT_EQ(back.job.mode, 3);
  EXPECT_EQ(back.job.level, 7);
  EXPECT_EQ(back.job.run, 4);
  EXPECT_EQ(back.job.pace, PlayerPace::Hesitant);
  EXPECT_EQ(back.job.seed, run.job.seed);
  EXPECT_EQ(back.outcome, RunOutcome::Failed);
  EXPECT_EQ(back.cause, "met Levels/Gate with a tab");
  EXPECT_DOUBLE_EQ(back.gameTime, 41.25);
  EXPECT_TRUE(back.timed);
  EXPECT_EQ(back.livesLost, 3);

  const std::string good = app::encodeRun(run);
  // The refused lines are an empty one, one cut short, one with a wrong first word, one with an
  // unknown outcome and one whose time is not a number. Both replaced words are six characters
  // long, hence the + 6.
  for (const std::string& bad : {std::string(""), std::string("playtest-run\t3\t7"), "x" + good,
                                 good.substr(0, good.find("failed")) + "lost" + good.substr(good.find("failed") + 6),
                                 good.substr(0, good.find("41.250")) + "nan" + good.substr(good.find("41.250") + 6)})
    EXPECT_FALSE(app::decodeRun(bad, back)) << bad;

  // Mode and level are set beforehand because the text of a job carries only the run, the pace and
  // the seed.
  app::PlaytestJob job{2, 4, 0, PlayerPace::Direct, 1};
  ASSERT_TRUE(app::parseJob("7:hesitant:99", job));
  EXPECT_EQ(job.run, 7);
  EXPECT_EQ(job.pace, PlayerPace::Hesitant);
  EXPECT_EQ(job.seed, 99u);
  EXPECT_EQ(job.level, 4) << "the level is the worker's own";
  for (const char* bad : {"7:slow:99", "x:direct:1", "7:direct", "-1:direct:5", "7:direct:9x", ""})
    EXPECT_FALSE(app::parseJob(bad, job)) << bad;
}

TEST(Playtest, TheHesitantPlayerTakesLongerAndPlaysTheSameForASeed) {
  app::SessionSettings settings;
  settings.contentDir = kFixture;
  const app::PlaytestJob direct{2, 1, 0, PlayerPace::Direct, 11};
  const app::PlaytestJob hesitant{2, 1, 1, PlayerPace::Hesitant, 11};
  const app::PlaytestRun a = app::playLevel(settings, direct, 60.0);
  const app::PlaytestRun b = app::playLevel(settings, hesitant, 60.0);
  const app::PlaytestRun again = app::playLevel(settings, hesitant, 60.0);
  ASSERT_EQ(a.outcome, RunOutcome::Won) << a.cause;
  ASSERT_EQ(b.outcome, RunOutcome::Won) << b.cause;
  // A full second is asked for, so that a difference of a few frames does not pass as hesitation.
  EXPECT_GT(b.gameTime, a.gameTime + 1.0);
  // Compared exactly, without a tolerance: the same job must repeat the same frames.
  EXPECT_EQ(again.gameTime, b.gameTime);
}

}  // namespace
