/*
 * Turns the timeline of a running game into the lines a person reads, and drives a whole `play`
 * run around it. Each frame runPlay lets the player act, steps the world, then calls update, which
 * feeds new timeline entries through entry. Typed texts wait in held_ until they stop changing,
 * and at normal detail finished lines wait in pending_, sorted by real time, until release may
 * print them. Levels, coins and the active task are gathered on the way, and runPlay reads them
 * back to decide when to stop. finish has to come before summary, which writes straight to the
 * stream.
 */
#include "horse-game/PlayOutput.h"

#include "horse-game/MenuWalker.h"
#include "horse-game/Replay.h"
#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"

#include "common/ProgressKeys.h"
#include "monetisation/EquestrainLife.h"
#include "play/TaskController.h"
#include "play/gameManager.h"
#include "scripting/dialogue/DialogueControllers.h"

#include "platform/content/SceneLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <fstream>
#include <ostream>
#include <string_view>

namespace app {

using platform::GameObject;
using platform::TimelineEntry;

namespace {

// Texts come from the content: each stays one line, and no escape reaches the terminal.
std::string oneLine(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, out of the control range: as signed
    // chars they would be negative and pass the test below 0x20. A tab comes out as \x09.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n')
      out += "\\n";
    else if (u < 0x20 || u == 0x7f)
      out += fmt::format("\\x{:02x}", static_cast<unsigned>(u));
    else
      out += c;
  }
  return out;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (u < 0x20 || u == 0x7f)
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(u));
        else
          out += c;
    }
  }
  return out + "\"";
}

// For printing only: these differ from the words of ModeWords.h, and "free ride" is not a word
// that modeOfWord accepts.
const char* modeName(int mode) {
  switch (mode) {
    case 1: return "free ride";
    case 2: return "story missions";
    case 3: return "equestrian";
    default: return "unknown mode";
  }
}

// The size test has to come first: with a tail longer than s the unsigned subtraction would wrap,
// and compare would throw for a position past the end.
bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "02:29:07", "1:05": a running clock, which changes every frame and never settles.
bool looksLikeClock(std::string_view value) {
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  // Answers false when the range runs past the end, so the tests below need no length checks of
  // their own. It sees value as already trimmed of spaces.
  auto digits = [&value](std::size_t from, std::size_t n) {
    if (value.size() < from + n) return false;
    for (std::size_t i = from; i < from + n; ++i)
      if (value[i] < '0' || value[i] > '9') return false;
    return true;
  };
  // A missing colon is npos, which the test for more than 2 rejects too. For "1:05" colon is 1 and
  // rest is 4, the whole length; for "02:29:07" colon is 2 and rest is 5, leaving exactly the
  // three characters ":07".
  const std::size_t colon = value.find(':');
  if (colon == 0 || colon > 2 || !digits(0, colon) || !digits(colon + 1, 2)) return false;
  const std::size_t rest = colon + 3;
  return value.size() == rest || (value.size() == rest + 3 && value[rest] == ':' && digits(rest + 1, 2));
}

// From a minute up the fraction is cut off, not rounded: 125.9 gives "2m 05s".
std::string seconds(double s) {
  if (s < 60.0) return fmt::format("{:.1f} s", s);
  const int whole = static_cast<int>(s);
  return fmt::format("{}m {:02}s", whole / 60, whole % 60);
}

}  // namespace

// The doubled braces are fmt's way to write literal ones. The kind and text fields stand without
// quotes in the format because jsonString adds them.
std::string timelineJson(const TimelineEntry& e) {
  return fmt::format(R"({{"time":{:.4f},"real":{:.4f},"frame":{},"kind":{},"text":{}}})", e.gameTime, e.realTime,
                     e.frame, jsonString(e.kind), jsonString(e.text));
}

PlayOutput::PlayOutput(Session& session, std::ostream& out, PlayDetail detail, std::ostream* json)
    : session_(session), out_(out), detail_(detail), json_(json) {
  // Starts from the stored cash, so the first change counts only what was gained: with 100 stored,
  // "Cash = 150" reports +50, not +150.
  cash_ = session_.prefs().getInt(game::keys::kCash);
}

// Lines still waiting in pending_ come out even if finish was never called, so the stream must
// outlive this object. Texts still in held_ are not printed here.
PlayOutput::~PlayOutput() { release(std::numeric_limits<double>::infinity()); }

