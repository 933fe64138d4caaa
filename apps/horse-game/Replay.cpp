/*
 * Records what reaches the game, frame by frame, into a text tape, and plays such a tape back
 * while checking that the timeline comes out the same. prepare() adjusts the session's settings
 * and has a ReplayProbe added to each world that starts, and begin() opens the file when
 * recording. After that either the record calls write lines, or feed() hands the taped events back
 * before each step. The probe folds new timeline entries into one running digest, which the run
 * keeps across a change of world. finish() settles the last digest and the store's, and must be
 * called while the session still lives.
 */
#include "horse-game/Replay.h"

#include "horse-game/MenuWalker.h"
#include "horse-game/Scenario.h"
#include "horse-game/ScriptedPlayer.h"

#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/timeline/Timeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <ostream>
#include <sstream>
#include <system_error>

#ifndef HG_VERSION
// Builds that are given no version all carry this one, and it is compared like any other when a
// tape is checked.
#define HG_VERSION "unknown"
#endif

namespace app {

namespace {

// The prime of the 64-bit FNV-1a hash.
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// FNV-1a: first xor the byte in, then multiply. The hash carries no lengths, so folding ab gives
// the same as folding a and then b; callers add separators where the boundary matters.
void fold(std::uint64_t& h, std::string_view bytes) {
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= kFnvPrime;
  }
}

// Padded to 16 digits because parseHex() takes no other length: 255 becomes 00000000000000ff.
std::string hex(std::uint64_t v) { return fmt::format("{:016x}", v); }

// Exactly 16 digits and nothing after them. A shorter number is refused too, so a digest line cut
// off in the middle does not pass for a whole one.
bool parseHex(std::string_view s, std::uint64_t& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  return s.size() == 16 && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The whole text has to be the number: 12x, an empty text and a value too large for T are all
// refused. from_chars does not depend on the locale, so a decimal point stays a point.
template <class T>
bool parseNumber(std::string_view s, T& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits off the first word; `rest` keeps what follows the single space after it.
std::string_view firstWord(std::string_view text, std::string_view& rest) {
  // For "int lives 3" the word is int and the rest "lives 3". Without a space the whole text is
  // the word and the rest is empty.
  const auto space = text.find(' ');
  if (space == std::string_view::npos) {
    rest = {};
    return text;
  }
  rest = text.substr(space + 1);
  return text.substr(0, space);
}

// Used both for the tape's header and for the store digest. The float is written in the shortest
// form that reads back as the same value, so a replay starts from the very number recorded.
std::string storeLine(const platform::PrefItem& item) {
  return item.isFloat ? fmt::format("store float {} {}", item.key, item.floatValue)
                      : fmt::format("store int {} {}", item.key, item.intValue);
}

// Depends on the order in which the store lists its items; the newline keeps one item from running
// into the next.
std::string storeDigestOf(const platform::Prefs& prefs) {
  std::uint64_t h = kFnvOffset;
  for (const auto& item : prefs.contents()) {
    fold(h, storeLine(item));
    fold(h, "\n");
  }
  return hex(h);
}

// Folds the world's new timeline entries into its replay's digest. A frame's share is
// what came after the end of the frame before (the scripted player's clicks, say, and
// what the step's first phase records) up to its own end: at frame N the digest covers
// everything up to the end of frame N. Runs last in every phase.
class ReplayProbe final : public platform::System {
 public:
  ReplayProbe(platform::World& world, ReplayRun& run)
      : timeline_(world.system<platform::Timeline>()), run_(run) {}
  ~ReplayProbe() override {
    // Systems go in reverse order: the timeline outlives this, and the teardown of the
    // world's objects is in it by now.
    flush();
  }
  int order() const override { return INT_MAX; }
  // The digest so far, carried from world to world through the run.
  void setChain(std::uint64_t chain) { chain_ = chain; }

  void realtime(platform::World&, double realDelta) override {
    // Must come first: flush() and probeDelta() both read frames() and have to see the frame that
    // is now beginning.
    run_.stepped();
    flush();
    run_.probeDelta(run_.frames(), static_cast<float>(realDelta));
  }
  void endFrame(platform::World&) override { flush(); }

 private:
  void flush() {
    // Once finish() has closed the run, its digest is settled. The world's teardown still comes
    // through the destructor after that and must not change it.
    if (run_.closed()) return;
    const auto entries = timeline_.since(seen_);
    seen_ = timeline_.endIndex();
    if (entries.empty()) return;
    for (const auto& e : entries) {
      // The control characters part the kind from the text and one entry from the next, so that
      // moving a letter from one to the other changes the digest. Frame and times are folded too:
      // the same entry one frame later counts as different.
      fold(chain_, fmt::format("{} {} {}\x1f{}\x1f{}\x1e", e.frame, e.gameTime, e.realTime, e.kind, e.text));
    }
    run_.probeFrame(run_.frames(), chain_);
  }

  platform::Timeline& timeline_;
  ReplayRun& run_;
  // An index into this world's timeline. The next world gets a new probe, which starts at 0 again,
  // while the digest goes on through setChain().
  std::size_t seen_ = 0;
  std::uint64_t chain_ = kFnvOffset;
};

}  // namespace

std::string_view programVersion() { return HG_VERSION; }

// Folds each file's relative path, size and bytes. An empty result means failure, with the reason
// in error. Markdown files are left out, so editing the documentation does not make older tapes
// mismatch.
std::string contentDigest(const std::filesystem::path& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() == ".md") continue;
    // Paths are kept relative so that the same content gives the same digest wherever its folder
    // lies.
    files.push_back(it->path().lexically_relative(dir));
  }
  if (ec) {
    error = fmt::format("cannot read the content folder {}: {}", dir.string(), ec.message());
    return {};
  }
  // Directory iteration has no defined order. Sorting by the generic form, with forward slashes,
  // gives the same order on every platform.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.generic_string() < b.generic_string();
  });
  std::uint64_t h = kFnvOffset;
  for (const auto& rel : files) {
    std::ifstream in(dir / rel, std::ios::binary);
    if (!in) {
      error = fmt::format("cannot read {}", (dir / rel).string());
      return {};
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    fold(h, rel.generic_string());
    // The size marks where the file ends. Without it, bytes could move from the end of one file
    // into the next path and leave the digest unchanged.
    fold(h, fmt::format("\n{}\n", data.size()));
    fold(h, data);
  }
  return hex(h);
}

