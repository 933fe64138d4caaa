// Replays on the bundled game: the file reads back as written, a scenario run and a
// window tape play again to the same digests, a difference is named by its frame, and a
// tape from other content or another version is refused with the reason.

#include "horse-game/Replay.h"
#include "horse-game/Scenario.h"
#include "horse-game/Session.h"

#include "platform/core/World.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform::InputDriver;

// A folder for one test, removed again when the test ends. Its name joins the process id with a
// counter, so neither a parallel test program nor a second folder in the same test shares it.
struct TempDir {
  fs::path path;
  TempDir() {
    static int n = 0;
    path = fs::temp_directory_path() / ("hg-replay-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::create_directories(path);
  }
  ~TempDir() {
    // With an error code remove_all() reports failure without throwing, and an exception must not
    // leave a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path operator/(const char* name) const { return path / name; }
};

app::ReplayTape load(const fs::path& file) {
  app::ReplayTape tape;
  std::string error;
  // A failed load is noted but does not end the test, so the caller goes on with whatever the tape
  // then holds.
  EXPECT_TRUE(app::loadTape(file, tape, error)) << error;
  return tape;
}

void save(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `horse-game scenario FILE --record`, in process.
app::ReplayTape recordScenario(const std::string& text, const fs::path& file) {
  app::ReplayTape header;
  header.command = "scenario";
  header.scenarioName = "t.scn";
  header.scenarioText = text;
  auto rec = app::ReplayRun::record(std::move(header), file);
  app::SessionSettings settings;
  settings.contentDir = HG_CONTENT_DIR;
  settings.memoryStore = true;
  // prepare() may change the settings, so it comes before the session is built from them. begin()
  // needs the session and comes before the scenario runs its first frame.
  rec->prepare(settings);
  app::Session session(std::move(settings));
  std::string error;
  EXPECT_TRUE(rec->begin(session, error)) << error;
  app::ScenarioFile scenario;
  EXPECT_TRUE(app::parseScenario("t.scn", text, &session.registry(), scenario, error)) << error;
  std::ostringstream out;
  EXPECT_EQ(app::runScenario(session, scenario, out).failures, 0) << out.str();
  EXPECT_TRUE(rec->finish(session, error)) << error;
  // Returns the tape as read from the file, not the one in memory, so the tests that use it cover
  // writing and parsing as well.
  return load(file);
}

// Plays a tape with checking on and returns 0 only when the comparison holds. The run and the
// replayer write to the same stream, so output has both the timeline and the verdict. An until of
// 0 plays to the end.
int check(const app::ReplayTape& tape, std::string& output, std::uint64_t until = 0) {
  std::ostringstream out;
  auto run = app::ReplayRun::play(tape, true, until, out);
  const int code = tape.command == "scenario" ? app::replayScenario(*run, HG_CONTENT_DIR, out)
                                              : app::replayWindowHeadless(*run, HG_CONTENT_DIR, out);
  output = out.str();
  return code;
}

// The two waits add up to 6 seconds, which at 60 frames a second are the 360 frames the tests
// expect.
const char* const kStoryOk =
    "start 09_StoryMode\n"
    "wait 2\n"
    "click Canvas/Story/OK\n"
    "wait 4\n"
    "expect active Canvas/HUD\n";

TEST(ReplayTape, ReadsBackAsWrittenAndInputCommandsKeepTheirValues) {
  app::ReplayTape tape;
  tape.version = "0.1.0";
  tape.content = "00112233445566ff";
  tape.command = "window";
  tape.seed = 42;
  tape.fps = 30.0f;
  // The empty value has to come back as an option that is there but blank, not as one left out.
  tape.options = {{"scene", ""}, {"level", "3"}};
  tape.services = {"network=none", "consent=error:No form today"};
  // Covers a negative whole number and 0.1, which has no exact binary form. The store is compared
  // with ==, so the text must carry enough digits to give back the same float.
  tape.store = std::vector<platform::PrefItem>{{"Coins", false, -7, 0.0f}, {"G_Sound", true, 0, 0.1f}};
  tape.realFrames = true;
  std::string text = app::writeHeader(tape);
  // Frame 3 is written before frame 2 on purpose: the parser has to put the events in order.
  text += "1 delta 0.0171\n3 key hold W\n2 pointer down 12.5 700.25\n3 digest 0123456789abcdef\nend 9\n";
  text += "store-digest fedcba9876543210\n";
  app::ReplayTape back;
  std::string error;
  ASSERT_TRUE(app::parseTape("t.replay", text, back, error)) << error;
  EXPECT_EQ(back.version, tape.version);
  EXPECT_EQ(back.content, tape.content);
  EXPECT_EQ(back.seed, 42u);
  EXPECT_EQ(back.fps, 30.0f);
  EXPECT_EQ(back.options, tape.options);
  EXPECT_EQ(back.services, tape.services);
  EXPECT_EQ(back.store, tape.store);
  EXPECT_TRUE(back.realFrames);
  ASSERT_EQ(back.events.size(), 2u);  // in frame order
  EXPECT_EQ(back.events[0].frame, 2u);
  EXPECT_EQ(back.events[1].what, "key hold W");
  ASSERT_EQ(back.deltas.size(), 1u);
  EXPECT_EQ(back.deltas[0].second, 0.0171f);
  EXPECT_EQ(back.end, 9u);
  // The last frame is the one in the end line, although the last event comes at frame 3.
  EXPECT_EQ(back.lastFrame(), 9u);

  tape.command = "scenario";
  tape.scenarioName = "a.scn";
  // Scenario lines are stored behind a bar, so an empty line and a bar within the text are the
  // cases that could go wrong.
  tape.scenarioText = "start 09_StoryMode\n\n# a comment | with a bar\n";
  ASSERT_TRUE(app::parseTape("t.replay", app::writeHeader(tape), back, error)) << error;
  EXPECT_EQ(back.scenarioText, tape.scenarioText);
  // The header alone has no end line. The tape variable still held 9 from the parse above, so
  // parsing has to clear what was there before.
  EXPECT_FALSE(back.end);

  using K = InputDriver::Kind;
  const InputDriver::Command commands[] = {
      {K::Press, "Space"}, {K::Hold, "LeftShift"}, {K::Release, "W"}, {K::Axis, "Mouse X", -0.25f},
      {K::Down, {}, 0.0f, {12.5f, 700.25f}}, {K::Move, {}, 0.0f, {1e-3f, 3.0f}}, {K::Up, {}},
      {K::MoveUp, {}, 0.0f, {0.1f, 0.2f}}};
  // Each command is turned into text and back, then compared field by field. The floats must match
  // exactly, as a pointer even slightly off could make a replay differ.
  for (const auto& c : commands) {
    const std::string line = app::commandText(c);
    InputDriver::Command read;
    ASSERT_TRUE(app::parseCommand(line, read)) << line;
    EXPECT_EQ(read.kind, c.kind) << line;
    EXPECT_EQ(read.name, c.name) << line;
    EXPECT_EQ(read.value, c.value) << line;
    EXPECT_EQ(read.point, c.point) << line;
  }
}

TEST(ReplayTape, ABadLineIsNamedByItsLineAndReason) {
  // These are four lines, so the first line a case adds is number 5 and the one after it number 6.
  // Errors that concern the file as a whole carry the number 0.
  const std::string head = "horse-game replay 1\nversion 0.1.0\ncontent 0011223344556677\ncommand window\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "t.replay:0: empty: not a replay"},
      {"some notes\n", "t.replay:1: not a replay (it starts with 'horse-game replay 1')"},
      {head + "store fresh\n12 key smash W\n", "t.replay:6: 'key smash W' is no input or window event"},
      {head + "store fresh\n-3 pause\n", "t.replay:6: unknown line '-3 pause'"},
      {head + "store fresh\n4 delta -1\n", "t.replay:6: delta takes seconds from 0 to 10"},
      {head + "store fresh\n4 digest 12ab\n", "t.replay:6: digest takes 16 hexadecimal digits"},
      {head + "store int Coins many\n", "t.replay:5: store takes fresh, empty, or int|float KEY VALUE"},
      {head + "store fresh\nfps 0\n", "t.replay:6: fps takes a number from 1 to 1000"},
      {head + "option level 11\n", "t.replay:5: option level takes a whole number from 0 to 10"},
      {head, "t.replay:0: the header lacks one of version, content, command, store"},
      {"horse-game replay 1\ncommand rewind\n", "t.replay:2: command 'rewind' is none of play, window, scenario"},
      {head + "store fresh\n| wait 1\n", "t.replay:6: a scenario line before the `scenario` line"},
  };
  for (const auto& c : cases) {
    app::ReplayTape tape;
    std::string error;
    EXPECT_FALSE(app::parseTape("t.replay", c.text, tape, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }

  // A recording killed in the middle of a line: the lines before it still play.
  app::ReplayTape tape;
  std::string error;
  // The last line has no newline, which marks it as cut off, so it is dropped. The same short
  // digest in a finished line is an error, as one of the cases above shows.
  ASSERT_TRUE(app::parseTape("t.replay", head + "store fresh\n3 key hold W\n7 digest 01", tape, error)) << error;
  EXPECT_TRUE(tape.cutLine);
  EXPECT_EQ(tape.events.size(), 1u);
  EXPECT_TRUE(tape.digests.empty());
  EXPECT_FALSE(tape.end);
}

TEST(Replay, AScenarioRunPlaysAgainToTheSameTimelineAndAChangedOneIsNamedByItsFrame) {
  TempDir dir;
  const app::ReplayTape first = recordScenario(kStoryOk, dir / "a.replay");
  const app::ReplayTape second = recordScenario(kStoryOk, dir / "b.replay");
  // Makes sure that there are enough digests for the comparisons to mean something: two empty
  // lists would be equal as well.
  ASSERT_GT(first.digests.size(), 10u);
  EXPECT_EQ(first.digests, second.digests);  // the same session twice, in one process
  EXPECT_EQ(first.storeDigest, second.storeDigest);
  EXPECT_EQ(first.end, 6u * 60u);

  std::string out;
  EXPECT_EQ(check(first, out), 0) << out;
  EXPECT_NE(out.find("replay check: the same timeline and store over 360 frames"), std::string::npos) << out;

  // A digest changed by hand, as a different run would give it.
  app::ReplayTape changed = first;
  // Only the middle digest is altered. Those before it still match, so the frame reported must be
  // exactly this one. The names refer into the changed tape and stay usable for the message below.
  auto& [frame, digest] = changed.digests[changed.digests.size() / 2];
  digest = "0000000000000000";
  EXPECT_EQ(check(changed, out), 1);
  EXPECT_NE(out.find("replay check: the timeline differs from frame " + std::to_string(frame) + "\n"),
            std::string::npos)
      << out;

  // The scenario text itself changed: the click comes a second later.
  changed = first;
  // The waits still add up to 6 seconds, so the run is as long as before and only what happens in
  // it can differ.
  changed.scenarioText = "start 09_StoryMode\nwait 3\nclick Canvas/Story/OK\nwait 3\n";
  EXPECT_EQ(check(changed, out), 1);
  EXPECT_NE(out.find("replay check: the timeline differs from frame "), std::string::npos) << out;
}

TEST(Replay, AWindowTapePlaysItsInputHeadlessAndStopsAtTheFrameAsked) {
  // Where the story panel's OK is, in logical pixels.
  app::SessionSettings settings;
  settings.contentDir = HG_CONTENT_DIR;
  settings.memoryStore = true;
  // A separate session, started only to measure where the button lies. The replay below builds its
  // own.
  app::Session probe(std::move(settings));
  ASSERT_TRUE(probe.start("09_StoryMode"));
  platform::GameObject* ok = probe.world().find("Canvas/Story/OK");
  ASSERT_NE(ok, nullptr);
  const platform::Vec2 at = platform::UiRect::rectOf(*ok).center();

  std::string error;
  app::ReplayTape tape;
  // The content digest is made up and the tape still plays below: refusing other content is the
  // task of tapeMismatch(), which this path does not go through. The pointer goes down at frame 30
  // and up at 31, which together make one click.
  ASSERT_TRUE(app::parseTape("w.replay",
                             "horse-game replay 1\nversion " + std::string(app::programVersion()) +
                                 "\ncontent 0011223344556677\ncommand window\noption scene 09_StoryMode\n"
                                 "store fresh\nframes fixed\n"
                                 "30 pointer down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n"
                                 "31 pointer up\n40 pause\n45 resume\nend 120\n",
                             tape, error))
      << error;
  std::string out;
  EXPECT_EQ(check(tape, out), 1);  // no digests recorded: nothing to compare with
  EXPECT_NE(out.find("click      Canvas/Story/OK"), std::string::npos) << out;
  EXPECT_NE(out.find("app.pause"), std::string::npos) << out;
  EXPECT_NE(out.find("app.resume"), std::string::npos) << out;
  EXPECT_NE(out.find("replay check: the recording has no digests to compare with"), std::string::npos) << out;

  // Stopped before the click, the run never sees it.
  EXPECT_EQ(check(tape, out, 20), 1);
  EXPECT_EQ(out.find("Canvas/Story/OK"), std::string::npos) << out;
}

TEST(Replay, APlaybackStartsFromTheRecordedStoreAndLeavesTheDiskAlone) {
  TempDir dir;
  {
    // The block closes the store before the recording session opens the same file.
    platform::SqlitePrefs disk(dir / "prefs.db");
    disk.setInt("Level_Number", 3);
    disk.setFloat("G_Sound", 0.5f);
  }
  app::ReplayTape header;
  header.command = "play";
  auto rec = app::ReplayRun::record(header, dir / "p.replay");
  app::SessionSettings settings;
  settings.contentDir = HG_CONTENT_DIR;
  settings.dataDir = dir.path;
  rec->prepare(settings);
  std::string error;
  {
    app::Session session(settings);
    // The run is begun but never finished, so the tape loaded below shows that begin() already
    // writes the header with the store's contents to the file.
    ASSERT_TRUE(rec->begin(session, error)) << error;
  }
  const app::ReplayTape tape = load(dir / "p.replay");
  // The items come in the order of their keys, not in the order they were set.
  const std::vector<platform::PrefItem> expected = {{"G_Sound", true, 0, 0.5f}, {"Level_Number", false, 3, 0.0f}};
  EXPECT_EQ(tape.store, expected);

  std::ostringstream out;
  auto run = app::ReplayRun::play(tape, false, 0, out);
  app::SessionSettings replayed;
  replayed.contentDir = HG_CONTENT_DIR;
  // Points at the real folder on purpose, so that only prepare() can keep the playback away from
  // it.
  replayed.dataDir = dir.path;
  run->prepare(replayed);
  app::Session session(replayed);
  EXPECT_EQ(session.storeDescription(), "in memory");
  EXPECT_EQ(session.prefs().contents(), expected);
  session.prefs().setInt("Level_Number", 9);
  session.prefs().flush();
  // Opens the file anew to see what is really on disk: the 9 set and flushed during playback went
  // to memory, and the recorded 3 is still there.
  EXPECT_EQ(platform::SqlitePrefs(dir / "prefs.db").getInt("Level_Number"), 3);
}

TEST(Replay, ATapeFromOtherContentOrAnotherVersionIsRefusedWithTheReason) {
  TempDir dir;
  const fs::path content = dir / "content";
  fs::copy(HG_CONTENT_DIR, content, fs::copy_options::recursive);
  std::string error;
  app::ReplayTape tape;
  tape.version = std::string(app::programVersion());
  tape.content = app::contentDigest(content, error);
  ASSERT_FALSE(tape.content.empty()) << error;
  // A copy in another folder has the same digest, so it depends on the content and not on where
  // that lies.
  EXPECT_EQ(tape.content, app::contentDigest(HG_CONTENT_DIR, error));
  EXPECT_EQ(app::tapeMismatch(tape, content), "");

  // The guides change no game.
  save(content / "README.md", readAll(content / "README.md") + "\nOne more line.\n");
  EXPECT_EQ(app::tapeMismatch(tape, content), "");

  // A space at the end changes nothing in the JSON's meaning, yet the digest differs: scene files
  // count by their bytes.
  save(content / "scenes" / "farm.json", readAll(content / "scenes" / "farm.json") + " ");
  const std::string now = app::contentDigest(content, error);
  EXPECT_EQ(app::tapeMismatch(tape, content), "this replay was recorded against other content (content digest " +
                                                  tape.content + ", this content's is " + now + ")");
  // The content still differs as well, so this also shows that the version is compared first and
  // is the only reason given.
  tape.version = "0.0.9";
  EXPECT_EQ(app::tapeMismatch(tape, content), "this replay was recorded by version 0.0.9, and this is version " +
                                                  std::string(app::programVersion()));
  tape.version = std::string(app::programVersion());
  // rfind() with position 0 can match only at the start, so this asks whether the message begins
  // with the text and leaves the rest open.
  EXPECT_EQ(app::tapeMismatch(tape, dir / "nowhere").rfind("cannot read the content folder ", 0), 0u);
}

}  // namespace