// Only the last level can be open, since entry closes an unfinished one before it adds another.
int PlayOutput::currentLevel() const {
  return !levels_.empty() && levels_.back().result.empty() ? levels_.back().number : 0;
}

// The line shows game time but is ordered by real time, so now_ and real_ must both be set to the
// moment described before a heading is written.
void PlayOutput::heading(const std::string& line) { write(real_, fmt::format("{:7.2f}s  {}", now_, line)); }

// Verbose drops these lines because printNewEntries has already printed the entry itself, and
// quiet drops them because they are not headings.
void PlayOutput::plain(const std::string& line, double real) {
  if (detail_ == PlayDetail::Normal) write(real, line);
}

// A text prints once it has settled, stamped with when it changed, so the lines written
// meanwhile wait until no text can still settle before them. Verbose prints every entry
// as it comes, and its headings with them; quiet prints no text stamped before its heading.
void PlayOutput::write(double real, std::string line) {
  if (detail_ != PlayDetail::Normal) {
    out_ << line << '\n';
    return;
  }
  // After every line of the same time: equal times keep the order they were written in.
  const auto at = std::upper_bound(pending_.begin(), pending_.end(), real,
                                   [](double t, const Pending& p) { return t < p.real; });
  // Inserting at this place keeps pending_ sorted by time, which release relies on when it prints
  // and erases only from the front.
  pending_.insert(at, Pending{real, std::move(line)});
}

void PlayOutput::release(double upTo) {
  std::size_t n = 0;
  while (n < pending_.size() && pending_[n].real <= upTo) out_ << pending_[n++].line << '\n';
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
}

void PlayOutput::update(const ScriptedPlayer& player) {
  if (!session_.hasWorld()) return;
  platform::Timeline& tl = session_.timeline();
  if (&tl != timeline_) {  // a fresh world: its timeline counts from 0
    timeline_ = &tl;
    next_ = 0;
    held_.clear();
  }
  // Runs before the entries are handled, so in verbose output the raw entries of a frame stand
  // above the headings drawn from them.
  if (detail_ == PlayDetail::Verbose) session_.printNewEntries(out_);
  for (const TimelineEntry& e : tl.since(next_)) entry(e);
  next_ = tl.endIndex();
  // Handling the entries left both clocks at the last entry's times. They move to the present
  // here, so the headings below carry this frame's time.
  now_ = session_.world().time().time;
  real_ = session_.world().time().realtime;
  settle(real_, false);

  // lives_ is -1 until a first count is seen, so that reading only sets the baseline. Going from 3
  // to 2 prints a heading; a rise is taken over silently.
  if (auto* lives = game::EquestrainLife::instance.get()) {
    if (lives_ >= 0 && lives->RemainingLives < lives_)
      heading(fmt::format("life lost: {} of {} left", lives->RemainingLives, lives->TotalLives));
    lives_ = lives->RemainingLives;
  }
  // The player's counts only ever matter as a rise over the last value seen here, so a win is
  // reported once and not on each later frame.
  if (player.levelsWon() > won_) {
    won_ = player.levelsWon();
    endLevel("won", now_);
  }
  if (player.levelsFailed() > failed_) {
    failed_ = player.levelsFailed();
    std::string why = "the game failed it";
    // The time is asked about before the lives, so when both have run out the reason given is the
    // time. With neither, the general reason above stands.
    const game::gameManager* gm = game::gameManager::instance.get();
    if (gm && gm->timeOver())
      why = "the time ran out";
    else if (auto* lives = game::EquestrainLife::instance.get(); lives && lives->RemainingLives <= 0)
      why = "no lives left";
    if (!task_.empty()) why += fmt::format(" (task '{}')", task_);
    endLevel("failed: " + why, now_);
  }
  // Every text still held changed after this; none can print before it.
  release(real_ - kSettleSeconds);
}

void PlayOutput::endLevel(const std::string& result, double at) {
  // The first result stands: once a level is won, a later call changes nothing. With no level open
  // the call does nothing either, so no heading is printed twice.
  if (levels_.empty() || !levels_.back().result.empty()) return;
  Level& l = levels_.back();
  l.result = result;
  l.endTime = at;
  heading(fmt::format("== level {} {} after {} ==", l.number, result, seconds(l.endTime - l.startTime)));
}