// With a repeated option the first one counts.
std::string ReplayTape::option(std::string_view name, std::string_view absent) const {
  for (const auto& [k, v] : options)
    if (k == name) return v;
  return std::string(absent);
}

// The end line settles it when there is one. Otherwise the highest frame mentioned counts: events
// up to 40 and digests up to 38 give 40.
std::uint64_t ReplayTape::lastFrame() const {
  if (end) return *end;
  std::uint64_t last = 0;
  for (const auto& e : events) last = std::max(last, e.frame);
  for (const auto& d : deltas) last = std::max(last, d.first);
  for (const auto& d : digests) last = std::max(last, d.first);
  return last;
}

// The first line and the order of words here are what parseTape() reads back; a change on one side
// needs the same change on the other.
std::string writeHeader(const ReplayTape& tape) {
  std::string out = "horse-game replay 1\n";
  out += fmt::format("version {}\ncontent {}\ncommand {}\nseed {}\nfps {}\n", tape.version, tape.content,
                     tape.command, tape.seed, tape.fps);
  for (const auto& [k, v] : tape.options) out += fmt::format("option {} {}\n", k, v);
  for (const auto& s : tape.services) out += fmt::format("service {}\n", s);
  // An unset store and an empty one are kept apart: the first is written as fresh, the second as
  // empty.
  if (!tape.store) {
    out += "store fresh\n";
  } else {
    for (const auto& item : *tape.store) out += storeLine(item) + "\n";
    if (tape.store->empty()) out += "store empty\n";
  }
  if (!tape.scenarioName.empty()) {
    out += fmt::format("scenario {}\n", tape.scenarioName);
    // The prefix keeps scenario lines apart from the tape's own, so a scenario may hold comments
    // or lines that begin with a number.
    std::istringstream lines(tape.scenarioText);
    for (std::string l; std::getline(lines, l);) out += "| " + l + "\n";
  }
  out += tape.realFrames ? "frames real\n" : "frames fixed\n";
  out += "# frame, then what reached the game before it\n";
  return out;
}

