/*
 * Turns a text of one-step lines into checked steps and runs them in order on a session, reporting
 * failures to a stream. Reading splits a line into words, finds its row in a table of forms and
 * keeps the row's index; running uses that index to call the row's handler with the words after
 * the step's name. Because patterns are matched before a handler is called, handlers index their
 * words and unwrap numbers without testing. Handlers share the session, the marks and the counters
 * that say where the last start began. A failed step does not end the run.
 */
#include "horse-game/Scenario.h"
#include "horse-game/ScenarioLook.h"

#include "horse-game/MenuWalker.h"
#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"
#include "horse-game/TextMatch.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/FieldAccess.h"
#include "platform/content/Registry.h"
#include "platform/content/Suggest.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/ServiceConfig.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string_view>

namespace app {

using platform::Component;
using platform::ComponentType;
using platform::GameObject;

namespace {

using Words = std::vector<std::string>;

// The view is copied because strtod needs a terminated string. The whole word must be used up, so
// "1.5s" is refused: the end pointer stops at the "s". Infinities and NaN are refused as well,
// which also covers a number too large for a double, such as 1e999.
std::optional<double> number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::string t(s);
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// from_chars must reach the end of the word, so "12.0" is refused at the point and "+5" at its
// sign. A number too wide for long long comes back as an error instead of a wrapped value.
std::optional<long long> integer(std::string_view s) {
  long long v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

constexpr double kDefaultTolerance = 0.01;

bool compare(double a, std::string_view op, double b, double tolerance = kDefaultTolerance) {
  if (op == "==") return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
  if (op == "!=") return !compare(a, "==", b);
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  if (op == ">=") return a >= b;
  if (op == "~=") return std::fabs(a - b) <= tolerance;
  return false;
}

bool knownOp(std::string_view op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" || op == "~=";
}

// "1, 2, 3", "(1, 2, 3)", "[1,2,3]" or one number.
std::optional<std::vector<double>> numbers(std::string_view s) {
  // Brackets are dropped and commas become spaces before splitting, so "(1, 2,3)" turns into "1 2
  // 3" and gives three numbers. One word that is not a number spoils the whole text, and a text
  // without numbers gives no value, so a caller that gets a vector can count on at least one
  // entry.
  std::string t;
  for (char c : s)
    if (c != '(' && c != ')' && c != '[' && c != ']') t += c == ',' ? ' ' : c;
  std::istringstream in(t);
  std::vector<double> out;
  std::string word;
  while (in >> word) {
    auto v = number(word);
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// The words a `call` of the operation takes.
std::size_t argumentCount(const platform::OpDesc& op) {
  // An operation of kind Several lists the kinds of its arguments, and the length of that list is
  // the count. Otherwise arg and arg2 each add one when in use, giving 0, 1 or 2. Both the check
  // at reading and call() rely on this count.
  if (op.arg == platform::ArgKind::Several) return op.several.size();
  return (op.arg != platform::ArgKind::None ? 1u : 0u) + (op.arg2 != platform::ArgKind::None ? 1u : 0u);
}

// A transform read: "Horse.position.x" is the object "Horse", its world position, x.
struct TransformTarget {
  std::string object;
  std::string property;
  int axis = -1;  // -1: the whole vector
};

// Works on the spelling alone and looks up nothing: "Horse.position.x" gives object "Horse",
// property "position" and axis 0, while "Horse.position.w" gives no value. The leading dot in the
// search keeps "localPosition" from being taken for "position". A component field with one of
// these names matches too, so expectValue has to tell the two apart.
std::optional<TransformTarget> transformTarget(const std::string& target) {
  static const char* const kProperties[] = {"localPosition", "localRotation", "localScale", "position",
                                            "rotation",      "scale",         "eulerAngles"};
  for (const char* p : kProperties) {
    const std::string dotted = std::string(".") + p;
    std::size_t at = target.rfind(dotted);
    if (at == std::string::npos || at == 0) continue;
    const std::string rest = target.substr(at + dotted.size());
    int axis = -1;
    if (rest == ".x")
      axis = 0;
    else if (rest == ".y")
      axis = 1;
    else if (rest == ".z")
      axis = 2;
    else if (!rest.empty())
      continue;
    return TransformTarget{target.substr(0, at), p, axis};
  }
  return std::nullopt;
}

// The index is the part's place in the list numbers() makes of a vector or colour, so both "x" and
// "r" are 0 and "a" is 3. The caller still has to compare it with the number of parts, since "w"
// is accepted for a vector of two as well.
int componentAxis(std::string_view name) {
  static const char* const kNames[] = {"x", "y", "z", "w"};
  static const char* const kColour[] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i)
    if (name == kNames[i] || name == kColour[i]) return i;
  return -1;
}

// ---------------------------------------------------------------------------------
// The step table

class Runner;
using Run = bool (Runner::*)(const Words& args, std::string& why);

// One row of the table. Several rows may share the same leading words and differ in their
// arguments, as the two for `expect text` do; matchStep then takes the first whose arguments fit.
// The handler sees the words after the leading ones, so its a[0] is the first argument.
struct Form {
  std::string_view words;  // the leading words that name the step
  std::string_view args;   // its arguments: see matchArgs
  std::string_view help;
  Run run;
};

// Facts the check of a file collects as it goes.
struct ReadContext {
  // When this is null, type and member names are checked for their shape only, and a wrong name
  // comes to light when the step runs.
  const platform::Registry* registry = nullptr;
  // Names from the `mark` steps read so far. A MARK argument must be among them, so a mark has to
  // stand above the steps that count from it.
  std::set<std::string> marks;
};

// Declared ahead because the matching is recursive: matchWords hands the words after `expect fail`
// back to matchStep as a step of their own.
bool matchStep(const Words& words, ReadContext& context, int& form, std::string& why);

// Runs the steps of one file against one session. A handler returns true when its step held, or
// false with the reason in `why`, and leaves the printing to run(). The session, the file and the
// stream are held by reference, so they must outlive the runner.
class Runner {
 public:
  Runner(Session& session, const ScenarioFile& file, std::ostream& out) : session_(session), file_(file), out_(out) {}

  ScenarioResult run();
  bool dispatch(const ScenarioStep& step, std::string& why);

  // The steps, in the order of the table.
  bool fresh(const Words&, std::string&);
  // Nothing to do: the store was emptied before the first step, and what later steps put there
  // stays until something empties it.
  bool keep(const Words&, std::string&) { return true; }
  bool prefsSet(const Words& a, std::string&);
  bool prefsSetFloat(const Words& a, std::string&);
  // The step's own name serves as the key of the service setting, so `ping none` applies the value
  // "none" to the key "ping".
  bool network(const Words& a, std::string& why) { return service("network", a[0], why); }
  bool ping(const Words& a, std::string& why) { return service("ping", a[0], why); }
  bool ads(const Words& a, std::string& why);
  bool start(const Words& a, std::string& why);
  bool load(const Words& a, std::string& why);
  bool wait(const Words& a, std::string& why);
  bool frames(const Words& a, std::string& why);
  bool timescale(const Words& a, std::string& why);
  bool app(const Words& a, std::string& why);
  bool mark(const Words& a, std::string& why);
  bool click(const Words& a, std::string& why);
  bool call(const Words& a, std::string& why);
  bool key(const Words& a, std::string& why);
  bool rideTo(const Words& a, std::string& why);
  bool playLevel(const Words& a, std::string& why);
  bool walkTo(const Words& a, std::string& why);
  bool place(const Words& a, std::string& why);
  bool set(const Words& a, std::string& why);
  bool activate(const Words& a, std::string& why) { return setActive(a, true, why); }
  bool deactivate(const Words& a, std::string& why) { return setActive(a, false, why); }
  // These pairs share one worker. The first flag is the state wanted; the second says whether the
  // object's parents count (true) or just its own flag (false).
  bool expectActive(const Words& a, std::string& why) { return activity(a, true, true, why); }
  bool expectInactive(const Words& a, std::string& why) { return activity(a, false, true, why); }
  bool expectActiveSelf(const Words& a, std::string& why) { return activity(a, true, false, why); }
  bool expectInactiveSelf(const Words& a, std::string& why) { return activity(a, false, false, why); }
  bool expectEnabled(const Words& a, std::string& why) { return enabled(a, true, why); }
  bool expectDisabled(const Words& a, std::string& why) { return enabled(a, false, why); }
  bool expectPlaying(const Words& a, std::string& why) { return playing(a, true, why); }
  bool expectSilent(const Words& a, std::string& why) { return playing(a, false, why); }
  bool expectGone(const Words& a, std::string& why);
  bool expectText(const Words& a, std::string& why);
  bool expectPrefs(const Words& a, std::string& why);
  bool expectScene(const Words& a, std::string& why);
  bool expectTimescale(const Words& a, std::string& why);
  bool expectLog(const Words& a, std::string& why) { return logSeen(a, false, why); }
  bool expectNoLog(const Words& a, std::string& why) { return logSeen(a, true, why); }
  bool expectLogCount(const Words& a, std::string& why);
  bool expectTimeline(const Words& a, std::string& why) { return timelineSeen(a, false, why); }
  bool expectNoTimeline(const Words& a, std::string& why) { return timelineSeen(a, true, why); }
  bool expectTimelineCount(const Words& a, std::string& why);
  bool expectOrder(const Words& a, std::string& why);
  bool expectFail(const Words& a, std::string& why);
  bool expectValue(const Words& a, std::string& why);

 private:
  // Positions rather than entries: the lengths of the log and of the timeline when the mark was
  // made. Whatever sits at that index or later came after the mark.
  struct Mark {
    std::size_t log = 0;
    std::size_t timeline = 0;
    int world = 0;  // the start it was made in
  };

  // Null while the session has no world. It is asked of the session at each use and not kept,
  // because `start` puts a fresh world in the place of the old one.
  platform::World* world() { return session_.hasWorld() ? &session_.world() : nullptr; }
  const platform::Registry& registry() { return session_.registry(); }

  // The failure names the file and line and repeats the step as written. The last eight timeline
  // entries follow when there is a world, to show what the game was doing just before.
  void report(const ScenarioStep& step, const std::string& why) {
    out_ << file_.name << ":" << step.line << ": failed: " << step.text << "\n    " << why << "\n";
    if (world()) {
      out_ << "    last timeline entries:\n";
      for (const auto& e : session_.timeline().last(8)) out_ << "    " << platform::Timeline::format(e) << "\n";
    }
  }

  bool needWorld(std::string& why) {
    if (world()) return true;
    why = "no scene started (use `start SCENE` first)";
    return false;
  }

  // Changes the session's settings first and then pushes them into the running world, if there is
  // one. Without a world the change is still kept in the settings, so `network none` succeeds
  // before a `start`. A refused key or value leaves the world untouched and passes the reason on.
  bool service(const std::string& key, const std::string& value, std::string& why) {
    std::string error;
    if (!session_.settings().services.apply(key, value, error)) {
      why = error;
      return false;
    }
    if (world()) session_.settings().services.applyTo(*world());
    return true;
  }

  Component* componentOf(const ComponentType& type, GameObject* on, std::string& why);
  GameObject* objectAt(const std::string& path, std::string& why);
  // "TYPE.NAME" or "PATH:TYPE.NAME": the component and what follows the type.
  Component* componentAndMember(const std::string& target, std::string& member, std::string& why);
  // "TYPE" or "PATH:TYPE".
  Component* componentNamed(const std::string& target, std::string& why);

  bool setActive(const Words& a, bool active, std::string& why);
  bool activity(const Words& a, bool active, bool inHierarchy, std::string& why);
  bool enabled(const Words& a, bool wanted, std::string& why);
  bool playing(const Words& a, bool wanted, std::string& why);
  bool logSeen(const Words& a, bool negated, std::string& why);
  bool timelineSeen(const Words& a, bool negated, std::string& why);
  std::optional<Mark> since(const Words& a, std::size_t at, std::string& why);
  std::vector<platform::TimelineEntry> timelineSince(const std::optional<Mark>& mark);
  bool argument(const platform::OpDesc& op, platform::ArgKind kind, const std::string& value, platform::Arg& out,
                std::string& why);

  Session& session_;
  const ScenarioFile& file_;
  std::ostream& out_;
  // Made anew by each successful `start`; ride-to and play-level use it.
  std::unique_ptr<ScriptedPlayer> player_;
  // Length of the log when the last `start` began. Log expectations look from here on, so lines
  // from an earlier scene start do not count.
  std::size_t logStart_ = 0;
  // Goes up with each `start`, even one that fails. A mark keeps the number it was made under,
  // which shows later whether its timeline position still belongs to the current world.
  int worldSerial_ = 0;
  std::map<std::string, Mark> marks_;
};

// Argument patterns: UPPER names are values (N a whole number; SECONDS, V, NUMBER and TOL
// numbers; OP a comparison; /REGEX/ a regular expression; MARK a mark made earlier;
// KEY an input key; KEY=VALUE a service setting; TYPE, TYPE.FIELD and TYPE.OPERATION
// registered names, PATH: allowed before them; STEP a whole step), lower-case words
// are written as they are, a|b is either, [..] may be left out at the end, and "..."
// after a name means one or more.
constexpr Form kForms[] = {
    {"fresh", "", "an empty store and the default service settings (each file starts so)", &Runner::fresh},
    {"keep", "", "go on with the store as it is", &Runner::keep},
    {"prefs set", "PREF N", "store a whole number", &Runner::prefsSet},
    {"prefs setf", "PREF NUMBER", "store a number", &Runner::prefsSetFloat},
    {"network", "none|carrier|lan", "the reachability the device reports", &Runner::network},
    {"ping", "SECONDS|none", "the ping reply latency, or no reply", &Runner::ping},
    {"ads", "KEY=VALUE...", "service settings (consent=denied, rewarded=nofill, ...; see ServiceConfig)", &Runner::ads},
    {"start", "SCENE", "a fresh world, then the scene by name, alias or index", &Runner::start},
    {"load", "SCENE", "the scene in the running world, as a scene change of the game (what survives loads stays)",
     &Runner::load},
    {"wait", "SECONDS", "run the game for that long", &Runner::wait},
    {"frames", "N", "run that many frames", &Runner::frames},
    {"timescale", "V", "set the time scale", &Runner::timescale},
    {"app", "pause|resume", "send the application pause or resume event", &Runner::app},
    {"mark", "NAME", "a point in time that `since NAME` counts from", &Runner::mark},
    {"click", "PATH", "click the button there; fails if it cannot be clicked", &Runner::click},
    {"call", "TYPE.OPERATION [ARG] [ARG]", "call an operation with its arguments (enumeration members by name)",
     &Runner::call},
    {"key", "press|hold|release KEY", "the keyboard", &Runner::key},
    {"ride-to", "PATH", "the scripted player rides there (at most 120 s)", &Runner::rideTo},
    {"play-level", "", "the scripted player plays the level under way until it is won or lost (at most 300 s)",
     &Runner::playLevel},
    {"walk-to", "SCENE",
     "the scripted player presses on through the screens until SCENE is up (the mode stored, or story)",
     &Runner::walkTo},
    {"place", "TAG PATH", "move the active object with that tag onto PATH", &Runner::place},
    {"set", "TYPE.FIELD VALUE", "set a field through the registry, written as for `expect`", &Runner::set},
    {"activate", "PATH", "set the object active", &Runner::activate},
    {"deactivate", "PATH", "set the object inactive", &Runner::deactivate},
    {"expect active", "PATH", "the object is active in the hierarchy", &Runner::expectActive},
    {"expect inactive", "PATH", "the object is inactive in the hierarchy", &Runner::expectInactive},
    {"expect active-self", "PATH", "the object's own active flag is set (its parents aside)",
     &Runner::expectActiveSelf},
    {"expect inactive-self", "PATH", "the object's own active flag is clear", &Runner::expectInactiveSelf},
    {"expect enabled", "TYPE", "the component is enabled", &Runner::expectEnabled},
    {"expect disabled", "TYPE", "the component is disabled", &Runner::expectDisabled},
    {"expect playing", "PATH", "the audio source there is playing", &Runner::expectPlaying},
    {"expect silent", "PATH", "the audio source there is not playing", &Runner::expectSilent},
    {"expect gone", "PATH", "no object is there, or it is being destroyed", &Runner::expectGone},
    {"expect text", "PATH == \"TEXT\"", "the text widget's text", &Runner::expectText},
    {"expect text", "PATH ~ /REGEX/", "the text widget's text holds a match of the regular expression (ECMAScript)",
     &Runner::expectText},
    {"expect prefs", "PREF OP NUMBER", "a stored value (a float when NUMBER has a point)", &Runner::expectPrefs},
    {"expect scene", "SCENE", "the active scene", &Runner::expectScene},
    {"expect timescale", "OP NUMBER", "the time scale", &Runner::expectTimescale},
    {"expect log", "\"LINE\"", "a line equal to LINE was logged since the scene started", &Runner::expectLog},
    {"expect no log", "\"LINE\"", "no such line was logged since the scene started", &Runner::expectNoLog},
    {"expect log count", "\"LINE\" OP N [since MARK]", "how many lines equal to LINE were logged",
     &Runner::expectLogCount},
    {"expect timeline", "KIND \"TEXT\"", "an entry of that kind holding TEXT since the scene started",
     &Runner::expectTimeline},
    {"expect no timeline", "KIND \"TEXT\"", "no such entry", &Runner::expectNoTimeline},
    {"expect timeline count", "KIND \"TEXT\" OP N [since MARK]", "how many such entries", &Runner::expectTimelineCount},
    {"expect order", "KIND \"TEXT\" before KIND \"TEXT\" [since MARK]",
     "the first entry of the one comes before the first of the other", &Runner::expectOrder},
    {"expect fail", "STEP...", "the step is refused (a click on a button that cannot be clicked, ...)",
     &Runner::expectFail},
    {"expect", "TARGET OP VALUE [TOL]",
     "TARGET: TYPE.FIELD, a vector's .x/.y/.z (a colour's .r/.g/.b/.a), or PATH.position, .rotation, .scale, "
     ".localPosition, .localRotation, .localScale (and their .x/.y/.z); ~= compares within TOL (0.01), a vector "
     "component by component (\"1, 2, 3\")",
     &Runner::expectValue},
    {"expect", "PATH.LOOK OP VALUE...",
     "LOOK: color, emission, textureOffset, alpha or intensity (a part .r/.g/.b/.a or .x/.y), or a transform "
     "written as separate numbers: `expect Lamp.color ~= 1 0.5 0 1 0.02` (the last number past the parts is TOL)",
     &Runner::expectValue},
};

std::string usageOf(const Form& f) { return std::string(f.words) + (f.args.empty() ? "" : " ") + std::string(f.args); }

// Splits the table's own strings, where a space is the one separator and runs of spaces count as
// one. Lines of a scenario go through parseLine, which also knows quotes, tabs and comments.
Words splitWords(std::string_view s) {
  Words out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

// "[ARG] [ARG]": required words, then groups that may be left out from the end.
struct Pattern {
  Words required;
  std::vector<Words> optional;
};

// For `"LINE" OP N [since MARK]` the required words are the first three, and one optional group
// holds "since" and "MARK". `[ARG] [ARG]` gives two groups of one word each, so either one or both
// arguments can be present.
Pattern patternOf(std::string_view args) {
  Pattern p;
  // Points at the group being filled, or is null outside brackets. Adding a group may move the
  // earlier ones in memory, so the pointer must not be kept past its closing bracket; groups are
  // therefore written one after another and not nested.
  Words* group = nullptr;
  for (std::string word : splitWords(args)) {
    const bool opens = word.front() == '[';
    const bool closes = word.back() == ']';
    if (opens) word.erase(0, 1);
    if (closes) word.pop_back();
    // The order of these three steps matters for a word like "[ARG]" that both opens and closes:
    // the group is made, the word goes into it, and then the group is closed.
    if (opens) group = &p.optional.emplace_back();
    (group ? *group : p.required).push_back(word);
    if (closes) group = nullptr;
  }
  return p;
}

// Written as it is: no capital letter in it ("before", "==", "~").
bool isLiteral(std::string_view token) {
  return std::none_of(token.begin(), token.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Checks `[PATH:]TYPE[.MEMBER]` against the registry: the type, and the field or
// operation named first after it.
bool checkTypeName(const std::string& word, bool member, bool operation, const ReadContext& context, std::string& why) {
  // The last colon splits off the path, so a path may hold colons itself. In
  // "Stable/Horse:Health.value" the part checked here is "Health.value"; whether the object exists
  // can be known only when the step runs.
  std::string target = word;
  if (const std::size_t colon = target.rfind(':'); colon != std::string::npos) target = target.substr(colon + 1);
  const std::size_t dot = target.find('.');
  // A member needs text on both sides of the dot, so "Health", ".value" and "Health." are refused
  // even without a registry.
  if (member && (dot == std::string::npos || dot == 0 || dot + 1 == target.size())) {
    why = fmt::format("'{}' is not {}", word, operation ? "TYPE.OPERATION" : "TYPE.FIELD");
    return false;
  }
  if (!context.registry) return true;
  const std::string typeName = target.substr(0, dot);
  const ComponentType* type = context.registry->find(typeName);
  if (!type) {
    const std::string hint = platform::didYouMean(typeName, context.registry->types(),
                                                  [](const auto& t) { return std::string_view(t->name); });
    why = fmt::format("unknown component type '{}'{}{}", typeName, hint.empty() ? "" : "; ", hint);
    return false;
  }
  if (!member) return true;
  std::string name = target.substr(dot + 1);
  if (operation) {
    if (type->op(name)) return true;
    const std::string hint =
        platform::didYouMean(name, type->ops, [](const auto& o) { return std::string_view(o.name); });
    why = fmt::format("{} has no operation '{}'{}{}", type->name, name, hint.empty() ? "" : "; ", hint);
    return false;
  }
  // The field name ends at the first dot or bracket: "tint.a" is checked as "tint" and
  // "Dialogs[1]" as "Dialogs". The part or index behind it is resolved when the field is read.
  name = name.substr(0, name.find_first_of(".["));
  if (type->field(name)) return true;
  const std::string hint =
      platform::didYouMean(name, type->fields, [](const auto& f) { return std::string_view(f.name); });
  why = fmt::format("{} has no field '{}'{}{}", type->name, name, hint.empty() ? "" : "; ", hint);
  return false;
}

// One word against one pattern token; false with the reason.
bool matchToken(std::string_view token, const std::string& word, ReadContext& context, std::string& why) {
  // Tries the alternatives from left to right. A lower-case one must equal the word; one in
  // capitals is matched as a token of its own and its reason dropped, so "SECONDS|none" takes both
  // "0.2" and "none". After the last alternative, start is one past the token's length, which ends
  // the loop: for "none|lan", of length 8, it goes 0, 5, 9.
  if (token.find('|') != std::string_view::npos) {
    std::size_t start = 0;
    while (start <= token.size()) {
      const std::size_t bar = std::min(token.find('|', start), token.size());
      const std::string_view alternative = token.substr(start, bar - start);
      std::string ignored;
      if (isLiteral(alternative) ? word == alternative : matchToken(alternative, word, context, ignored)) return true;
      start = bar + 1;
    }
    why = fmt::format("expected {}, got '{}'", token, word);
    return false;
  }
  // Comes before the named tokens. Signs such as "==" and "~" have no capital letter and so are
  // compared as written.
  if (isLiteral(token)) {
    if (word == token) return true;
    why = fmt::format("expected '{}', got '{}'", token, word);
    return false;
  }
  if (token == "N") {
    // Steps hand N on as an int (a stored preference, a frame count): a wider number
    // would wrap, so it is refused here rather than run as something else.
    const auto v = integer(word);
    if (v && *v >= INT32_MIN && *v <= INT32_MAX) return true;
    why = v ? fmt::format("{} is out of range (whole numbers from {} to {})", word, INT32_MIN, INT32_MAX)
            : fmt::format("expected a whole number, got '{}'", word);
    return false;
  }
  if (token == "SECONDS") {
    const auto v = number(word);
    if (v && *v >= 0.0) return true;
    why = fmt::format("expected a number of seconds (0 or more), got '{}'", word);
    return false;
  }
  if (token == "NUMBER" || token == "V" || token == "TOL") {
    if (number(word)) return true;
    why = fmt::format("expected a number, got '{}'", word);
    return false;
  }
  if (token == "OP") {
    if (knownOp(word)) return true;
    why = fmt::format("expected a comparison (== != < <= > >= ~=), got '{}'", word);
    return false;
  }
  if (token == "/REGEX/") {
    // The slashes may be left out.
    const bool slashed = word.size() >= 2 && word.front() == '/' && word.back() == '/';
    // The search in an empty text just finds out whether the pattern compiles: no value means it
    // does not, and whether it matched is of no interest here.
    if (searchText("", slashed ? word.substr(1, word.size() - 2) : word)) return true;
    why = fmt::format("'{}' is not a valid regular expression", word);
    return false;
  }
  // The quotes in the pattern are for the reader of the usage. parseLine has already taken them
  // off the word, so whatever arrives is accepted, an empty word included.
  if (token == "\"TEXT\"" || token == "\"LINE\"") return true;
  if (token == "KEY") {
    if (platform::InputSystem::isKnownKey(word)) return true;
    why = fmt::format("'{}' is not a key name", word);
    return false;
  }
  if (token == "KEY=VALUE") {
    const std::size_t eq = word.find('=');
    std::string error;
    // Applying the setting to a throwaway configuration runs the same check as the real step and
    // brings up the same error text, without touching the session.
    platform::ServiceConfig scratch;
    if (eq != std::string::npos && scratch.apply(word.substr(0, eq), word.substr(eq + 1), error)) return true;
    why = eq == std::string::npos ? fmt::format("expected KEY=VALUE, got '{}'", word) : error;
    return false;
  }
  if (token == "MARK") {
    if (context.marks.count(word)) return true;
    why = fmt::format("no `mark {}` before this step", word);
    return false;
  }
  if (token == "TYPE") return checkTypeName(word, false, false, context, why);
  if (token == "TYPE.FIELD") return checkTypeName(word, true, false, context, why);
  if (token == "TYPE.OPERATION") return checkTypeName(word, true, true, context, why);
  // A transform target names a scene object, which cannot be looked up while a file is read, so
  // its form is enough. Other targets must name a type and a field.
  if (token == "TARGET") return transformTarget(word) || checkTypeName(word, true, false, context, why);
  return true;  // PATH, SCENE, PREF, TAG, KIND, NAME, VALUE, ARG, TARGET
}

// Matches the tokens in turn and moves `at` past the words they use. After a failure `at` may
// stand in the middle, so callers give up the form at that point.
bool matchWords(const Words& tokens, const Words& words, std::size_t& at, ReadContext& context, std::string& why) {
  for (const std::string& token : tokens) {
    const bool many = token.size() > 3 && token.compare(token.size() - 3, 3, "...") == 0;
    const std::string name = many ? token.substr(0, token.size() - 3) : token;
    if (at >= words.size()) {
      why = fmt::format("missing {}", name);
      return false;
    }
    // A STEP takes all the words that are left and checks them as fully as a line of their own,
    // marks and argument counts included. The inner form's index is dropped here; expectFail has
    // it looked up again when it runs.
    if (name == "STEP") {
      const Words rest(words.begin() + static_cast<std::ptrdiff_t>(at), words.end());
      int inner = -1;
      if (!matchStep(rest, context, inner, why)) return false;
      at = words.size();
      continue;
    }
    // A word is known to be there, so the first round can run before the test. A token with "..."
    // then goes on to the end of the line: `ads consent=denied rewarded=nofill` checks both
    // settings against KEY=VALUE.
    do {
      if (!matchToken(name, words[at], context, why)) return false;
      ++at;
    } while (many && at < words.size());
  }
  return true;
}

// An optional group may be absent, but once a word is left for it the group must match in full:
// `since` without a name gives "missing MARK". Words left after the last group are an error, so a
// surplus argument is not silently ignored.
bool matchArgs(const Form& form, const Words& words, std::size_t at, ReadContext& context, std::string& why) {
  const Pattern p = patternOf(form.args);
  if (!matchWords(p.required, words, at, context, why)) return false;
  for (const Words& group : p.optional) {
    if (at >= words.size()) break;
    if (!matchWords(group, words, at, context, why)) return false;
  }
  if (at < words.size()) {
    why = fmt::format("unexpected '{}'", words[at]);
    return false;
  }
  return true;
}

// "PATH.color", "PATH.color[1].r", "PATH.position.x": a property ScenarioLook reads.
bool isLookTarget(std::string target) {
  static const char* const kParts[] = {".x", ".y", ".z", ".r", ".g", ".b", ".a"};
  // The target is peeled from its end: "Lamp.color[1].r" loses ".r", then "[1]", and the word
  // after the last dot, "color", is compared with the list. Working from the end lets the object's
  // path contain dots of its own.
  for (const char* part : kParts)
    if (target.size() > 2 && target.compare(target.size() - 2, 2, part) == 0) {
      target.resize(target.size() - 2);
      break;
    }
  if (!target.empty() && target.back() == ']')
    if (const std::size_t open = target.rfind('['); open != std::string::npos) target.resize(open);
  const std::size_t dot = target.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  static const char* const kLooks[] = {"color", "emission", "textureOffset", "alpha", "intensity", "position",
                                       "localPosition", "rotation", "localRotation", "scale"};
  for (const char* look : kLooks)
    if (target.compare(dot + 1, std::string::npos, look) == 0) return true;
  return false;
}

// A switch field takes true or false (or 1 and 0); any other word would read as false.
bool checkSwitchValue(const std::string& target, const std::string& value, const ReadContext& context,
                      std::string& why) {
  if (!context.registry) return true;
  std::string t = target;
  if (const std::size_t colon = t.rfind(':'); colon != std::string::npos) t = t.substr(colon + 1);
  const std::size_t dot = t.find('.');
  if (dot == std::string::npos) return true;
  const ComponentType* type = context.registry->find(t.substr(0, dot));
  const std::string name = t.substr(dot + 1);
  const platform::FieldDesc* field = type ? type->field(name) : nullptr;
  // Whatever is not a known switch field passes, since this check has nothing to say about other
  // kinds of field.
  if (!field || !field->type || field->type->kind != platform::FieldKind::Bool) return true;
  if (value == "true" || value == "false" || value == "1" || value == "0") return true;
  why = fmt::format("{}.{} is a switch: expected true or false, got '{}'", type->name, name, value);
  return false;
}

// What a step's arguments must also meet beyond their patterns: a call names as many
// arguments as its operation takes, waits stay inside a session's limit, a switch gets
// true or false.
bool checkArity(const Form& f, const Words& words, std::size_t lead, const ReadContext& context, std::string& why) {
  // PATH.LOOK is no token that matchToken knows, so the pattern lets any word through there. This
  // test is what holds that form to the listed looks.
  if (std::string_view(f.args).starts_with("PATH.LOOK") && !isLookTarget(words[lead])) {
    why = fmt::format("'{}' is not a look of an object", words[lead]);
    return false;
  }
  // The optional can be unwrapped because matchArgs has already accepted the word as a number;
  // matchStep calls the two in that order. Forms are recognised by their handler, so a step whose
  // name changes in the table keeps its limits.
  if (f.run == &Runner::wait && *number(words[lead]) > kScenarioMaxSeconds) {
    why = fmt::format("a wait is limited to {} s of game time, a session's limit; got {}", kScenarioMaxSeconds,
                      words[lead]);
    return false;
  }
  if (f.run == &Runner::frames && *integer(words[lead]) > kScenarioMaxFrames) {
    why = fmt::format("frames is limited to {} ({} s at 60 frames a second, a session's limit); got {}",
                      kScenarioMaxFrames, kScenarioMaxSeconds, words[lead]);
    return false;
  }
  if (f.run == &Runner::frames && *integer(words[lead]) < 0) {
    why = fmt::format("expected 0 or more frames, got {}", words[lead]);
    return false;
  }
  if (f.run == &Runner::set && !checkSwitchValue(words[lead], words[lead + 1], context, why)) return false;
  // Only the shape TARGET, == or !=, VALUE compares against a switch word. The lead is one word
  // here, so that shape is four words long. Transform targets are left out because their first
  // part names an object and not a type.
  if (f.run == &Runner::expectValue && words.size() == lead + 3 && (words[lead + 1] == "==" || words[lead + 1] == "!=") &&
      !transformTarget(words[lead]) && !checkSwitchValue(words[lead], words[lead + 2], context, why))
    return false;
  // What follows concerns `call` alone, and needs the registry to know how many arguments the
  // operation takes.
  if (f.run != &Runner::call || !context.registry) return true;
  std::string target = words[lead];
  if (const std::size_t colon = target.rfind(':'); colon != std::string::npos) target = target.substr(colon + 1);
  const std::size_t dot = target.find('.');
  const ComponentType* type = context.registry->find(target.substr(0, dot));
  const platform::OpDesc* op = type ? type->op(target.substr(dot + 1)) : nullptr;
  if (!op) return true;
  const std::size_t wanted = argumentCount(*op);
  // The step's name and the target are not arguments: `call TYPE.OPERATION 5` has three words and
  // a lead of one, which leaves 3 - 1 - 1 = 1.
  const std::size_t given = words.size() - lead - 1;
  if (given == wanted) return true;
  why = fmt::format("{}.{} takes {} argument(s), got {}", type->name, op->name, wanted, given);
  return false;
}

// The form whose leading words are the longest match; of forms with the same leading
// words, the first whose arguments match.
bool matchStep(const Words& words, ReadContext& context, int& form, std::string& why) {
  form = -1;
  std::size_t best = 0;
  std::vector<int> candidates;
  for (std::size_t i = 0; i < std::size(kForms); ++i) {
    const Words lead = splitWords(kForms[i].words);
    // Keeps the rows with the longest lead found so far. `expect log count ...` first matches
    // `expect log`, then the longer `expect log count` clears that one out, and the plain `expect`
    // rows at the end are too short to be taken. Their arguments are therefore not tried as a
    // fallback.
    if (lead.size() < best || lead.size() > words.size() || !std::equal(lead.begin(), lead.end(), words.begin()))
      continue;
    if (lead.size() > best) candidates.clear();
    best = lead.size();
    candidates.push_back(static_cast<int>(i));
  }
  if (candidates.empty()) {
    std::vector<std::string_view> verbs;
    for (const Form& f : kForms) verbs.push_back(f.words.substr(0, f.words.find(' ')));
    const std::string hint = words.empty() ? "" : platform::didYouMean(words[0], verbs);
    why = fmt::format("unknown step `{}`{}{}", words.empty() ? "" : words[0], hint.empty() ? "" : "; ", hint);
    return false;
  }
  std::string reasons;
  for (int c : candidates) {
    const Form& f = kForms[static_cast<std::size_t>(c)];
    // Each candidate works on a copy of the context, because a nested step can add a mark before a
    // later check fails. The copy is taken over only when the form fits, so a rejected form leaves
    // no marks behind.
    ReadContext tried = context;
    std::string reason;
    if (matchArgs(f, words, best, tried, reason) && checkArity(f, words, best, context, reason)) {
      form = c;
      context = std::move(tried);
      // From here on the name counts as made, for this file's later lines.
      if (f.run == &Runner::mark) context.marks.insert(words[best]);
      return true;
    }
    // When several rows share the lead, the message gives the reason and the usage of each, joined
    // by "; or ", as it cannot tell which one was meant.
    reasons += fmt::format("{}{} (`{}`)", reasons.empty() ? "" : "; or ", reason, usageOf(f));
  }
  // "expect actve PATH": the word after the leading ones may be a slip of a longer form's.
  std::vector<std::string> next;
  for (const Form& f : kForms) {
    const Words lead = splitWords(f.words);
    // Collects the words that could follow the matched lead in longer forms. For `expect actve
    // Lamp` the lead is "expect", the candidates include "active", "inactive" and "text", and the
    // nearest to "actve" becomes the hint.
    if (lead.size() > best &&
        std::equal(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(best), lead.begin()))
      next.push_back(lead[best]);
  }
  std::string hint;
  if (words.size() > best) {
    const std::string near = platform::didYouMean(words[best], std::vector<std::string_view>(next.begin(), next.end()));
    if (!near.empty()) hint = fmt::format("`{} {}` is not a step; {}", words[0], words[best], near);
  }
  // A likely slip in the step's name replaces the collected reasons, which would speak of the
  // arguments of the shorter form.
  why = hint.empty() ? reasons : hint;
  return false;
}

// Adds the line's words to `words`, which the caller passes in empty, and returns false for a line
// with none. A quote may open inside a word and does not end it: a"b c"d is the single word "ab
// cd". An unterminated quote is reported through the flag, and the words read up to then are still
// handed over.
bool parseLine(const std::string& line, Words& words, bool& unterminated) {
  std::string word;
  // `any` is kept apart from the word's text so that "" counts as a word, an empty one, while two
  // spaces in a row do not.
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        // Takes the character after the backslash and steps over it, so an escaped quote does not
        // close the word. Other backslashes fall through and stay, which leaves \d in a regular
        // expression intact.
        word.push_back(line[++i]);
      } else {
        word.push_back(c);
      }
      continue;
    }
    // A comment starts at a # anywhere outside quotes, even in the middle of a word: Lamp#1 reads
    // as "Lamp". A name with this sign must be quoted.
    if (c == '#') break;
    if (c == '"') {
      quoted = true;
      any = true;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      if (any) words.push_back(word);
      word.clear();
      any = false;
      continue;
    }
    word.push_back(c);
    any = true;
  }
  unterminated = quoted;
  if (any) words.push_back(word);
  return !words.empty();
}

}  // namespace

// Without a registry, type names, member names, the argument counts of calls and the values of
// switch fields are not checked while reading. The handlers look names up and count arguments for
// themselves when the step runs.
bool parseScenario(const std::string& name, const std::string& text, ScenarioFile& out, std::string& error) {
  return parseScenario(name, text, nullptr, out, error);
}

bool parseScenario(const std::string& name, const std::string& text, const platform::Registry* registry,
                   ScenarioFile& out, std::string& error) {
  // Reading goes on after a bad line, so one pass lists the problems of the whole file, one to a
  // line. The steps that could be read are left in `out` even then; the return value says whether
  // the file is fit to run.
  out.name = name;
  out.steps.clear();
  error.clear();
  // One context serves the whole file, which is how a mark on one line becomes known to the lines
  // below it.
  ReadContext context;
  context.registry = registry;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    ScenarioStep step;
    step.line = number;
    bool unterminated = false;
    const bool any = parseLine(line, step.words, unterminated);
    std::string why;
    if (unterminated) why = "unterminated quote";
    if (!unterminated && any) matchStep(step.words, context, step.form, why);
    // The reason itself is the sign of failure: matchStep leaves it empty when a form fits and
    // fills it when none does.
    if (!why.empty()) {
      error += fmt::format("{}{}:{}: {}", error.empty() ? "" : "\n", name, number, why);
      continue;
    }
    // A blank line or a comment makes no step, but it has been counted, so the numbers in messages
    // agree with the file.
    if (!any) continue;
    // Keeps the line as written for the failure report, without the carriage return or the
    // trailing spaces.
    step.text = line;
    while (!step.text.empty() && (step.text.back() == '\r' || step.text.back() == ' ')) step.text.pop_back();
    out.steps.push_back(std::move(step));
  }
  return error.empty();
}

std::string scenarioUsage() {
  std::size_t width = 0;
  for (const Form& f : kForms) width = std::max(width, usageOf(f).size());
  // The usage column is as wide as the longest usage, up to 48 characters. Longer ones put their
  // help on the next line instead of pushing the column out for the rest.
  width = std::min<std::size_t>(width, 48);
  std::string out =
      "One step a line; # starts a comment. \"Double quotes\" keep spaces in a word; inside them \\\" is a quote,\n"
      "\\\\ a backslash, and any other backslash stays: \"/^\\d+ M$/\". PATH is a scene path or a field holding\n"
      "an object (gameManager.Dialogs[1]); TYPE is the live instance or the one active component of the type;\n"
      "PATH:TYPE the one on that object. [..] may be left out; a|b is either.\n\n";
  for (const Form& f : kForms) {
    const std::string usage = usageOf(f);
    out += usage;
    // Help starts two characters past the column. With a width of 48, `wait SECONDS` has 12
    // characters and gets 48 - 12 + 2 = 38 spaces, so its help starts at 50, the same indent that
    // the wrapped lines get.
    out += usage.size() < width ? std::string(width - usage.size() + 2, ' ')
                                : std::string("\n") + std::string(width + 2, ' ');
    // Long help goes on over indented lines.
    std::string_view help = f.help;
    const std::size_t room = 72;
    while (help.size() > room) {
      // Breaks at the last space at or before position 72. That space is dropped with the part
      // already written, so the next line does not begin with one.
      std::size_t cut = help.rfind(' ', room);
      if (cut == std::string_view::npos) cut = room;
      out += std::string(help.substr(0, cut)) + "\n" + std::string(width + 2, ' ');
      help.remove_prefix(std::min(help.size(), cut + 1));
    }
    out += std::string(help) + "\n";
  }
  return out;
}

namespace {

// ---------------------------------------------------------------------------------
// Running

ScenarioResult Runner::run() {
  ScenarioResult result;
  for (const ScenarioStep& step : file_.steps) {
    ++result.steps;
    // Expectations still read the state the game ended in.
    if (session_.quitRequested() && step.words[0] != "expect") {
      // One failure stands for everything after the quit: the loop ends here, and expectations
      // further down are not read either.
      ++result.failures;
      out_ << file_.name << ":" << step.line << ": not run: the game has quit\n";
      break;
    }
    std::string why;
    // Remembers whether the world was in order before the step. A fault is then charged once, to
    // the step that brought it about, and not again to those that follow in the same world.
    const bool sound = !session_.hasWorld() || session_.world().fault().empty();
    if (!dispatch(step, why)) {
      ++result.failures;
      report(step, why);
    } else if (sound && session_.hasWorld() && !session_.world().fault().empty()) {
      // The step ran, but the world it left cannot go on: what follows would test nothing.
      ++result.failures;
      report(step, "the game cannot go on: " + session_.world().fault());
    }
  }
  return result;
}

// A step from a file carries its form already. The step's name is then cut off by counting its
// words: `expect log count` has three, so the arguments start at word 3.
bool Runner::dispatch(const ScenarioStep& step, std::string& why) {
  int form = step.form;
  if (form < 0) {  // a step made in code rather than read
    // The context gets the marks made so far and no registry. A wrong type name thus passes the
    // match and is refused by the handler instead, with the handler's reason.
    ReadContext context;
    for (const auto& [name, m] : marks_) context.marks.insert(name);
    if (!matchStep(step.words, context, form, why)) return false;
  }
  const Form& f = kForms[static_cast<std::size_t>(form)];
  const std::size_t lead = splitWords(f.words).size();
  const Words args(step.words.begin() + static_cast<std::ptrdiff_t>(lead), step.words.end());
  return (this->*f.run)(args, why);
}

// On a given object the first component of the type is taken, active or not. Without one, the
// type's own live instance comes first, and after that the component must be the single one on an
// object active in the hierarchy. Two or more are refused rather than picked from, since the
// choice would depend on their order.
Component* Runner::componentOf(const ComponentType& type, GameObject* on, std::string& why) {
  if (on) {
    for (auto& c : on->components())
      if (type.isInstance(c.get())) return c.get();
    why = fmt::format("'{}' has no {}", on->path(), type.name);
    return nullptr;
  }
  if (type.instance)
    if (Component* c = type.instance()) return c;
  std::vector<Component*> live;
  world()->forEachComponent([&](Component& c) {
    // Only the object's activity is asked for. A disabled component on an active object still
    // counts, and `expect disabled TYPE` depends on that.
    if (c.gameObject().activeInHierarchy() && type.isInstance(&c)) live.push_back(&c);
  });
  if (live.size() == 1) return live.front();
  why = live.empty() ? fmt::format("no live {}", type.name)
                     : fmt::format("{} live {} components; name one with PATH:{}", live.size(), type.name, type.name);
  return nullptr;
}

// The part before the first dot is tried as a type name first, and a scene path is searched for
// only when it is none. For "gameManager.Dialogs[1]" the field is read as text, and that text is
// the path of the object it holds. A world must exist, which callers make sure of through
// needWorld.
GameObject* Runner::objectAt(const std::string& path, std::string& why) {
  const std::size_t dot = path.find('.');
  if (dot != std::string::npos) {
    if (const ComponentType* type = registry().find(path.substr(0, dot))) {
      Component* c = componentOf(*type, nullptr, why);
      if (!c) return nullptr;
      std::string error;
      auto value = platform::readField(registry(), *c, path.substr(dot + 1), &error);
      if (!value) {
        why = error;
        return nullptr;
      }
      if (value->text == "null") {
        why = fmt::format("{} is empty", path);
        return nullptr;
      }
      std::string objectPath = value->text;
      // A field that holds a component reads as PATH:TYPE; the object is wanted here, so the type
      // is cut off.
      if (auto colon = objectPath.find(':'); colon != std::string::npos) objectPath.resize(colon);
      if (GameObject* o = world()->find(objectPath)) return o;
      why = fmt::format("{} holds '{}', which is not in the scene", path, value->text);
      return nullptr;
    }
  }
  if (GameObject* o = world()->find(path)) return o;
  why = fmt::format("no object at '{}'", path);
  return nullptr;
}

// Splits at the last colon and then at the first dot, so `member` gets everything behind the type:
// "Horse:Shop.tint.a" gives the object "Horse", the type "Shop" and the member "tint.a". The
// member is not checked here; the caller reads, writes or calls it and reports what goes wrong.
Component* Runner::componentAndMember(const std::string& word, std::string& member, std::string& why) {
  std::string target = word;
  GameObject* on = nullptr;
  if (auto colon = target.rfind(':'); colon != std::string::npos) {
    on = objectAt(target.substr(0, colon), why);
    if (!on) return nullptr;
    target = target.substr(colon + 1);
  }
  const std::size_t dot = target.find('.');
  const ComponentType* type = dot == std::string::npos ? nullptr : registry().find(target.substr(0, dot));
  if (!type) {
    why = fmt::format("unknown type '{}'", target.substr(0, dot));
    return nullptr;
  }
  member = target.substr(dot + 1);
  return componentOf(*type, on, why);
}

Component* Runner::componentNamed(const std::string& word, std::string& why) {
  std::string target = word;
  GameObject* on = nullptr;
  if (auto colon = target.rfind(':'); colon != std::string::npos) {
    on = objectAt(target.substr(0, colon), why);
    if (!on) return nullptr;
    target = target.substr(colon + 1);
  }
  const ComponentType* type = registry().find(target);
  if (!type) {
    why = fmt::format("unknown type '{}'", target);
    return nullptr;
  }
  return componentOf(*type, on, why);
}

// Unlike service(), this changes the settings alone and applies nothing to a world that is already
// running.
bool Runner::fresh(const Words&, std::string&) {
  session_.resetStore();
  session_.settings().services = platform::ServiceConfig{};
  return true;
}

bool Runner::prefsSet(const Words& a, std::string&) {
  // The cast cannot wrap, because the N in the step's pattern has been held to the range of a
  // 32-bit integer. No world is needed: the store belongs to the session, so values can be set
  // before `start`.
  session_.prefs().setInt(a[0], static_cast<std::int32_t>(*integer(a[1])));
  return true;
}

bool Runner::prefsSetFloat(const Words& a, std::string&) {
  session_.prefs().setFloat(a[0], static_cast<float>(*number(a[1])));
  return true;
}

bool Runner::ads(const Words& a, std::string& why) {
  // The pattern has made sure of a "=" in each word, and the first one splits it, so a value may
  // hold more. Settings before a refused one stay applied.
  for (const std::string& setting : a) {
    const auto eq = setting.find('=');
    if (!service(setting.substr(0, eq), setting.substr(eq + 1), why)) return false;
  }
  return true;
}

bool Runner::start(const Words& a, std::string& why) {
  // Noted before the scene starts, so lines logged while it starts count as logged since then.
  logStart_ = platform::log::lines().size();
  ++worldSerial_;
  if (!session_.start(a[0])) {
    why = fmt::format("scene '{}' could not be started", a[0]);
    return false;
  }
  player_ = std::make_unique<ScriptedPlayer>(session_);
  return true;
}

bool Runner::load(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  // A scene change inside the same world: neither logStart_ nor worldSerial_ moves, so marks stay
  // good and "since the scene started" still means since the last `start`.
  if (world()->loadSceneNow(a[0])) return true;
  why = fmt::format("scene '{}' could not be loaded", a[0]);
  return false;
}

bool Runner::wait(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  world()->run(*number(a[0]));
  return true;
}

bool Runner::frames(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  const long long n = *integer(a[0]);
  if (n < 0) {
    why = "expected 0 or more frames";
    return false;
  }
  // The cast to int holds because reading refuses counts outside the 32-bit range and above the
  // session's frame limit.
  world()->runFrames(static_cast<int>(n));
  return true;
}

bool Runner::timescale(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  world()->setTimeScale(static_cast<float>(*number(a[0])));
  return true;
}

bool Runner::app(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  const bool pause = a[0] == "pause";
  // The entry is recorded before the event is sent, so what the game records in answer comes after
  // it. An `expect order` from the pause to its effects relies on this.
  session_.timeline().record(platform::timeline_kind::app, pause ? "pause" : "resume");
  world()->sendApplicationPause(pause);
  return true;
}

bool Runner::mark(const Words& a, std::string&) {
  Mark m;
  m.log = platform::log::lines().size();
  // Without a world there is no timeline to point into, and 0 stands for its beginning. Making a
  // mark again under the same name replaces the old one.
  m.timeline = world() ? session_.timeline().endIndex() : 0;
  m.world = worldSerial_;
  marks_[a[0]] = m;
  return true;
}

bool Runner::click(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  GameObject* o = objectAt(a[0], why);
  if (!o) return false;
  // Asks for a Selectable rather than a Button, so whatever builds on that type can be clicked.
  // The UI system decides whether the click goes through, and its own description of the obstacle
  // becomes the failure's reason.
  auto* target = o->getComponent<platform::Selectable>();
  if (!target) {
    why = fmt::format("'{}' has nothing to click", o->path());
    return false;
  }
  auto result = world()->system<platform::UiSystem>().click(*target);
  if (!result.clicked()) {
    why = fmt::format("'{}' cannot be clicked: {}", o->path(), result.describe());
    return false;
  }
  return true;
}

bool Runner::argument(const platform::OpDesc& op, platform::ArgKind kind, const std::string& value, platform::Arg& out,
                      std::string& why) {
  switch (kind) {
    case platform::ArgKind::None: return true;
    case platform::ArgKind::Bool:
      if (value != "true" && value != "false" && value != "1" && value != "0") {
        why = fmt::format("{} takes true or false, got '{}'", op.name, value);
        return false;
      }
      out = platform::Arg::ofBool(value == "true" || value == "1");
      return true;
    case platform::ArgKind::Int: {
      // The member names belong to the operation's first argument, hence the comparison of the
      // kind with op.arg.
      if (const std::vector<std::string>* names = op.enumNames; names && kind == op.arg) {
        // A member name, or a member's number, as in scene content.
        const auto at = std::find(names->begin(), names->end(), value);
        // With three members A, B and C, both "B" and "1" give 1, while "3" and "-1" are refused.
        // The name is tried first, so a number is looked at only when no member is spelled that
        // way.
        const auto v = at != names->end() ? std::optional<long long>(at - names->begin()) : integer(value);
        if (!v || *v < 0 || *v >= static_cast<long long>(names->size())) {
          why = fmt::format("{} takes a member of {}, got '{}'", op.name, op.enumType, value);
          return false;
        }
        out = platform::Arg::ofInt(static_cast<int>(*v));
        return true;
      }
      const auto v = integer(value);
      if (!v) {
        why = fmt::format("{} takes a whole number, got '{}'", op.name, value);
        return false;
      }
      out = platform::Arg::ofInt(static_cast<int>(*v));
      return true;
    }
    case platform::ArgKind::Float: {
      const auto v = number(value);
      if (!v) {
        why = fmt::format("{} takes a number, got '{}'", op.name, value);
        return false;
      }
      out = platform::Arg::ofFloat(static_cast<float>(*v));
      return true;
    }
    case platform::ArgKind::String: out = platform::Arg::ofString(value); return true;
    case platform::ArgKind::Object: {
      // The word null passes an empty reference. Others go through objectAt, so a field that holds
      // an object can be an argument as well as a scene path.
      if (value == "null") {
        out = platform::Arg::ofObject(nullptr);
        return true;
      }
      GameObject* o = objectAt(value, why);
      if (!o) return false;
      out = platform::Arg::ofObject(o);
      return true;
    }
    case platform::ArgKind::Vector3:
    case platform::ArgKind::Rotation: {
      float f[3] = {0.0f, 0.0f, 0.0f};
      std::size_t from = 0;
      for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t comma = value.find(',', from);
        std::optional<double> v;
        // A comma must follow the first two numbers and must not follow the third. "1,2" fails at
        // the second number, which has no comma behind it, and "1,2,3,4" at the third, which has
        // one. For "1,2,3" the reads start at 0, 2 and 4.
        if ((comma == std::string::npos) == (i == 2))
          v = number(value.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (!v) {
          why = fmt::format("{} takes three numbers X,Y,Z, got '{}'", op.name, value);
          return false;
        }
        f[i] = static_cast<float>(*v);
        from = comma + 1;
      }
      out = kind == platform::ArgKind::Vector3 ? platform::Arg::ofVector3(platform::Vec3(f[0], f[1], f[2]))
                                               : platform::Arg::ofRotation(platform::math::euler(f[0], f[1], f[2]));
      return true;
    }
    case platform::ArgKind::Several:
      // call() takes such an operation apart and passes the kind of each argument singly, so this
      // case is met only if that list itself names Several.
      why = fmt::format("{} takes one word per argument", op.name);
      return false;
  }
  return false;
}

bool Runner::call(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  std::string name;
  Component* c = componentAndMember(a[0], name, why);
  if (!c) return false;
  // The operation is looked up on the type of the component that was found, which need not be the
  // type written in the step.
  const ComponentType* type = registry().typeOfComponent(*c);
  const platform::OpDesc* op = type ? type->op(name) : nullptr;
  if (!op) {
    why = fmt::format("{} has no operation '{}'", type ? type->name : "?", name);
    return false;
  }
  // Counted again here, since a file read without a registry, or a step inside `expect fail`,
  // reaches this point without the count having been checked against the operation.
  const std::size_t wanted = argumentCount(*op);
  if (a.size() - 1 != wanted) {
    why = fmt::format("{}.{} takes {} argument(s), got {}", type->name, op->name, wanted, a.size() - 1);
    return false;
  }
  if (op->arg == platform::ArgKind::Several) {
    std::vector<platform::Arg> several(op->several.size());
    for (std::size_t i = 0; i < several.size(); ++i)
      if (!argument(*op, op->several[i], a[1 + i], several[i], why)) return false;
    op->call(*c, platform::Arg::ofSeveral(std::move(several)));
    return true;
  }
  platform::Arg first, second;
  if (wanted >= 1 && !argument(*op, op->arg, a[1], first, why)) return false;
  if (wanted == 2) {
    // The copy loses its member names because argument() compares kinds: with two Int arguments,
    // the second would otherwise be held to the first one's enumeration.
    platform::OpDesc plain = *op;  // the second argument is never an enumeration
    plain.enumNames = nullptr;
    if (!argument(plain, op->arg2, a[2], second, why)) return false;
  }
  // An operation with a two-argument call gets both values, the second left in its default state
  // when the operation takes fewer.
  if (op->call2)
    op->call2(*c, first, second);
  else
    op->call(*c, first);
  return true;
}

bool Runner::key(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  auto& driver = world()->system<platform::InputSystem>().driver();
  // The pattern admits press, hold and release only, so the last branch can stand for release
  // without a test.
  if (a[0] == "press")
    driver.press(a[1]);
  else if (a[0] == "hold")
    driver.hold(a[1]);
  else
    driver.release(a[1]);
  return true;
}

bool Runner::rideTo(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  GameObject* target = objectAt(a[0], why);
  if (!target) return false;
  if (!player_->rideTo(*target, 120.0)) {
    why = fmt::format("the rider did not reach '{}' within 120 s", target->path());
    return false;
  }
  return true;
}

bool Runner::playLevel(const Words&, std::string& why) {
  if (!needWorld(why)) return false;
  // Winning and losing both count as done; a step after this one has to ask which it was.
  if (player_->playLevel(300.0)) return true;
  why = "the level was neither won nor lost within 300 s";
  return false;
}

bool Runner::walkTo(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  // A name missing from the scene list is refused at once, instead of after 120 seconds of walking
  // through menus that cannot lead there.
  if (session_.sceneIndex(a[0]) < 0) {
    why = fmt::format("'{}' is not a scene of the scene list", a[0]);
    return false;
  }
  MenuPlan plan;
  // The stored mode is taken over when it is 1, 2 or 3. With another value, or none stored, the
  // plan keeps its own default.
  if (const int stored = session_.prefs().getInt("SceneNumber"); stored >= 1 && stored <= 3) plan.mode = stored;
  MenuWalker walker(session_, plan);
  // The limit is in real time, not game time, so it still runs out when a screen has set the time
  // scale to 0.
  const double end = world()->time().realtime + 120.0;
  // The walk ends on arrival, at the time limit, when the walker reports a problem or when the
  // game quits. In each round the walker acts first and the world then steps, so the step carries
  // out what was just pressed.
  while (world()->activeSceneName() != a[0] && world()->time().realtime < end && walker.problem().empty() &&
         !session_.quitRequested()) {
    walker.update();
    world()->step();
  }
  if (world()->activeSceneName() == a[0]) return true;
  why =
      walker.problem().empty() ? fmt::format("still at {} after 120 s", world()->activeSceneName()) : walker.problem();
  return false;
}

bool Runner::place(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  GameObject* mover = world()->findWithTag(a[0]);
  if (!mover) {
    why = fmt::format("no active object tagged '{}'", a[0]);
    return false;
  }
  GameObject* target = objectAt(a[1], why);
  if (!target) return false;
  // Takes over the target's world position and world rotation; scale and parent stay as they are.
  // The two objects may therefore sit under different parents and still end up in the same place.
  mover->transform().setPosition(target->transform().position());
  mover->transform().setRotation(target->transform().rotation());
  return true;
}

bool Runner::set(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  std::string field;
  Component* c = componentAndMember(a[0], field, why);
  if (!c) return false;
  std::string error;
  if (platform::writeField(registry(), *c, field, a[1], &error)) return true;
  why = error;
  return false;
}

bool Runner::setActive(const Words& a, bool active, std::string& why) {
  if (!needWorld(why)) return false;
  GameObject* o = objectAt(a[0], why);
  if (!o) return false;
  o->setActive(active);
  return true;
}

bool Runner::activity(const Words& a, bool active, bool inHierarchy, std::string& why) {
  if (!needWorld(why)) return false;
  GameObject* o = objectAt(a[0], why);
  if (!o) return false;
  // An object whose own flag is set under an inactive parent is inactive in the hierarchy: `expect
  // active` fails for it and `expect active-self` holds. The second message gives both states to
  // make that visible.
  const bool is = inHierarchy ? o->activeInHierarchy() : o->activeSelf();
  if (is == active) return true;
  if (inHierarchy)
    why = fmt::format("'{}' is {}", o->path(), is ? "active" : "inactive");
  else
    why = fmt::format("'{}' has its own active flag {} (it is {} in the hierarchy)", o->path(), is ? "set" : "clear",
                      o->activeInHierarchy() ? "active" : "inactive");
  return false;
}

bool Runner::enabled(const Words& a, bool wanted, std::string& why) {
  if (!needWorld(why)) return false;
  Component* c = componentNamed(a[0], why);
  if (!c) return false;
  if (c->enabled() == wanted) return true;
  // Cuts a path off the name for the message. Without a colon rfind gives npos, and npos + 1 wraps
  // round to 0, which leaves the whole word.
  why = fmt::format("{} on '{}' is {}", a[0].substr(a[0].rfind(':') + 1), c->gameObject().path(),
                    c->enabled() ? "enabled" : "disabled");
  return false;
}

bool Runner::playing(const Words& a, bool wanted, std::string& why) {
  if (!needWorld(why)) return false;
  GameObject* o = objectAt(a[0], why);
  if (!o) return false;
  auto* source = o->getComponent<platform::AudioSource>();
  if (!source) {
    why = fmt::format("'{}' has no AudioSource", o->path());
    return false;
  }
  if (source->isPlaying() == wanted) return true;
  why = fmt::format("the AudioSource on '{}' is {}", o->path(), source->isPlaying() ? "playing" : "not playing");
  return false;
}

bool Runner::expectGone(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  // Searches the scene directly and not through objectAt, because a missing object is the success
  // here. PATH is a scene path only in this step; fields are not read. An object already asked to
  // be destroyed counts as gone even while it can still be found.
  GameObject* o = world()->find(a[0]);
  if (!o || o->destroyRequested()) return true;
  why = fmt::format("'{}' is still there ({})", o->path(), o->activeInHierarchy() ? "active" : "inactive");
  return false;
}

bool Runner::expectText(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  GameObject* o = objectAt(a[0], why);
  if (!o) return false;
  auto* t = o->getComponent<platform::Text>();
  if (!t) {
    why = fmt::format("'{}' has no text", o->path());
    return false;
  }
  if (a[1] == "==") {
    if (t->text == a[2]) return true;
  } else {
    std::string pattern = a[2];
    if (pattern.size() >= 2 && pattern.front() == '/' && pattern.back() == '/')
      pattern = pattern.substr(1, pattern.size() - 2);
    // There are three outcomes: no value for a pattern that does not compile, false for no match
    // and true for one found anywhere in the text. To hold the whole text to the pattern, it needs
    // ^ and $.
    const auto found = searchText(t->text, pattern);
    if (!found) {
      why = "not a valid regular expression";
      return false;
    }
    if (*found) return true;
  }
  why = fmt::format("the text is \"{}\"", t->text);
  return false;
}

bool Runner::expectPrefs(const Words& a, std::string& why) {
  const double expected = *number(a[2]);
  // The spelling of the expected number picks the kind of read: "2" reads a whole number and "2.0"
  // a float. A value stored as a float should be compared with a number that has a point.
  const bool isFloat = a[2].find('.') != std::string::npos;
  const double actual = isFloat ? static_cast<double>(session_.prefs().getFloat(a[0]))
                                : static_cast<double>(session_.prefs().getInt(a[0]));
  if (compare(actual, a[1], expected)) return true;
  why = fmt::format("\"{}\" reads {}", a[0], actual);
  return false;
}

bool Runner::expectScene(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  // The active scene's name is compared as written. An alias or an index, which `start` accepts,
  // is not looked up here.
  if (world()->activeSceneName() == a[0]) return true;
  why = fmt::format("the scene is {}", world()->activeSceneName());
  return false;
}

bool Runner::expectTimescale(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  if (compare(static_cast<double>(world()->timeScale()), a[0], *number(a[1]))) return true;
  why = fmt::format("the time scale is {}", world()->timeScale());
  return false;
}

// `at` is where the word "since" would stand. In `"LINE" OP N since MARK` that is 3, so five words
// are needed and the name is word 4. No value has two meanings, no clause or an unknown mark, and
// only the second fills `why`; callers must test `why` and pass it in empty.
std::optional<Runner::Mark> Runner::since(const Words& a, std::size_t at, std::string& why) {
  if (a.size() < at + 2) return std::nullopt;
  const auto found = marks_.find(a[at + 1]);
  if (found == marks_.end()) {
    why = fmt::format("no mark '{}' was made", a[at + 1]);
    return std::nullopt;
  }
  return found->second;
}

std::vector<platform::TimelineEntry> Runner::timelineSince(const std::optional<Mark>& mark) {
  // A mark made before the last `start` counts from that start: the world is new.
  const std::size_t from = mark && mark->world == worldSerial_ ? mark->timeline : 0;
  return session_.timeline().since(from);
}

bool Runner::logSeen(const Words& a, bool negated, std::string& why) {
  const auto& lines = platform::log::lines();
  bool found = false;
  // The minimum keeps the loop in range should the log have become shorter than it was at the
  // start. Lines must be equal to the text in full, whereas timeline entries only have to contain
  // theirs.
  for (std::size_t i = std::min(logStart_, lines.size()); i < lines.size(); ++i)
    if (lines[i].text == a[0]) found = true;
  // The step holds when exactly one of the two is true: the line was found and wanted, or it was
  // not found and not wanted.
  if (found != negated) return true;
  why = negated ? "the line was logged" : "no such line was logged";
  return false;
}

bool Runner::expectLogCount(const Words& a, std::string& why) {
  const std::optional<Mark> mark = since(a, 3, why);
  if (!why.empty()) return false;
  const auto& lines = platform::log::lines();
  std::size_t n = 0;
  // A mark's log position is used even if a `start` came after it, because positions in the log
  // are not tied to a world as those in the timeline are. Without a mark the count runs from the
  // last `start`.
  for (std::size_t i = std::min(mark ? mark->log : logStart_, lines.size()); i < lines.size(); ++i)
    if (lines[i].text == a[0]) ++n;
  if (compare(static_cast<double>(n), a[1], static_cast<double>(*integer(a[2])))) return true;
  why = fmt::format("the line was logged {} time(s){}", n, mark ? " since " + a[4] : "");
  return false;
}

bool Runner::timelineSeen(const Words& a, bool negated, std::string& why) {
  if (!needWorld(why)) return false;
  bool found = false;
  // Looks through the whole timeline of the current world. The kind must be equal, while the text
  // may stand anywhere in the entry.
  for (const auto& e : session_.timeline().since(0))
    if (e.kind == a[0] && e.text.find(a[1]) != std::string::npos) found = true;
  if (found != negated) return true;
  why = negated ? "such an entry was recorded" : "no such entry was recorded";
  return false;
}

bool Runner::expectTimelineCount(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  // The clause stands one word later than in the log count, because an entry is named by two
  // words, its kind and its text.
  const std::optional<Mark> mark = since(a, 4, why);
  if (!why.empty()) return false;
  std::size_t n = 0;
  for (const auto& e : timelineSince(mark))
    if (e.kind == a[0] && e.text.find(a[1]) != std::string::npos) ++n;
  if (compare(static_cast<double>(n), a[2], static_cast<double>(*integer(a[3])))) return true;
  why = fmt::format("{} such entr{}{}", n, n == 1 ? "y" : "ies", mark ? " since " + a[5] : "");
  return false;
}

bool Runner::expectOrder(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  const std::optional<Mark> mark = since(a, 5, why);
  if (!why.empty()) return false;
  std::optional<std::size_t> first, second;
  const auto entries = timelineSince(mark);
  // Finds the first match of either side, and later ones do not matter: with the first kind at 1
  // and 5 and the second at 3, the order holds. One entry may match both sides; the two positions
  // are then equal and the step fails.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (!first && e.kind == a[0] && e.text.find(a[1]) != std::string::npos) first = i;
    if (!second && e.kind == a[3] && e.text.find(a[4]) != std::string::npos) second = i;
  }
  if (first && second && *first < *second) return true;
  if (!first)
    why = fmt::format("no {} entry holding \"{}\" was recorded", a[0], a[1]);
  else if (!second)
    why = fmt::format("no {} entry holding \"{}\" was recorded", a[3], a[4]);
  else
    why = fmt::format("{} \"{}\" came first (at {:.2f} s, the other at {:.2f} s)", a[3], a[4],
                      entries[*second].gameTime, entries[*first].gameTime);
  return false;
}

bool Runner::expectFail(const Words& a, std::string& why) {
  ScenarioStep inner;
  inner.words = a;
  std::string innerWhy;
  // The inner step runs for real, and what it changed before being refused stays. Each refusal
  // counts, whatever its reason, so a mistyped path passes just as a blocked button does. Its
  // reason is dropped.
  if (!dispatch(inner, innerWhy)) return true;
  why = "the step was expected to be refused, but it succeeded";
  return false;
}

bool Runner::expectValue(const Words& a, std::string& why) {
  if (!needWorld(why)) return false;
  // How an object looks (its material colour, emission, texture offset, alpha, light):
  // ScenarioLook reads those; transforms and fields are read below.
  if (!transformTarget(a[0]) || a.size() > 4) {
    // expectLook takes the step with its leading word, so that is put back. No value means the
    // target is not a look, and the reading below goes on. Separate numbers are what sends a
    // transform here: `Lamp.position ~= 1 2 3` has five words, while `Lamp.position.x ~= 1 0.1`
    // has four and stays below with 0.1 as its tolerance.
    Words full{"expect"};
    full.insert(full.end(), a.begin(), a.end());
    if (auto look = expectLook(*world(), registry(), full, why)) return *look;
  }
  const std::string& target = a[0];
  const std::string& op = a[1];
  const double tolerance = a.size() > 3 ? std::fabs(*number(a[3])) : kDefaultTolerance;
  if (a.size() > 3 && op != "~=") {
    why = "a tolerance goes with ~= only";
    return false;
  }
  std::vector<double> actual;
  std::string shown;
  bool angles = false;
  std::optional<platform::FieldValue> value;
  const auto t = transformTarget(target);
  GameObject* o = nullptr;
  if (t) {
    // "Horse.position.x" reads a transform, unless the first word is a type and the rest
    // one of its fields.
    std::string objectWhy;
    // The reason is kept aside, since a missing object is no failure yet: the target may turn out
    // to be a type with such a field. When an object of that name exists, its transform wins.
    o = objectAt(t->object, objectWhy);
    const std::size_t dot = target.find('.');
    const ComponentType* type = registry().find(target.substr(0, dot));
    // Ends the field's name at the next dot or bracket. In "Shop.scale.x" the dots are at 4 and
    // 10, so the name is the 10 - 4 - 1 = 5 characters of "scale".
    const std::size_t end = target.find_first_of(".[", dot + 1);
    if (!o && !(type && type->field(target.substr(dot + 1, end - dot - 1)))) {
      why = objectWhy;
      return false;
    }
  }
  if (o) {
    const platform::Transform& tr = o->transform();
    platform::Vec3 v{0.0f};
    if (t->property == "position")
      v = tr.position();
    else if (t->property == "localPosition")
      v = tr.localPosition();
    else if (t->property == "rotation" || t->property == "eulerAngles")
      v = tr.eulerAngles();
    else if (t->property == "localRotation")
      v = tr.localEulerAngles();
    else if (t->property == "scale")
      v = tr.lossyScale();
    else
      v = tr.localScale();
    // "otation" without its first letter is found in both "rotation" and "localRotation". Angles
    // need their own comparison further down.
    angles = t->property.find("otation") != std::string::npos || t->property == "eulerAngles";
    if (t->axis >= 0)
      actual = {static_cast<double>(v[t->axis])};
    else
      actual = {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)};
  } else {
    std::string field;
    Component* c = componentAndMember(target, field, why);
    if (!c) return false;
    std::string error;
    value = platform::readField(registry(), *c, field, &error);
    if (!value) {
      // A vector's or colour's component: "offset.x", "tint.a".
      const std::size_t dot = field.rfind('.');
      const int axis = dot == std::string::npos ? -1 : componentAxis(field.substr(dot + 1));
      std::optional<platform::FieldValue> whole;
      // The field could not be read with its last part, so the part is taken off and the rest read
      // whole: for "tint.a" that is "tint", whose fourth number is the result. If this fails as
      // well, the error of the first read is reported, as it names what was written.
      if (axis >= 0) whole = platform::readField(registry(), *c, field.substr(0, dot));
      const auto parts = whole ? numbers(whole->text) : std::nullopt;
      if (!parts || static_cast<std::size_t>(axis) >= parts->size()) {
        why = error;
        return false;
      }
      actual = {(*parts)[static_cast<std::size_t>(axis)]};
    } else if (value->number && value->kind != platform::FieldKind::List) {
      actual = {*value->number};
    } else if (value->kind == platform::FieldKind::Vector2 || value->kind == platform::FieldKind::Vector3 ||
               value->kind == platform::FieldKind::Colour) {
      // A text that does not parse leaves the list empty, and the comparison then falls back to
      // the text itself.
      actual = numbers(value->text).value_or(std::vector<double>{});
    } else if (value->number) {
      actual = {*value->number};  // a list's length
    }
  }
  // Values are floats in the game: shown as floats, "0.05" rather than "0.0500000007".
  shown = actual.size() == 1 ? fmt::format("{}", static_cast<float>(actual[0])) : "";
  if (actual.size() > 1) {
    shown = "(";
    for (std::size_t i = 0; i < actual.size(); ++i)
      shown += fmt::format("{}{}", i ? ", " : "", static_cast<float>(actual[i]));
    shown += ")";
  }
  // No value when the expected word is not numeric, such as a name or null. That sends == and !=
  // to the comparison of texts below.
  const auto expected = numbers(a[2]);
  bool ok = false;
  if (!actual.empty() && expected && expected->size() == actual.size()) {
    if (actual.size() > 1 && op != "==" && op != "!=" && op != "~=") {
      why = "vectors compare with ==, != or ~=";
      return false;
    }
    bool all = true;
    for (std::size_t i = 0; i < actual.size(); ++i) {
      const double want = (*expected)[i];
      double x = actual[i];
      // The difference is brought into 0 to 180 degrees and put back on top of the expected value,
      // so compare() can be used as for other numbers. With 359.99 against 0, d is 359.99, the
      // smaller way is 0.01, and x becomes 0.01. With -10 against 350, d is 0 and the two are
      // equal.
      if (angles) {  // the short way round: 359.99 is near 0
        const double d = std::fmod(std::fabs(x - want), 360.0);
        x = want + std::min(d, 360.0 - d);
      }
      // For != the parts are tested with == and the result is turned round afterwards: (1, 2, 3)
      // != (1, 2, 4) holds because one part differs. Testing != part by part would demand that all
      // of them differ.
      all = all && compare(x, op == "!=" ? "==" : op, want, tolerance);
    }
    ok = op == "!=" ? !all : all;
  } else if (value && (op == "==" || op == "!=")) {
    // Fields without a numeric reading are compared by their text, letter for letter. Both sides
    // of the middle == are truth values, so for != the step holds when the texts differ.
    ok = (value->text == a[2]) == (op == "==");
    shown = value->text;
  } else if (!actual.empty() && expected) {
    why = fmt::format("{} has {} component(s), the expected value {}", target, actual.size(), expected->size());
    return false;
  } else {
    why = "expected a number to compare with";
    return false;
  }
  if (ok) return true;
  why = fmt::format("{} is {}", target, shown.empty() && value ? value->text : shown);
  return false;
}

}  // namespace

// Resets the store and the services as `fresh` does, so a file does not depend on what an earlier
// one stored. The runner lives for this one file, and its marks and log position go with it.
ScenarioResult runScenario(Session& session, const ScenarioFile& file, std::ostream& out) {
  session.resetStore();
  session.settings().services = platform::ServiceConfig{};
  Runner runner(session, file, out);
  return runner.run();
}

}  // namespace app