void PlayOutput::entry(const TimelineEntry& e) {
  // Written before any filtering, so the file gets every entry handled here at any level of
  // detail.
  if (json_) *json_ << timelineJson(e) << '\n';
  now_ = e.gameTime;
  real_ = e.realTime;
  // Texts that came to rest before this entry are settled first, while real_ already holds the
  // entry's time. A story heading made here therefore carries this entry's time, not that of its
  // last change.
  settle(e.realTime, false);
  const std::string& kind = e.kind;
  if (kind == platform::timeline_kind::text) {
    text(e);
    return;
  }
  if (kind == platform::timeline_kind::scene) {
    settle(e.realTime, true);  // the scene that goes takes its widgets with it
    plain(platform::Timeline::format(e));
    // The number starts 7 characters on, the length of "(index ". from_chars stops at the first
    // character that is no digit, and without a number index stays -1, which gives mode 0. The
    // search runs from the end in case the scene's name holds the same words.
    const std::size_t at = e.text.rfind("(index ");
    int index = -1;
    if (at != std::string::npos) {
      const char* first = e.text.data() + at + 7;
      std::from_chars(first, e.text.data() + e.text.size(), index);
    }
    const int mode = index >= 0 ? session_.content().catalogue().mode(index) : 0;
    if (mode == 1 && session_.prefs().getInt(game::keys::kDemo) == 0) {
      // A first free ride opens with the demo on the gameplay scene: no level of its own.
      if (!levels_.empty() && levels_.back().result.empty()) endLevel("left before its end", e.gameTime);
      heading("== the free ride's demo ==");
    } else if (mode > 0) {
      // A scene with mode 0 gets no further than its plain line, so a level left for such a scene
      // stays open until the next gameplay scene closes it here.
      if (!levels_.empty() && levels_.back().result.empty()) endLevel("left before its end", e.gameTime);
      Level l;
      l.number = session_.prefs().getInt(game::keys::kLevelNumber);
      l.mode = modeName(mode);
      l.startTime = e.gameTime;
      levels_.push_back(l);
      // Otherwise a failure early in this level would name the task of the level before.
      task_.clear();
      printedText_.clear();  // a level played again shows its story again
      // runPlay ends its closing wait on a click that ends in "/Next", so a press from an earlier
      // level must not linger here.
      lastClick_.clear();
      heading(fmt::format("== level {}, {} ==", l.number, l.mode));
    }
    return;
  }
  if (kind == platform::timeline_kind::active) {
    // The last space divides path from state, because object names may hold spaces: "Level 1/Gate
    // on" gives the path "Level 1/Gate". Entries with another state are ignored.
    const std::size_t space = e.text.rfind(' ');
    if (space != std::string::npos && e.text.compare(space + 1, std::string::npos, "on") == 0)
      activated(e, e.text.substr(0, space));
    return;
  }
  if (kind == platform::timeline_kind::prefs) {
    if (e.text.starts_with("Cash = ")) {
      int value = 0;
      const char* first = e.text.data() + 7;
      std::from_chars(first, e.text.data() + e.text.size(), value);
      // Spending prints nothing but still lowers cash_, so the next gain is measured from there:
      // 500, 300, 350 reports +50. The coins go to the last level even after it has ended, which
      // is how a reward paid after the win is counted.
      if (value > cash_) {
        heading(fmt::format("coins: +{} ({} in all)", value - cash_, value));
        if (!levels_.empty()) levels_.back().coins += value - cash_;
      }
      cash_ = value;
    }
    return;
  }
  if (kind == platform::timeline_kind::ping) {
    // The first ping stores 0 and prints; later ones only count. Four equal pings leave 3, which
    // finish prints as "and 3 more times".
    if (repeats_.count(e.text)) {
      ++repeats_[e.text];
      return;
    }
    repeats_[e.text] = 0;
    plain(platform::Timeline::format(e) + " (repeats: counted at the end)");
    return;
  }
  if (kind == platform::timeline_kind::log) {
    // Errors show even when quiet; a content finding logged as an error keeps one prefix.
    if (e.text.starts_with("error:") && detail_ != PlayDetail::Verbose) {
      // Cuts the 7 characters of the first "error: " only when a second follows, so "error: error:
      // x" prints as "error: x".
      const std::string_view line = std::string_view(e.text).substr(e.text.starts_with("error: error: ") ? 7 : 0);
      write(e.realTime, fmt::format("{:7.2f}s  {}", e.gameTime, oneLine(line)));
    } else if (e.text.starts_with("warning:")) {
      plain(platform::Timeline::format(e));
    }
    return;
  }
  if (kind == platform::timeline_kind::click) {
    // Kept at every level of detail, since runPlay's closing wait depends on it and not only the
    // printed line.
    lastClick_ = e.text;
    plain(platform::Timeline::format(e));
  }
}