// The inverse of parseCommand(). Names come last because they may contain spaces, which is why an
// axis has its value in front.
std::string commandText(const platform::InputDriver::Command& c) {
  using Kind = platform::InputDriver::Kind;
  switch (c.kind) {
    case Kind::Press: return "key press " + c.name;
    case Kind::Hold: return "key hold " + c.name;
    case Kind::Release: return "key release " + c.name;
    case Kind::Axis: return fmt::format("axis {} {}", c.value, c.name);
    case Kind::Down: return fmt::format("pointer down {} {}", c.point.x, c.point.y);
    case Kind::Move: return fmt::format("pointer move {} {}", c.point.x, c.point.y);
    case Kind::Up: return "pointer up";
    case Kind::MoveUp: return fmt::format("pointer up {} {}", c.point.x, c.point.y);
  }
  return {};
}

// Fills c even when it returns false, so callers must look at the result first. "axis -1 Steer"
// splits into the group axis, the verb -1 and the tail Steer.
bool parseCommand(std::string_view text, platform::InputDriver::Command& c) {
  using Kind = platform::InputDriver::Kind;
  std::string_view rest;
  const std::string_view group = firstWord(text, rest);
  std::string_view tail;
  const std::string_view verb = firstWord(rest, tail);
  c = platform::InputDriver::Command{Kind::Press, {}, 0.0f, platform::Vec2(0.0f)};
  if (group == "key") {
    if (tail.empty()) return false;
    c.name = std::string(tail);
    if (verb == "press") c.kind = Kind::Press;
    else if (verb == "hold") c.kind = Kind::Hold;
    else if (verb == "release") c.kind = Kind::Release;
    else return false;
    return true;
  }
  // For an axis the second word is the value and not a verb.
  if (group == "axis") {
    c.kind = Kind::Axis;
    c.name = std::string(tail);
    return !tail.empty() && parseNumber(verb, c.value);
  }
  if (group != "pointer") return false;
  // The bare form has to be tried before the coordinates are read. "pointer up 10 20" goes on
  // below and becomes MoveUp, which carries a point.
  if (verb == "up" && tail.empty()) {
    c.kind = Kind::Up;
    return true;
  }
  std::string_view ys;
  const std::string_view xs = firstWord(tail, ys);
  // What follows the first number must be one number in full, so a third coordinate is refused.
  if (!parseNumber(xs, c.point.x) || !parseNumber(ys, c.point.y)) return false;
  if (verb == "down") c.kind = Kind::Down;
  else if (verb == "move") c.kind = Kind::Move;
  else if (verb == "up") c.kind = Kind::MoveUp;
  else return false;
  return true;
}

