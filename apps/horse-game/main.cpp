// horse-game: play the game headless, run scenario playtests, or check the content.

#include "horse-game/ModeWords.h"
#include "horse-game/MenuWalker.h"
#include "horse-game/PlayOutput.h"
#include "horse-game/LevelMap.h"
#include "horse-game/Playtest.h"
#include "horse-game/Reference.h"
#include "horse-game/Replay.h"
#include "horse-game/Scenario.h"
#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"
#ifdef HG_HAVE_WINDOW
#include "horse-game/WindowCommand.h"
#endif

#include "register_game.h"

#include "platform/RegisterPlatform.h"
#include "platform/content/Catalogue.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Registry.h"
#include "platform/content/Suggest.h"
#include "platform/content/Validate.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <sstream>

namespace {

// The service options that `play` and `window` have in common. add() binds them to the fields, so
// the object must stay where it is until the command line is parsed; apply() and tokens() read
// them afterwards. An empty string or list means the switch was not given and leaves the
// configuration's own default.
struct ServiceSwitches {
  std::string network;
  std::string ping;
  std::vector<std::string> ads;
  bool offline = false;

  void add(CLI::App& cmd) {
    cmd.add_option("--network", network, "Network reachability: none, carrier or lan (default: lan)");
    cmd.add_option("--ping", ping, "Ping reply latency in seconds, or none (default: 0.05)");
    cmd.add_option("--ads", ads, "Service settings KEY=VALUE (consent=denied, rewarded=nofill, ...; default: all fill)");
    cmd.add_flag("--offline", offline, "No network at all (same as --network none)");
  }

  // The switches as KEY=VALUE settings, in the order apply() takes them (for a replay).
  std::vector<std::string> tokens() const {
    // Written into a recording's header, so the tape carries the services the run was played with.
    std::vector<std::string> out;
    if (offline) out.push_back("network=none");
    if (!network.empty()) out.push_back("network=" + network);
    if (!ping.empty()) out.push_back("ping=" + ping);
    out.insert(out.end(), ads.begin(), ads.end());
    return out;
  }