void PlayOutput::text(const TimelineEntry& e) {
  const std::size_t colon = e.text.find(':');
  const std::string path = e.text.substr(0, colon);
  // Skips the colon and the space after it. The min keeps substr from throwing when the text ends
  // right at the colon; the value is then empty.
  const std::string value = colon == std::string::npos ? std::string() : e.text.substr(std::min(colon + 2, e.text.size()));
  auto it = held_.find(path);
  const bool fresh = it == held_.end();
  // A new change replaces the held line and restarts the wait, but adds to the count. Whether it
  // is a clock is decided by the first value held and kept until the text settles.
  Held h{platform::Timeline::format(e), value, e.realTime, fresh ? 1 : it->second.changes + 1,
         fresh ? looksLikeClock(value) : it->second.clock};
  if (fresh && h.clock && printedText_[path] != value) {
    // A clock shows where it starts at once; where it stops, once it has stopped.
    printedText_[path] = value;
    plain(h.line);
  }
  held_[path] = std::move(h);
}

void PlayOutput::settle(double now, bool all, bool ending) {
  for (auto it = held_.begin(); it != held_.end();) {
    // A text last changed at 10.0 settles from 10.75 on. With all set, each held text prints at
    // once, however recent its change.
    if (all || now - it->second.changedAt >= kSettleSeconds) {
      // A counter caught mid-count when the run ends shows no value a person would read.
      constexpr double kStillChanging = 0.1;
      if (ending && it->second.changes > 1 && now - it->second.changedAt < kStillChanging)
        it->second.line += " (still changing)";
      printText(it->first, it->second);
      it = held_.erase(it);
    } else {
      ++it;
    }
  }
}

void PlayOutput::printText(const std::string& path, const Held& held) {
  // A path not seen before reads as empty here, so an empty text prints nothing until that widget
  // has shown something else. The value is noted before the visibility test below, so a hidden
  // text counts as printed too.
  std::string& printed = printedText_[path];
  if (printed == held.value) return;
  printed = held.value;
  // Stands before the visibility test and goes out as a heading, so the story appears at every
  // level of detail, even if its widget has been hidden by now.
  if (endsWith(path, "/StoryText")) {
    heading("story: " + oneLine(held.value));
    return;
  }
  // What no one can see is not worth a line: a countdown behind a hidden panel changes
  // every second.
  if (session_.hasWorld())
    if (const GameObject* o = session_.world().find(path); o && !o->activeInHierarchy()) return;
  // Stamped with the time of the change, not of settling, so the line sorts in among those written
  // while it waited.
  plain(held.line, held.changedAt);
}

void PlayOutput::activated(const TimelineEntry& e, const std::string& path) {
  if (!session_.hasWorld()) return;
  // The entry is handled after the step that made it, so the object may be gone by now; then
  // nothing is said. The tests below are independent, and one activation can give several
  // headings.
  GameObject* o = session_.world().find(path);
  if (!o) return;
  now_ = e.gameTime;
  GameObject* parent = o->parent();
  if (const game::gameManager* gm = game::gameManager::instance.get(); gm && gm->timeAlarm.get() == o) {
    // The clock's warning: what it shows then is worth a line of its own.
    const platform::Text* clock = gm->gamePlayTime.get();
    heading("the clock runs low" + (clock ? ": " + oneLine(clock->text) : std::string()));
  }
  // The direct children of an object with a TaskController are its tasks, and the child's name
  // serves as the task's name.
  if (parent && parent->getComponent<game::TaskController>()) {
    task_ = o->name();
    heading("task: " + oneLine(task_));
  }
  if (o->getComponent<game::TaskController>()) {
    // A level's tree comes on with its first task already active.
    for (GameObject* child : o->children())
      if (child && child->activeSelf()) {
        task_ = child->name();
        heading("task: " + oneLine(task_));
        break;
      }
  }
  if (auto* t = o->getComponent<platform::Text>(); t && !t->text.empty()) {
    bool chat = false;
    // Looks through all the ancestors, so a text nested at any depth under a DialogueControllers
    // counts as chat.
    for (GameObject* up = parent; up && !chat; up = up->parent()) chat = up->getComponent<game::DialogueControllers>();
    heading((chat ? "chat: " : "shown: ") + oneLine(t->text));
  }
  // A direct child named "Title" marks the object as a dialog. If that child has no Text or an
  // empty one, the heading gives the object's name alone.
  for (std::size_t i = 0; i < o->childCount(); ++i) {
    GameObject* child = o->child(i);
    if (!child || child->name() != "Title") continue;
    const auto* title = child->getComponent<platform::Text>();
    heading(fmt::format("dialog: {}{}", oneLine(o->name()),
                        title && !title->text.empty() ? " \"" + oneLine(title->text) + "\"" : std::string()));
    break;
  }
}