// Reads the text line by line through readLine, then checks the header as a whole and sorts the
// frame lines. On failure, error holds the name, the line number and the reason, and the tape may
// be partly filled.
bool parseTape(const std::string& name, std::string_view text, ReplayTape& tape, std::string& error) {
  tape = ReplayTape{};
  int lineNo = 0;
  bool sawMagic = false, sawStore = false;
  auto fail = [&](const std::string& why) {
    error = fmt::format("{}:{}: {}", name, lineNo, why);
    return false;
  };
  const auto readLine = [&](std::string_view l) -> bool {
    // Accepts tapes whose lines end in CR LF.
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    // Tested before blank lines and comments, so that those inside a scenario are kept. A single |
    // stands for an empty scenario line whose trailing space was lost.
    if (l.starts_with("| ") || l == "|") {
      if (tape.scenarioName.empty()) return fail("a scenario line before the `scenario` line");
      tape.scenarioText += std::string(l.size() > 2 ? l.substr(2) : std::string_view{}) + "\n";
      return true;
    }
    if (l.empty() || l.front() == '#') return true;
    if (!sawMagic) {
      if (l != "horse-game replay 1") return fail("not a replay (it starts with 'horse-game replay 1')");
      sawMagic = true;
      return true;
    }
    std::string_view rest;
    const std::string_view word = firstWord(l, rest);
    // A line that starts with a digit belongs to a frame; the others start with a header or
    // closing word.
    if (std::isdigit(static_cast<unsigned char>(word.front()))) {
      std::uint64_t frame = 0;
      if (!parseNumber(word, frame)) return fail(fmt::format("'{}' is not a frame number", word));
      std::string_view arg;
      const std::string_view what = firstWord(rest, arg);
      if (what == "delta") {
        float d = 0.0f;
        // Written as a negated range so that NaN, which from_chars can read, is refused as well.
        if (!parseNumber(arg, d) || !(d >= 0.0f && d <= 10.0f)) return fail("delta takes seconds from 0 to 10");
        tape.deltas.emplace_back(frame, d);
      } else if (what == "digest") {
        std::uint64_t h = 0;
        if (!parseHex(arg, h)) return fail("digest takes 16 hexadecimal digits");
        tape.digests.emplace_back(frame, std::string(arg));
      } else {
        // Parsed only to check the line. The event is kept as text, and feed() parses it again
        // when its frame comes.
        platform::InputDriver::Command c;
        const bool known = rest == "focus lost" || rest == "pause" || rest == "resume" || rest == "panel edit" ||
                           rest == "player stops" ||
                           parseCommand(rest, c);
        if (!known) return fail(fmt::format("'{}' is no input or window event", rest));
        tape.events.push_back({frame, std::string(rest)});
      }
      return true;
    }
    if (word == "version") tape.version = std::string(rest);
    else if (word == "content") tape.content = std::string(rest);
    else if (word == "command") {
      if (rest != "play" && rest != "window" && rest != "scenario")
        return fail(fmt::format("command '{}' is none of play, window, scenario", rest));
      tape.command = std::string(rest);
    } else if (word == "seed") {
      if (!parseNumber(rest, tape.seed)) return fail("seed takes a whole number");
    } else if (word == "fps") {
      if (!parseNumber(rest, tape.fps) || !(tape.fps >= 1.0f && tape.fps <= 1000.0f))
        return fail("fps takes a number from 1 to 1000");
    } else if (word == "option") {
      std::string_view value;
      const std::string_view key = firstWord(rest, value);
      if (key.empty()) return fail("option takes a name and a value");
      // The same bounds as the command line's.
      const struct {
        std::string_view name;
        int low, high;
      } bounds[] = {{"mode", 0, 3}, {"level", 0, 10}, {"levels", 1, 100}, {"auto", 0, 1}};
      // Only the options named in the table are checked, and others are kept as they are. "option
      // level 11" is refused, since the highest level is 10.
      for (const auto& b : bounds) {
        int v = 0;
        if (key == b.name && (!parseNumber(value, v) || v < b.low || v > b.high))
          return fail(fmt::format("option {} takes a whole number from {} to {}", b.name, b.low, b.high));
      }
      double minutes = 0.0;
      if (key == "max-minutes" && (!parseNumber(value, minutes) || !(minutes > 0.0 && minutes <= 1e6)))
        return fail("option max-minutes takes a number of minutes above 0");
      tape.options.emplace_back(std::string(key), std::string(value));
    } else if (word == "service") {
      if (rest.find('=') == std::string_view::npos) return fail("service takes KEY=VALUE");
      tape.services.emplace_back(rest);
    } else if (word == "store") {
      sawStore = true;
      if (rest == "fresh") return true;
      // Either the word empty or a first item creates the store; "store fresh" returns before this
      // and leaves it unset.
      if (!tape.store) tape.store.emplace();
      if (rest == "empty") return true;
      std::string_view keyValue;
      const std::string_view kind = firstWord(rest, keyValue);
      std::string_view value;
      const std::string_view key = firstWord(keyValue, value);
      platform::PrefItem item;
      // The key is a single word. "store float volume 0.5" gives the kind float, the key volume
      // and the value 0.5.
      item.key = std::string(key);
      item.isFloat = kind == "float";
      const bool ok = !key.empty() && (item.isFloat ? parseNumber(value, item.floatValue)
                                                    : kind == "int" && parseNumber(value, item.intValue));
      if (!ok) return fail("store takes fresh, empty, or int|float KEY VALUE");
      tape.store->push_back(std::move(item));
    } else if (word == "scenario") {
      if (rest.empty()) return fail("scenario takes the scenario's name");
      tape.scenarioName = std::string(rest);
    } else if (word == "frames") {
      if (rest != "fixed" && rest != "real") return fail("frames takes fixed or real");
      tape.realFrames = rest == "real";
    } else if (word == "end") {
      std::uint64_t n = 0;
      if (!parseNumber(rest, n)) return fail("end takes the number of frames run");
      tape.end = n;
    } else if (word == "store-digest") {
      std::uint64_t h = 0;
      if (!parseHex(rest, h)) return fail("store-digest takes 16 hexadecimal digits");
      tape.storeDigest = std::string(rest);
    } else {
      return fail(fmt::format("unknown line '{}'", l));
    }
    return true;
  };
  std::size_t pos = 0;
  // Runs up to and including the position at the end of the text, so that a last line without a
  // newline is read too. Setting pos past the end is what stops the loop.
  while (pos <= text.size()) {
    const auto nl = text.find('\n', pos);
    const std::string_view l =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    if (readLine(l)) continue;
    // A recording cut short (the program killed mid-write) ends in a broken line
    // with no newline: the frames before it still play.
    if (nl != std::string_view::npos || !sawMagic || lineNo < 3) return false;
    // Reached only for a last line without its newline, once the opening line has been read and at
    // least two lines came before. The message of that failed line is dropped.
    tape.cutLine = true;
    error.clear();
    break;
  }
  lineNo = 0;
  if (!sawMagic) return fail("empty: not a replay");
  if (tape.command.empty() || tape.version.empty() || tape.content.empty() || !sawStore)
    return fail("the header lacks one of version, content, command, store");
  if (tape.command == "scenario" && tape.scenarioName.empty()) return fail("a scenario replay without its scenario");
  const auto byFrame = [](const auto& a, const auto& b) { return a.first < b.first; };
  // feed() and compare() walk these lists forward with an index and need them in frame order. In a
  // recorded file the digest of frame 7 can stand after the input for frame 8, because it is held
  // back until a later frame reports. The sort is stable, so a press and release in the same frame
  // keep their order.
  std::stable_sort(tape.events.begin(), tape.events.end(),
                   [](const ReplayLine& a, const ReplayLine& b) { return a.frame < b.frame; });
  std::stable_sort(tape.deltas.begin(), tape.deltas.end(), byFrame);
  std::stable_sort(tape.digests.begin(), tape.digests.end(), byFrame);
  return true;
}