  // False with the reason when a switch is malformed.
  bool apply(platform::ServiceConfig& config, std::string& error) const {
    // Stops at the first setting refused; those before it are already in config, so a caller that
    // gets false must not go on with it.
    if (offline && !config.apply("network", "none", error)) return false;
    if (!network.empty() && !config.apply("network", network, error)) return false;
    if (!ping.empty() && !config.apply("ping", ping, error)) return false;
    for (const auto& a : ads) {
      // Split at the first equals sign: "rewarded=nofill" gives the key "rewarded" and the value
      // "nofill", and a further equals sign would stay in the value.
      const auto eq = a.find('=');
      if (eq == std::string::npos) {
        error = "--ads takes KEY=VALUE, got '" + a + "'";
        return false;
      }
      if (!config.apply(a.substr(0, eq), a.substr(eq + 1), error)) return false;
    }
    return true;
  }
};

// Plays one headless session, whether it is plain, being recorded or a replay; a null `replay`
// means plain. The caller keeps ownership of `replay`, which must live until this returns. Returns
// 2 for a malformed service switch, 1 when the replay cannot begin, and otherwise what runPlay()
// gives.
int play(const std::string& contentDir, const std::string& dataDir, bool fresh, std::uint64_t seed, float fps,
         const ServiceSwitches& services, app::PlayRequest request, const std::string& modeName,
         app::ReplayRun* replay = nullptr) {
  app::SessionSettings settings;
  settings.contentDir = contentDir;
  settings.dataDir = dataDir;
  settings.memoryStore = fresh;
  settings.seed = seed;
  settings.fps = fps;
  std::string error;
  if (!services.apply(settings.services, error)) {
    std::cerr << "horse-game play: " << error << "\n";
    return 2;
  }
  platform::log::setConsole(false);  // log lines come out through the timeline
  // Comes after the command line's settings are filled in, so that what the replay sets has the
  // last word, and before the session takes the settings over.
  if (replay) replay->prepare(settings);
  app::Session session(std::move(settings));
  if (replay && !replay->begin(session, error)) {
    std::cerr << "horse-game play: " << error << "\n";
    return 1;
  }
  // The mode in the request passed in is overwritten here, which is why the callers leave it at 0
  // and pass the word beside it.
  request.mode = app::modeOfWord(modeName);
  request.replay = replay;
  return app::runPlay(session, request, std::cout, std::cerr);
}

#ifdef HG_HAVE_WINDOW
// Completes the options that main() bound straight to the command line: the folder, the services
// and the size still need copying or parsing. A bad switch or size returns 2 before any session is
// made.
int playInWindow(app::WindowOptions options, const std::string& contentDir, const ServiceSwitches& services,
                 const std::string& size) {
  options.session.contentDir = contentDir;
  std::string error;
  if (!services.apply(options.session.services, error) ||
      !app::parseWindowSize(size, options.width, options.height, error)) {
    std::cerr << "horse-game window: " << error << "\n";
    return 2;
  }
  return app::runWindow(std::move(options));
}
#endif

// Runs the files in order on one session with an in-memory store. A file that does not parse, has
// no steps or has failing steps counts as failed and the next one still runs; a file that cannot
// be read ends the whole run with 2. Recording takes its header from the first file, so main()
// allows it with one file only.
int runScenarios(const std::string& contentDir, const std::vector<std::string>& files,
                 const std::string& recordFile = {}) {
  app::SessionSettings settings;
  settings.contentDir = contentDir;
  settings.memoryStore = true;
  std::unique_ptr<app::ReplayRun> replay;
  if (!recordFile.empty()) {
    // This read is not checked here, because the loop below checks the same path before anything
    // is run from it.
    std::ifstream in(files.front());
    std::stringstream text;
    text << in.rdbuf();
    app::ReplayTape header;
    header.command = "scenario";
    // Only the file name goes into the tape, without its folders; the scenario's full text goes
    // with it, so a replay does not have to find the file again.
    header.scenarioName = std::filesystem::path(files.front()).filename().string();
    header.scenarioText = text.str();
    replay = app::ReplayRun::record(std::move(header), recordFile);
    replay->prepare(settings);
  }
  app::Session session(std::move(settings));
  std::string recordError;
  if (replay && !replay->begin(session, recordError)) {
    std::cerr << "horse-game scenario: " << recordError << "\n";
    return 2;
  }
  int failed = 0;
  for (const auto& path : files) {
    std::error_code ec;
    std::ifstream in(path);
    // The stream alone is not enough: on some systems a folder opens without an error and then
    // reads as empty. The error_code overloads keep a missing path from throwing.
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
      std::cerr << "horse-game scenario: cannot read " << path
                << (std::filesystem::is_directory(path, ec) ? ": it is a folder" : "") << "\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    app::ScenarioFile file;
    std::string error;
    // Parsed against the session's registry, so component types are known to the parser before any
    // step runs.
    if (!app::parseScenario(path, text.str(), &session.registry(), file, error)) {
      std::cerr << error << "\n" << path << ": not run\n";
      ++failed;
      continue;
    }
    if (file.steps.empty()) {
      std::cerr << path << ": no steps; a scenario with nothing in it proves nothing\n" << path << ": not run\n";
      ++failed;
      continue;
    }
    const app::ScenarioResult r = app::runScenario(session, file, std::cout);
    std::cout << path << ": " << r.steps << " steps, " << r.failures << " failed\n";
    // Counts files, not steps: a file with four failed steps adds one.
    if (r.failures > 0) ++failed;
  }
  // Reached only when every file could be read. A recording that cannot be finished returns 2,
  // even when steps have failed as well.
  if (replay && !replay->finish(session, recordError)) {
    std::cerr << "horse-game scenario: " << recordError << "\n";
    return 2;
  }
  return failed > 0 ? 1 : 0;
}

// Turns a tape's mode number back into the word that play() takes.
std::string modeNameOf(int mode) { return std::string(app::modeWord(mode)); }

// Reads a whole number from the tape's options. A missing value, text that is no number and a
// number too large for int all give `absent`, so an odd tape does not stop the replay here.
int numberOption(const app::ReplayTape& tape, const char* name, int absent) {
  try {
    const std::string v = tape.option(name);
    return v.empty() ? absent : std::stoi(v);
  } catch (const std::exception&) {
    return absent;
  }
}

// Loads a tape, refuses what cannot be played, then hands it to the runner for the command that
// recorded it. The order of the branches matters: scenario tapes go first, then any other tape
// when a window is asked for, then `window` tapes without one, and what is left is played as
// `play`. An `until` of 0 means no limit. The refusals made here return 2.
int replayTape(const std::string& contentDir, const std::string& file, bool inWindow, std::uint64_t until,
               bool check, bool force) {
  app::ReplayTape tape;
  std::string error;
  if (!app::loadTape(file, tape, error)) {
    std::cerr << "horse-game replay: " << error << "\n";
    return 2;
  }
  // An empty string means the tape fits. With --force the mismatch is still printed, so the output
  // shows that the replay ran under other conditions.
  if (const std::string mismatch = app::tapeMismatch(tape, contentDir); !mismatch.empty()) {
    if (!force) {
      std::cerr << "horse-game replay: " << mismatch << "; not played (--force plays it anyway)\n";
      return 2;
    }
    std::cout << "replay: " << mismatch << "; played anyway\n";
  }
  if (tape.command == "scenario" && (inWindow || until > 0)) {
    std::cerr << "horse-game replay: a scenario replay runs whole and headless (no --window, no --until)\n";
    return 2;
  }
  // A cut line or a missing end does not refuse the tape: the frames that were read are played,
  // after a note on what is lacking.
  if (tape.cutLine) std::cout << "replay: the file ends inside a line; that line is left out\n";
  if (!tape.end)
    std::cout << "replay: the recording stops short of its last line (the run did not finish); its "
              << tape.lastFrame() << " frames are played\n";
  platform::log::setConsole(false);
  // Held by this function to the end, since the window options and play() below only borrow the
  // pointer.
  auto run = app::ReplayRun::play(tape, check, until, std::cout);
  if (tape.command == "scenario") return app::replayScenario(*run, contentDir, std::cout);
  if (inWindow) {
#ifdef HG_HAVE_WINDOW
    app::WindowOptions o;
    o.session.contentDir = contentDir;
    o.start = app::tapeStart(tape);
    // A `play` recording stores no "auto" option, so its command name alone switches the scripted
    // player on; a `window` recording stores "1" or "0".
    o.autoPlay = tape.command == "play" || tape.option("auto") == "1";
    o.replay = run.get();
    return app::runWindow(std::move(o));
#else
    std::cerr << "horse-game replay: this build has no window\n";
    return 2;
#endif
  }
  if (tape.command == "window") return app::replayWindowHeadless(*run, contentDir, std::cout);
  const app::StartPoint start = app::tapeStart(tape);
  double minutes = 30.0;
  try {
    // When the text is no number, stod throws before the assignment and the 30 minutes set above
    // stay.
    minutes = std::stod(tape.option("max-minutes", "30"));
  } catch (const std::exception&) {
  }
  // A replay shows every entry, as the run it plays again printed them with --verbose.
  app::PlayRequest request{start.scene, 0, start.level, numberOption(tape, "levels", 3), minutes,
                           app::PlayDetail::Verbose, {}};
  // Asks for an in-memory store and passes empty service switches, which change nothing in play().
  // Seed and frame rate come from the tape, not from the command line.
  return play(contentDir, {}, true, tape.seed, tape.fps, ServiceSwitches{}, std::move(request),
              modeNameOf(start.mode), run.get());
}

// Exit code 1 means at least one finding is an error; findings that are not errors are printed and
// counted but still give 0.
int validateContent(const std::string& contentDir) {
  platform::Registry registry;
  // The registry starts empty and needs both the platform's types and the game's before content
  // can be checked against it.
  platform::register_platform(registry);
  game::register_game(registry);
  const auto findings = platform::validate(contentDir, registry);
  for (const auto& f : findings) std::cout << f.toString() << "\n";
  const bool errors = platform::hasErrors(findings);
  std::cout << findings.size() << " finding(s), " << (errors ? "with errors" : "no errors") << "\n";
  return errors ? 1 : 0;
}

// Writes text to the file, or to the standard output when the file is empty.
int writeOut(const std::string& file, const std::string& text, const char* command) {
  if (file.empty()) {
    std::cout << text;
    return 0;
  }
  // Binary mode writes the line ends just as they are in the text, on every system.
  std::ofstream out(file, std::ios::binary);
  out << text;
  // Closed before the test because buffered text may fail only when it is flushed. The one test
  // after it also covers a file that could not be opened, since the stream is then already in a
  // failed state.
  out.close();
  if (!out) {
    std::cerr << "horse-game " << command << ": cannot write " << file << "\n";
    return 1;
  }
  return 0;
}

// Prints the component reference from a registry alone, with no content folder or session. With
// `markdown` the page covers the whole registry and `name` is not looked at.
int types(const std::string& name, bool markdown, const std::string& file) {
  platform::Registry registry;
  platform::register_platform(registry);
  game::register_game(registry);
  if (markdown) return writeOut(file, app::referenceMarkdown(registry), "types");
  // An unknown name returns 2, with a suggestion when one is close enough; an empty name skips the
  // check and stands for all types.
  if (!name.empty() && !registry.find(name)) {
    const std::string hint = platform::didYouMean(
        name, registry.types(), [](const auto& t) { return std::string_view(t->name); });
    std::cerr << "horse-game types: no component type '" << name << "'" << (hint.empty() ? "" : "; ") << hint
              << "\n";
    return 2;
  }
  return writeOut(file, app::referenceText(registry, name), "types");
}

// Draws on an in-memory store, so the player's own progress is neither read nor changed. The SVG
// is built whole in a string first, so a drawing that fails leaves no half-written file. A level
// of 0 means every level.
int map(const std::string& contentDir, const std::string& scene, int level, bool ride, const std::string& file) {
  platform::log::setConsole(false);
  app::SessionSettings settings;
  settings.contentDir = contentDir;
  settings.memoryStore = true;
  app::MapRequest request;
  request.scene = scene;
  request.level = level;
  request.ride = ride;
  std::string svg, error;
  if (!app::drawLevelMap(settings, request, svg, error)) {
    std::cerr << "horse-game map: " << error << "\n";
    return 1;
  }
  return writeOut(file, svg, "map");
}

// Range checks let NaN through (it compares false both ways): numbers must be finite.
CLI::Validator finiteIn(double low, double high, bool lowIncluded) {
  // The bounds are captured by value because the validator runs during cli.parse(), long after
  // this function has returned.
  return CLI::Validator(
      [=](std::string& s) -> std::string {
        double v = 0.0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be a number, so "60x" is refused. With the bounds 0 and 1e6 and
        // lowIncluded false, 0 is refused and 0.5 accepted; with 1, 1000 and true, 1 itself is
        // accepted.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) ||
            (lowIncluded ? v < low : v <= low) || v > high)
          return fmt::format("expected a number {} {} and at most {}, got '{}'", lowIncluded ? "from" : "above", low,
                             high, s);
        return {};
      },
      fmt::format("in {}{} - {}]", lowIncluded ? "[" : "(", low, high));
}