void PlayOutput::finish(const ScriptedPlayer& player) {
  update(player);
  if (session_.hasWorld()) {
    // Flushing can add entries after update has read the timeline, so they are read once more from
    // next_ before everything held is settled.
    session_.timeline().flushChanges();
    if (detail_ == PlayDetail::Verbose) session_.finishPrinting(out_);
    for (const TimelineEntry& e : session_.timeline().since(next_)) entry(e);
    next_ = session_.timeline().endIndex();
  }
  settle(session_.hasWorld() ? session_.world().time().realtime : real_, true, true);
  release(std::numeric_limits<double>::infinity());
  // These lines go straight to the stream, which is why all pending lines are released first.
  // Clearing the counts afterwards keeps a second call from printing them again.
  for (const auto& [text, count] : repeats_)
    if (count > 0 && detail_ == PlayDetail::Normal)
      out_ << fmt::format("{:>7}   {:<10} {} (and {} more times)\n", "", "ping", oneLine(text), count);
  repeats_.clear();
}

void PlayOutput::summary(const std::string& progress) {
  out_ << "summary:\n";
  int won = 0, failed = 0, coins = 0;
  double time = 0.0;
  for (const Level& l : levels_) {
    const std::string result = l.result.empty() ? "not finished" : l.result;
    // A level still open is timed up to the last moment seen. It counts in neither the won nor the
    // failed total, and nor does one left before its end, but its time and coins are added.
    const double end = l.result.empty() ? now_ : l.endTime;
    out_ << fmt::format("  level {:<3} {:<15} {:>9} {:>5} coins  {}\n", l.number, l.mode, seconds(end - l.startTime),
                        l.coins, result);
    won += l.result == "won";
    // Relies on update starting each failure's result with "failed: "; changing that wording would
    // empty this total.
    failed += l.result.starts_with("failed");
    coins += l.coins;
    time += end - l.startTime;
  }
  out_ << fmt::format("  total: {} won, {} failed, {} played, {} coins earned\n", won, failed, seconds(time), coins);
  out_ << "  progress: " << progress << "\n";
}