// Read as binary; parseTape() deals with the line endings itself.
bool loadTape(const std::filesystem::path& path, ReplayTape& tape, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("cannot read {}", path.string());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseTape(path.string(), text.str(), tape, error);
}

// An empty result means the tape fits this program and content. When the content cannot be read,
// that reason is returned in place of a mismatch.
std::string tapeMismatch(const ReplayTape& tape, const std::filesystem::path& contentDir) {
  if (tape.version != programVersion())
    return fmt::format("this replay was recorded by version {}, and this is version {}", tape.version,
                       programVersion());
  std::string error;
  const std::string digest = contentDigest(contentDir, error);
  if (digest.empty()) return error;
  if (digest != tape.content)
    return fmt::format("this replay was recorded against other content (content digest {}, this content's is {})",
                       tape.content, digest);
  return {};
}

StartPoint tapeStart(const ReplayTape& tape) {
  StartPoint p;
  p.scene = tape.option("scene");
  int v = 0;
  // The view points into a temporary string, which lives until the end of this expression and so
  // outlasts the call. A value that does not parse leaves the start point's default.
  if (parseNumber(std::string_view(tape.option("mode", "0")), v)) p.mode = v;
  if (parseNumber(std::string_view(tape.option("level", "0")), v)) p.level = v;
  return p;
}

// ---------------------------------------------------------------------------------

std::unique_ptr<ReplayRun> ReplayRun::record(ReplayTape header, std::filesystem::path path) {
  std::unique_ptr<ReplayRun> run(new ReplayRun());
  run->recording_ = true;
  run->tape_ = std::move(header);
  // Replaces whatever version the caller's header carried. The file itself is opened later, in
  // begin().
  run->tape_.version = std::string(programVersion());
  run->path_ = std::move(path);
  return run;
}

std::unique_ptr<ReplayRun> ReplayRun::play(ReplayTape tape, bool check, std::uint64_t until, std::ostream& out) {
  std::unique_ptr<ReplayRun> run(new ReplayRun());
  run->tape_ = std::move(tape);
  run->check_ = check;
  // A recording cut short is played (and checked) as far as it goes.
  if (!run->tape_.end && (until == 0 || until > run->tape_.lastFrame())) until = run->tape_.lastFrame();
  // 0 means no limit. For a tape without an end line whose last frame is 120, both 0 and 500
  // become 120, while 50 stays 50.
  run->until_ = until;
  // Kept as a pointer, so the stream must outlive the run.
  run->out_ = &out;
  return run;
}

ReplayRun::~ReplayRun() = default;