// An unsigned 64-bit whole number; CLI11 would wrap "-1" and clip longer ones silently.
const CLI::Validator kUint64(
    [](std::string& s) -> std::string {
      std::uint64_t v = 0;
      const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      // "-1" fails because from_chars takes no sign for an unsigned type, and
      // 18446744073709551616, one past the largest value, fails as out of range. An empty result
      // string means the value is accepted.
      if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        return fmt::format("expected a whole number from 0 to {}, got '{}'", UINT64_MAX, s);
      return {};
    },
    "UINT64");

// An empty dataDir stands for the default data folder, so an empty --data-dir would quietly open
// the player's own store instead of failing.
const CLI::Validator kNonEmpty(
    [](std::string& s) -> std::string { return s.empty() ? "an empty folder name is not a folder" : ""; }, "DIR");

}  // namespace

// Declares every subcommand, parses once, then runs the one that was named. The options write into
// local variables through references, so these must live until the parse is done and hold their
// defaults before it. Wrong usage returns 2; the other codes come from the function that runs the
// command.
int main(int argc, char** argv) {
  CLI::App cli{"horse-game: a horse-riding mission game, played headless"};
  // Set before the subcommands are added, because they inherit it; it makes the help show each
  // variable's starting value as the default.
  cli.option_defaults()->always_capture_default();
  // Lets exactly one subcommand through, so of the tests below the parse one applies.
  cli.require_subcommand(1);
  std::string contentDir = HG_DEFAULT_CONTENT_DIR;
  cli.add_option("--content", contentDir, "The content folder")->check(CLI::ExistingDirectory);

  auto* playCmd = cli.add_subcommand("play", "Play a session with the built-in scripted player");
  std::string scene, dataDir, modeName;  // default: the first scene, then the story missions
  int level = 0, levels = 3;
  bool fresh = false;
  std::uint64_t seed = 1;
  float fps = 60.0f;
  double maxMinutes = 30.0;
  ServiceSwitches services;
  playCmd->add_option("--scene", scene,
                      "Start at this scene (name or index; default: the first, where the game starts)");
  playCmd->add_option("--mode", modeName, "The mode the player picks: free, story (the default) or equestrian")
      ->check(CLI::IsMember(app::modeWordList()));
  playCmd->add_option("--level", level, "Play this level number (default: the furthest one unlocked)")
      ->check(CLI::Range(1, 10));
  playCmd->add_option("--levels", levels, "Stop after winning this many levels")->check(CLI::Range(1, 100));
  playCmd->add_option("--data-dir", dataDir, "Folder of the persisted store (default: the user's data folder)")
      ->check(kNonEmpty);
  playCmd->add_flag("--fresh", fresh, "Start from an empty store, kept in memory");
  playCmd->add_option("--seed", seed, "Random seed")->check(kUint64);
  playCmd->add_option("--fps", fps, "Simulated frames per second")
      ->check(finiteIn(1.0, 1000.0, true));
  playCmd->add_option("--max-minutes", maxMinutes, "Stop after this many minutes of game time, unscaled")
      ->check(finiteIn(0.0, 1e6, false));
  bool quiet = false, verbose = false;
  std::string timelineJsonFile;
  auto* quietFlag = playCmd->add_flag("--quiet", quiet, "Print only the headings and the summary");
  // The two flags exclude each other, so the choice of PlayDetail below never has to weigh both.
  playCmd->add_flag("--verbose", verbose, "Print every timeline entry")->excludes(quietFlag);
  playCmd->add_option("--timeline-json", timelineJsonFile,
                      "Write every timeline entry to this file, one JSON object a line (default: none)");
  services.add(*playCmd);
  std::string playRecord;
  playCmd->add_option("--record", playRecord, "Write a replay of the session to this file");

  auto* replayCmd = cli.add_subcommand("replay", "Play a recorded session again, frame for frame");
  std::string replayFile;
  bool replayWindow = false, replayCheck = false, replayForce = false;
  std::uint64_t replayUntil = 0;
  replayCmd->add_option("file", replayFile, "The replay file")->required();
#ifdef HG_HAVE_WINDOW
  replayCmd->add_flag("--window", replayWindow, "Show it in the desktop window");
#endif
  // A 0 cannot be given, which leaves it free to mean that no limit was set.
  replayCmd->add_option("--until", replayUntil, "Stop after this frame")->check(CLI::PositiveNumber);
  replayCmd->add_flag("--check", replayCheck,
                      "Compare the timeline and the final store with the recording; exit 1 at the first difference");
  replayCmd->add_flag("--force", replayForce, "Play a replay recorded by another version or against other content");

  auto* scenarioCmd = cli.add_subcommand("scenario", "Run scenario files");
  std::vector<std::string> files;
  bool listSteps = false;
  // Not marked as required, because --steps works without files; the empty list is refused after
  // the parse instead.
  scenarioCmd->add_option("files", files, "Scenario files");
  scenarioCmd->add_flag("--steps", listSteps, "Print every step a scenario file can use");
  std::string scenarioRecord;
  scenarioCmd->add_option("--record", scenarioRecord, "Write a replay of the run to this file (one scenario file)");

  auto* validateCmd = cli.add_subcommand("validate", "Check the content folder");
  std::string validateDir;
  validateCmd->add_option("content_dir", validateDir, "The content folder (default: the bundled one)")
      ->check(CLI::ExistingDirectory);

#ifdef HG_HAVE_WINDOW
  auto* windowCmd = cli.add_subcommand("window", "Play in a desktop window, with keyboard and mouse");
  app::WindowOptions win;
  std::string winSize = "1280x720";
  ServiceSwitches winServices;
  windowCmd->add_option("--scene", win.start.scene, "Start at this scene (name or index; default: the first)");
  std::string winMode;
  windowCmd->add_option("--mode", winMode, "The mode the player picks: free, story (the default) or equestrian")
      ->check(CLI::IsMember(app::modeWordList()));
  windowCmd->add_option("--level", win.start.level, "Play this level number (default: the furthest one unlocked)")->check(CLI::Range(1, 10));
  windowCmd->add_flag("--auto", win.autoPlay, "Let the scripted player play, to watch it");
  windowCmd->add_flag("--fresh", win.session.memoryStore, "Start from an empty store, kept in memory");
  windowCmd->add_option("--data-dir", win.session.dataDir, "Folder of the persisted store (default: the user's data folder)")
      ->check(kNonEmpty);
  windowCmd->add_option("--seed", win.session.seed, "Random seed")->check(kUint64);
  windowCmd->add_option("--frames", win.frames, "Step this many 1/60 s frames, then stop (default: run until the window closes)")->check(CLI::Range(1, 1000000));
  windowCmd->add_option("--screenshot", win.screenshot, "Write a PNG of the last frame (default: none)");
  windowCmd->add_option("--size", winSize, "Window size, WIDTHxHEIGHT");
  windowCmd->add_flag("--mute", win.mute, "No sound");
  winServices.add(*windowCmd);
  std::string winRecord;
  windowCmd->add_option("--record", winRecord, "Write a replay of the session to this file");
#endif
  auto* typesCmd = cli.add_subcommand("types", "Print the component reference (every type, or one)");
  std::string typeName, typesFile;
  bool markdown = false;
  typesCmd->add_option("name", typeName, "Only this component type");
  typesCmd->add_flag("--markdown", markdown, "Write the reference page (content/COMPONENTS.md)");
  typesCmd->add_option("-o,--output", typesFile, "Write to this file instead of the standard output");

  auto* mapCmd = cli.add_subcommand("map", "Draw a scene from above as SVG: mesh, zones, objectives, the ride");
  std::string mapScene, mapFile;
  int mapLevel = 0;
  bool noRide = false;
  mapCmd->add_option("scene", mapScene, "The scene (name, alias or index)")->required();
  // The range starts at 1, so the 0 that stands for every level comes only from leaving the option
  // out.
  mapCmd->add_option("--level", mapLevel, "Only this level (default: every level)")->check(CLI::Range(1, 100));
  mapCmd->add_flag("--no-ride", noRide, "Leave out the scripted player's ride");
  mapCmd->add_option("-o,--output", mapFile, "The SVG file (default: the standard output)");

  auto* playtestCmd = cli.add_subcommand("playtest", "Play every level several times and print a table per level");
  app::PlaytestOptions playtest;
  std::string playtestMode;
  playtestCmd->add_option("--mode", playtestMode, "Only this mode: free, story or equestrian")
      ->check(CLI::IsMember(app::modeWordList()));
  playtestCmd->add_option("--level", playtest.level, "Only this level number of each mode")
      ->check(CLI::Range(1, 1000));
  playtestCmd->add_option("--runs", playtest.runs, "Runs a level, direct and hesitant in turn")
      ->check(CLI::Range(1, 1000));
  playtestCmd->add_option("--seed", playtest.seed, "Seed the runs' seeds are drawn from");
  playtestCmd->add_option("--jobs", playtest.workers, "Worker processes at a time (default: one per core)")
      ->check(CLI::Range(1, 256));
  // Writes to the same variable as play's --max-minutes, so it holds 30 even when playtest was not
  // given the option.
  playtestCmd->add_option("--max-minutes", maxMinutes, "A run stops, unfinished, after this many minutes of play");
  // One run as playtest plays it, in a process of its own: what playtest starts for each
  // run, and how a designer watches one of its runs again.
  auto* runCmd = cli.add_subcommand("playtest-run", "Play one run of a level as playtest does (--timeline: watch it)");
  app::PlaytestJob job;
  std::string runMode, pace = "direct";
  double limit = 600.0;
  bool timeline = false;
  runCmd->add_option("--mode", runMode, "The mode: free, story, equestrian or its number")->required();
  runCmd->add_option("--level", job.level, "The level number")->required()->check(CLI::Range(1, 1000));
  runCmd->add_option("--run", job.run, "The run's number within its level, from 0")->check(CLI::Range(0, 100000));
  runCmd->add_option("--pace", pace, "The player: direct or hesitant")->check(CLI::IsMember({"direct", "hesitant"}));
  runCmd->add_option("--seed", job.seed, "The run's seed, as playtest lists it");
  runCmd->add_option("--limit", limit, "Seconds of play before the run stops unfinished")->check(CLI::PositiveNumber);
  runCmd->add_flag("--timeline", timeline, "Print what happens, as play does, before the result line");
  std::vector<std::string> batch;  // RUN:PACE:SEED each
  runCmd->add_option("--job", batch, "Play these runs of the level one after another (RUN:PACE:SEED)");

  try {
    // A request for help is thrown as well and is itself a kind of ParseError, so its handler has
    // to stand first; otherwise --help would be reported as a mistake and return 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "horse-game: " << e.what() << " (try --help)\n";
    return 2;
  }
  if (*playCmd) {
    // The scene is copied and not moved, because the recording's header below needs it too. The
    // mode stays 0 here; play() sets it from modeName.
    app::PlayRequest request{scene, 0, level, levels, maxMinutes,
                             quiet ? app::PlayDetail::Quiet : verbose ? app::PlayDetail::Verbose : app::PlayDetail::Normal,
                             timelineJsonFile};
    std::unique_ptr<app::ReplayRun> rec;
    if (!playRecord.empty()) {
      app::ReplayTape header;
      header.command = "play";
      header.seed = seed;
      header.fps = fps;
      header.services = services.tokens();
      // The options are kept as text under the names that replayTape() asks for, so a name changed
      // on one side must be changed on the other. fmt writes the shortest text that reads back as
      // the same double, so the minute limit survives the round trip.
      header.options = {{"scene", scene},
                        {"mode", std::to_string(app::modeOfWord(modeName))},
                        {"level", std::to_string(level)},
                        {"levels", std::to_string(levels)},
                        {"max-minutes", fmt::format("{}", maxMinutes)}};
      rec = app::ReplayRun::record(std::move(header), playRecord);
    }
    // `rec` stays owned here until play() has returned; without --record it is null and the
    // session is not recorded.
    return play(contentDir, dataDir, fresh, seed, fps, services, std::move(request), modeName, rec.get());
  }
  if (*replayCmd) return replayTape(contentDir, replayFile, replayWindow, replayUntil, replayCheck, replayForce);
  if (*scenarioCmd) {
    // Comes first, so --steps prints the list and runs nothing even when files are named.
    if (listSteps) {
      std::cout << app::scenarioUsage();
      return 0;
    }
    if (files.empty()) {
      std::cerr << "horse-game scenario: name the scenario files to run (or --steps)\n";
      return 2;
    }
    if (!scenarioRecord.empty() && files.size() != 1) {
      std::cerr << "horse-game scenario: --record takes one scenario file\n";
      return 2;
    }
    platform::log::setConsole(false);
    return runScenarios(contentDir, files, scenarioRecord);
  }
#ifdef HG_HAVE_WINDOW
  if (*windowCmd) {
    // Without --mode the start point keeps 0, which lets the scene named decide, or story missions
    // when it does not.
    if (!winMode.empty()) win.start.mode = app::modeOfWord(winMode);
    std::unique_ptr<app::ReplayRun> rec;
    if (!winRecord.empty()) {
      app::ReplayTape header;
      header.command = "window";
      header.seed = win.session.seed;
      header.fps = win.session.fps;
      header.services = winServices.tokens();
      // True when the window runs in real time and each frame has its own measured length; a run
      // with --frames uses one fixed step throughout.
      header.realFrames = win.frames <= 0;
      header.options = {{"scene", win.start.scene},
                        {"mode", std::to_string(win.start.mode)},
                        {"level", std::to_string(win.start.level)},
                        {"auto", win.autoPlay ? "1" : "0"}};
      rec = app::ReplayRun::record(std::move(header), winRecord);
      // Only borrowed: `rec` stays in this block, so it outlives the options moved into
      // playInWindow().
      win.replay = rec.get();
    }
    return playInWindow(std::move(win), contentDir, winServices, winSize);
  }
#endif
  if (*playtestCmd) {
    playtest.contentDir = contentDir;
    // contentDir holds a folder either way; count() tells whether it was given on the command
    // line.
    if (cli.count("--content") > 0) playtest.command += " --content " + contentDir;
    std::error_code ec;
    // On Linux this link names the running executable, whatever folder or PATH it was started
    // from. Where it cannot be read, argv[0] has to do, which is just what the caller typed.
    playtest.program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) playtest.program = argv[0];
    if (!playtestMode.empty()) playtest.modes = {app::modeOfWord(playtestMode)};
    // Applied only when the option was given; otherwise play's default of 30 minutes would become
    // a limit of 1800 s and replace playtest's own. Given as 2.5, it makes 150 s.
    if (playtestCmd->count("--max-minutes") > 0) playtest.limitSeconds = maxMinutes * 60.0;
    return app::runPlaytest(playtest, std::cout, std::cerr);
  }
  if (*runCmd) {
    // A mode word is tried first, then a number. The text must be one to three digits before stoi
    // sees it, so stoi can neither throw nor overflow: "12" gives mode 12, while "0", "-1" and
    // "1000" are refused.
    if (const int m = app::modeOfWord(runMode); m > 0) {
      job.mode = m;
    } else if (runMode.empty() || runMode.size() > 3 || runMode.find_first_not_of("0123456789") != std::string::npos ||
               (job.mode = std::stoi(runMode)) < 1) {
      std::cerr << "horse-game playtest-run: --mode takes free, story, equestrian or a mode number, got '" << runMode
                << "'\n";
      return 2;
    }
    // The result needs no test, because the option's check has let only the two known words
    // through.
    app::parsePace(pace, job.pace);
    std::vector<app::PlaytestJob> jobs;
    for (const std::string& entry : batch) {
      // Each entry starts as a copy of the job from the command line, so every run in the batch
      // has its mode and level. All entries are parsed before the first run is played, so a
      // malformed one returns 2 with no result line printed.
      app::PlaytestJob j = job;
      if (!app::parseJob(entry, j)) {
        std::cerr << "horse-game playtest-run: --job takes RUN:PACE:SEED, got '" << entry << "'\n";
        return 2;
      }
      jobs.push_back(j);
    }
    // Without --job the list holds the one run described by --run, --pace and --seed.
    if (jobs.empty()) jobs.push_back(job);
    app::SessionSettings settings;
    settings.contentDir = contentDir;
    // Each result line is flushed as its run ends, so a process reading the output through a pipe
    // gets it without waiting for the rest of the batch. With --timeline the run's entries go to
    // the same output ahead of it.
    for (const app::PlaytestJob& j : jobs)
      std::cout << app::encodeRun(app::playLevel(settings, j, limit, timeline ? &std::cout : nullptr)) << std::endl;
    return 0;
  }
  // The folder named after `validate` wins over --content.
  if (*validateCmd) return validateContent(validateDir.empty() ? contentDir : validateDir);
  if (*typesCmd) return types(typeName, markdown, typesFile);
  // The flag says what to leave out and map() takes what to draw, hence the negation.
  if (*mapCmd) return map(contentDir, mapScene, mapLevel, !noRide, mapFile);
  return 2;
}