int runPlay(Session& session, const PlayRequest& request, std::ostream& out, std::ostream& err) {
  auto notices = [&] {
    for (const std::string& line : session.takeStoreNotices()) err << "warning: " << oneLine(line) << "\n";
  };
  out << "store: " << session.storeDescription() << "\n";
  notices();
  std::ofstream jsonFile;
  if (!request.timelineJsonFile.empty()) {
    jsonFile.open(request.timelineJsonFile, std::ios::binary);
    if (!jsonFile) {
      err << "horse-game play: cannot write " << request.timelineJsonFile << "\n";
      return 2;
    }
  }
  StartPoint point{request.scene, request.mode, request.level};
  std::string error;
  bool usage = false;
  if (!session.startAt(point, error, usage)) {
    for (const platform::Finding& f : session.content().refusal()) err << f.toString() << "\n";
    err << "horse-game play: " << error << "\n";
    notices();
    return usage ? 2 : 1;
  }
  // The mode is read from point after startAt has run, while the level is the requested one, where
  // 0 asks for the furthest unlocked.
  MenuPlan plan;
  plan.mode = point.mode;
  plan.level = request.level;
  ScriptedPlayer player(session);
  player.walkMenus(plan);
  PlayOutput output(session, out, request.detail, jsonFile.is_open() ? &jsonFile : nullptr);
  // Compared with the world's own real-time clock, which also decides when texts settle. The
  // default of 30 minutes gives 1800 seconds.
  const double limit = request.maxMinutes * 60.0;
  auto& world = session.world();
  ReplayRun* replay = request.replay;
  auto replayOver = [replay] { return replay && replay->over(); };
  while (player.levelsWon() < request.levels && world.time().realtime < limit && !session.quitRequested() &&
         player.menus()->problem().empty() && world.fault().empty() && player.stuck().empty() &&
         session.content().refusal().empty() && !replayOver()) {
    // The order matters: the player acts on the world as the last step left it, the step carries
    // that out, and the output then reads the entries it produced.
    player.update();
    world.step();
    output.update(player);
    notices();
  }
  // Let the won level's dialog show and its reward be taken before stopping.
  if (player.levelsWon() >= request.levels && !session.quitRequested()) {
    // Until the reward is paid, or the player goes on to a level not asked for.
    const double end = world.time().realtime + 20.0;
    // A higher count later means a new level has begun. The coins of the last level would then be
    // that one's, so the wait has to end there.
    const std::size_t levelsSeen = output.levels().size();
    while (world.time().realtime < end && !session.quitRequested() && !replayOver() &&
           output.levels().size() == levelsSeen &&
           (output.levels().empty() || output.levels().back().coins == 0) && !endsWith(output.lastClick(), "/Next")) {
      player.update();
      world.step();
      output.update(player);
    }
  }
  if (replay) replay->recordEvent("player stops");
  output.finish(player);
  notices();
  // A failure here ends the run with code 1, before progress is saved or a summary printed.
  if (replay && !replay->finish(session, error)) {
    if (replay->recording()) err << "horse-game play: " << error << "\n";
    return 1;
  }

  // Why the run ends, when it is not the levels won.
  std::string why;
  // The first cause that applies is the one named. The time limit comes last because it is
  // inferred: the levels are not won, the game has not quit, and nothing above explains it.
  if (!world.fault().empty()) {
    why = "the game cannot go on: " + world.fault();
  } else if (!session.content().refusal().empty()) {
    why = fmt::format("a scene could not be loaded: {} finding(s) in {} (shown above)", session.content().refusal().size(),
                      session.content().refusal().front().file);
  } else if (!player.menus()->problem().empty()) {
    why = "the player cannot go on: " + player.menus()->problem();
  } else if (!player.stuck().empty()) {
    why = fmt::format("the scripted player cannot reach its objective{}: {}",
                      output.currentTask().empty() ? "" : " in task '" + output.currentTask() + "'", player.stuck());
  } else if (player.levelsWon() < request.levels && !session.quitRequested()) {
    std::string where = "no horse in the scene";
    if (GameObject* rider = player.riderObject()) {
      const auto p = rider->transform().position();
      where = fmt::format("the horse at ({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
    }
    why = fmt::format("the time limit (--max-minutes {}) was reached ({} of {} levels won; {}{})", request.maxMinutes,
                      player.levelsWon(), request.levels,
                      output.currentTask().empty() ? "no task active" : "task '" + output.currentTask() + "' active",
                      ", " + where);
  }
  if (session.quitRequested()) out << "the game quit\n";
  std::string problem;
  // Saved before the summary, because its progress line names either the store or the reason that
  // saving failed.
  const bool saved = session.saveProgress(problem);
  notices();
  output.summary(saved ? session.storeDescription() : problem);
  // Playing a recording again succeeds once replay->finish has accepted it, whatever was won, so
  // the reasons gathered above are not printed for it.
  if (replay && !replay->recording()) return 0;  // played as recorded (and checked, if asked)
  if (!why.empty()) err << "horse-game play: the run ends without winning: " << why << "\n";
  if (!saved) err << "horse-game play: " << problem << "\n";
  // A game that quits counts as won here, but a fault, a refused scene, a stuck player or unsaved
  // progress still makes the code 1.
  const bool won = player.levelsWon() >= request.levels || session.quitRequested();
  return won && why.empty() && saved ? 0 : 1;
}

}  // namespace app