// Call it before the Session is built from these settings. A recording leaves the caller's seed,
// rate, store and services alone and only adds the hook.
void ReplayRun::prepare(SessionSettings& settings) {
  if (!recording_) {
    settings.seed = tape_.seed;
    settings.fps = tape_.fps;
    // A replay never touches the player's own store.
    settings.memoryStore = true;
    settings.memoryStoreContents = tape_.store.value_or(std::vector<platform::PrefItem>{});
    // Start from the default services, so that only those named on the tape are changed.
    settings.services = platform::ServiceConfig{};
    std::string error;
    for (const auto& s : tape_.services) {
      // parseTape() has made sure there is an equals sign. The split is at the first one, so the
      // value may contain more.
      const auto eq = s.find('=');
      if (!settings.services.apply(s.substr(0, eq), s.substr(eq + 1), error) && out_)
        *out_ << "replay: service " << s << " not applied: " << error << "\n";
    }
  }
  // The lambda holds this run, which must therefore outlive the session. chain_ is the last digest
  // a probe reported, so the new world's probe goes on from there.
  settings.onWorldStart = [this](platform::World& world) {
    auto& probe = world.addSystem<ReplayProbe>(*this);
    probe.setChain(chain_);
  };
}

// For a recording, call it once the session exists and before the first frame: it takes down the
// store as it is now and writes the header. A playing run has nothing to open and returns true.
bool ReplayRun::begin(Session& session, std::string& error) {
  if (!recording_) return true;
  if (session.settings().memoryStore && session.settings().memoryStoreContents.empty())
    tape_.store.reset();
  else
    tape_.store = session.prefs().contents();
  tape_.content = contentDigest(session.settings().contentDir, error);
  if (tape_.content.empty()) return false;
  // An existing file at this path is replaced.
  file_.open(path_, std::ios::binary | std::ios::trunc);
  if (!file_) {
    error = fmt::format("cannot write the replay {}", path_.string());
    return false;
  }
  file_ << writeHeader(tape_);
  file_.flush();
  return true;
}

// Each line is flushed, so if the program is killed the frames before it are already in the file.
// After the first failed write nothing more is written, and finish() reports it.
void ReplayRun::line(const std::string& text) {
  if (!file_.is_open() || writeFailed_) return;
  file_ << text << '\n';
  file_.flush();
  if (!file_) writeFailed_ = true;
}

// Input is noted against the frame still to come, the one it will first affect; feed() uses the
// same number to hand it back.
void ReplayRun::recordInput(const platform::InputDriver::Command& command) {
  if (recording_) line(fmt::format("{} {}", nextFrame(), commandText(command)));
}

void ReplayRun::recordEvent(std::string_view what) {
  if (recording_) line(fmt::format("{} {}", nextFrame(), what));
}

// With fixed frames the length follows from the recorded rate, so lines are written only for real
// frame times.
void ReplayRun::probeDelta(std::uint64_t frame, float delta) {
  if (recording_ && tape_.realFrames) line(fmt::format("{} delta {}", frame, delta));
}

void ReplayRun::probeFrame(std::uint64_t frame, std::uint64_t digest) {
  // Kept in both modes: the next world's probe starts from it, and the closing message prints it.
  chain_ = digest;
  // One digest line a frame.
  if (pending_ && pending_->first != frame) emitDigest();
  // A frame can report twice, at its start and at its end. The later digest replaces the earlier
  // one, and the line goes out once another frame reports or the run finishes.
  pending_ = std::make_pair(frame, digest);
}

void ReplayRun::emitDigest() {
  if (!pending_) return;
  // A copy, so it stays valid after the reset on the next line.
  const auto [frame, digest] = *pending_;
  pending_.reset();
  if (recording_)
    line(fmt::format("{} digest {}", frame, hex(digest)));
  else if (check_ && !tape_.digests.empty())
    compare(frame, digest);
}

// Both sides have a digest only for frames that brought new entries, so they are compared pairwise
// in order. As each digest contains all before it, everything after a first difference would
// differ too, and only the first is kept.
void ReplayRun::compare(std::uint64_t frame, std::uint64_t digest) {
  if (!difference_.empty()) return;
  const auto& want = tape_.digests;
  // The recording has run out of digests. Entries past the frame the replay was asked to stop at
  // do not count against it.
  if (nextDigest_ >= want.size()) {
    if (until_ == 0 || frame <= until_)
      difference_ = fmt::format("the timeline differs from frame {}: the recording has nothing more there", frame);
    return;
  }
  const auto& [wantFrame, wantHex] = want[nextDigest_];
  if (wantFrame == frame && wantHex == hex(digest)) {
    ++nextDigest_;
    return;
  }
  // The earlier frame is where the two part. With 12 recorded and 10 replayed, the replay had
  // something at 10 that the recording lacks; the other way round it missed something at 10.
  difference_ = fmt::format("the timeline differs from frame {}", std::min(wantFrame, frame));
}

// Call once before each step. It hands over the events due for the coming frame and returns the
// recorded frame time, or nothing when the world should take its fixed step.
std::optional<float> ReplayRun::feed(platform::World& world) {
  const std::uint64_t frame = nextFrame();
  auto& driver = world.system<platform::InputSystem>().driver();
  // Uses at most and not equal, so an event numbered below the first frame is still delivered.
  while (nextEvent_ < tape_.events.size() && tape_.events[nextEvent_].frame <= frame) {
    const std::string& what = tape_.events[nextEvent_++].what;
    platform::InputDriver::Command c;
    if (what == "pause" || what == "resume") {
      // Pausing goes to the device and not through the input driver, which only takes keys, axes
      // and the pointer.
      world.system<platform::Device>().setPaused(what == "pause");
    } else if (what == "player stops") {
      // Only a flag: the caller drives the scripted player and has to stop updating it.
      playerStopped_ = true;
    } else if (what == "panel edit") {
      if (!warnedEdit_ && out_)
        *out_ << "replay: frame " << frame
              << ": the developer panel changed the world here in the recording; what follows may differ\n";
      warnedEdit_ = true;
    } else if (parseCommand(what, c)) {
      driver.queue(std::move(c));
    }
  }
  while (nextDelta_ < tape_.deltas.size() && tape_.deltas[nextDelta_].first < frame) ++nextDelta_;
  // Older frame times have been skipped just above, so an entry is used only when it belongs to
  // exactly this frame.
  if (tape_.realFrames && nextDelta_ < tape_.deltas.size() && tape_.deltas[nextDelta_].first == frame)
    return tape_.deltas[nextDelta_].second;
  return std::nullopt;
}

// Tells a replay's loop to stop, either at the first difference or at the frame asked for. With no
// limit set it does not stop at the recording's end; the loop has to watch that.
bool ReplayRun::over() const {
  if (recording_) return false;
  if (!difference_.empty()) return true;
  if (until_ > 0 && frames_ >= until_) return true;
  return false;
}

std::uint64_t ReplayRun::frames() const { return frames_; }

bool ReplayRun::finish(Session& session, std::string& error) {
  // The closing work is done once; a further call writes and compares nothing.
  if (closed_) return true;
  // Stopped before the recording's end (at the end, it is the whole run).
  const bool cut = !recording_ && until_ > 0 && frames_ >= until_ && !(tape_.end && frames_ >= *tape_.end);
  // A run stopped early ends with its last frame: what a whole run records after that
  // (held changes, the last printing) is not in the recording at that point.
  if (session.hasWorld() && !cut) {
    // Has to happen before closed_ is set, because a closed run ignores what the probe finds.
    session.timeline().flushChanges();
    // The probe folds what the flush added at the next frame end, which will not come.
    if (auto* probe = session.world().findSystem<ReplayProbe>()) probe->endFrame(session.world());
  }
  closed_ = true;
  // The last frame's digest is still waiting here, as no later frame came to push it out.
  emitDigest();
  const std::string store = storeDigestOf(session.prefs());
  if (recording_) {
    // A tape without this line is taken as cut short, and lastFrame() then falls back on the
    // frames it mentions.
    line(fmt::format("end {}", frames_));
    line(fmt::format("store-digest {}", store));
    if (writeFailed_) {
      error = fmt::format("the replay {} could not be written in full", path_.string());
      return false;
    }
    return true;
  }
  if (!check_) return true;
  std::ostream& out = *out_;
  if (difference_.empty()) {
    // What the recording has beyond the replay's end.
    for (; nextDigest_ < tape_.digests.size(); ++nextDigest_) {
      // When stopping at frame 50, a recorded digest at 51 is expected to be left over, but one at
      // 49 means the replay missed something.
      if (cut && tape_.digests[nextDigest_].first > until_) break;
      difference_ = fmt::format("the timeline differs from frame {}: the replay has nothing there",
                                tape_.digests[nextDigest_].first);
      break;
    }
  }
  // The length and the store are compared only for a replay that was not cut, since the recording
  // gives both for its very end.
  if (difference_.empty() && !cut && tape_.end && *tape_.end != frames_)
    difference_ = fmt::format("the run lasted {} frames, the recording {}", frames_, *tape_.end);
  if (difference_.empty() && !cut && !tape_.storeDigest.empty() && tape_.storeDigest != store)
    difference_ = fmt::format("the final store differs (frame {}): digest {}, recorded {}", frames_, store,
                              tape_.storeDigest);
  if (!difference_.empty()) {
    out << "replay check: " << difference_ << "\n";
    error = difference_;
    return false;
  }
  // With nothing to compare, the check fails and does not report a match. A tape holding only a
  // store digest is still checked by that.
  if (tape_.digests.empty() && tape_.storeDigest.empty()) {
    out << "replay check: the recording has no digests to compare with\n";
    error = "nothing to compare";
    return false;
  }
  if (cut)
    out << "replay check: the same timeline up to frame " << frames_;
  else
    out << "replay check: the same timeline and store over " << frames_ << " frames";
  out << " (digest " << hex(chain_) << ")\n";
  return true;
}

// ---------------------------------------------------------------------------------

int replayWindowHeadless(ReplayRun& run, const std::filesystem::path& contentDir, std::ostream& out) {
  // Plays a tape of the window or of the built-in player without a window. Returns 0 when the run
  // finishes well, 1 when finish() reports a problem and 2 when the start point cannot be reached.
  const ReplayTape& tape = run.tape();
  SessionSettings settings;
  settings.contentDir = contentDir;
  // Must come before the Session is made, which takes over the seed, the store and the world hook
  // from these settings.
  run.prepare(settings);
  Session session(std::move(settings));
  std::string error;
  run.begin(session, error);
  out << "store: " << session.storeDescription() << "\n";
  StartPoint point = tapeStart(tape);
  bool usage = false;
  if (!session.startAt(point, error, usage)) {
    out << "replay: " << error << "\n";
    return 2;
  }
  std::unique_ptr<ScriptedPlayer> player;
  // The scripted player is run again here, from the mode and level on the tape, until the tape
  // says it stopped.
  if (tape.option("auto") == "1") {
    player = std::make_unique<ScriptedPlayer>(session);
    MenuPlan plan;
    plan.mode = point.mode;
    plan.level = point.level;
    player->walkMenus(plan);
  }
  const std::uint64_t last = tape.lastFrame();
  // The first condition ends the replay at the recording's last frame, which over() alone does not
  // do when no limit was given.
  while (run.frames() < last && !run.over() && !session.quitRequested()) {
    // Fetched anew for each frame, because the session can move to another world during the run.
    platform::World& world = session.world();
    // Comes before the player's update, so that a stop taped for this frame already holds in it.
    const std::optional<float> delta = run.feed(world);
    if (player && !run.playerStopped()) player->update();
    if (delta)
      world.step(*delta);
    else
      world.step();
    session.printNewEntries(out);
  }
  session.finishPrinting(out);
  if (session.quitRequested()) out << "the game quit\n";
  return run.finish(session, error) ? 0 : 1;
}

int replayScenario(ReplayRun& run, const std::filesystem::path& contentDir, std::ostream& out) {
  // Runs the scenario from the text kept on the tape, so the original scenario file is not needed.
  const ReplayTape& tape = run.tape();
  SessionSettings settings;
  settings.contentDir = contentDir;
  settings.memoryStore = true;
  run.prepare(settings);
  Session session(std::move(settings));
  std::string error;
  ScenarioFile file;
  // Parsing uses the session's registry, which is why the session is built first. A scenario that
  // does not parse returns 2 before anything is played.
  if (!parseScenario(tape.scenarioName, tape.scenarioText, &session.registry(), file, error)) {
    out << error << "\n" << tape.scenarioName << ": not run\n";
    return 2;
  }
  run.begin(session, error);
  // The scenario drives the frames itself. Its failed steps are printed but do not decide the
  // result: a recording with two failed steps that plays back the same returns 0.
  const ScenarioResult r = runScenario(session, file, out);
  out << tape.scenarioName << ": " << r.steps << " steps, " << r.failures << " failed\n";
  return run.finish(session, error) ? 0 : 1;
}

}  // namespace app
