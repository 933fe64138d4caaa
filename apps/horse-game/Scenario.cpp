#include "horse-game/Scenario.h"

#include "horse-game/MenuWalker.h"
#include "horse-game/ScenarioLook.h"
#include "horse-game/ScriptedPlayer.h"
#include "horse-game/Session.h"
#include "horse-game/TextMatch.h"

#include "platform/content/FieldAccess.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>

namespace app {

using platform::Component;
using platform::ComponentType;
using platform::GameObject;

bool parseScenario(const std::string& name, const std::string& text, ScenarioFile& out, std::string& error) {
  out.name = name;
  out.steps.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    ScenarioStep step;
    step.line = number;
    std::string word;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted) {
        if (c == '"') {
          quoted = false;
        } else if (c == '\\' && i + 1 < line.size()) {
          word.push_back(line[++i]);
        } else {
          word.push_back(c);
        }
        continue;
      }
      if (c == '#') break;
      if (c == '"') {
        quoted = true;
        any = true;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') {
        if (any) step.words.push_back(word);
        word.clear();
        any = false;
        continue;
      }
      word.push_back(c);
      any = true;
    }
    if (quoted) {
      error = fmt::format("{}:{}: unterminated quote", name, number);
      return false;
    }
    if (any) step.words.push_back(word);
    if (step.words.empty()) continue;
    step.text = line;
    while (!step.text.empty() && (step.text.back() == '\r' || step.text.back() == ' ')) step.text.pop_back();
    out.steps.push_back(std::move(step));
  }
  return true;
}

namespace {

std::optional<double> number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::string t(s);
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool compare(double a, std::string_view op, double b) {
  if (op == "==") return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
  if (op == "!=") return !compare(a, "==", b);
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  if (op == ">=") return a >= b;
  if (op == "~=") return std::fabs(a - b) <= 0.01;
  return false;
}

bool knownOp(std::string_view op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" || op == "~=";
}

class Runner {
 public:
  Runner(Session& session, const ScenarioFile& file, std::ostream& out)
      : session_(session), file_(file), out_(out) {}

  ScenarioResult run() {
    ScenarioResult result;
    for (const ScenarioStep& step : file_.steps) {
      // Expectations still read the state the game ended in.
      if (session_.quitRequested() && step.words[0] != "expect") {
        ++result.failures;
        out_ << file_.name << ":" << step.line << ": not run: the game has quit\n";
        break;
      }
      ++result.steps;
      std::string why;
      if (!execute(step, why)) {
        ++result.failures;
        report(step, why);
        if (fatal_) break;
      }
      fatal_ = false;
    }
    return result;
  }

 private:
  platform::World* world() { return session_.hasWorld() ? &session_.world() : nullptr; }
  const platform::Registry& registry() { return session_.registry(); }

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

  Component* componentOf(const ComponentType& type, GameObject* on, std::string& why) {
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
      if (c.gameObject().activeInHierarchy() && type.isInstance(&c)) live.push_back(&c);
    });
    if (live.size() == 1) return live.front();
    why = live.empty() ? fmt::format("no live {}", type.name)
                       : fmt::format("{} live {} components; name one with PATH:{}", live.size(), type.name,
                                     type.name);
    return nullptr;
  }

  // "gameManager.Dialogs[1]" or a scene path.
  GameObject* objectAt(const std::string& path, std::string& why) {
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

  bool execute(const ScenarioStep& step, std::string& why) {
    const auto& w = step.words;
    const std::string& verb = w[0];
    auto args = [&](std::size_t n) {
      if (w.size() == n) return true;
      why = fmt::format("`{}` takes {} word(s)", verb, n - 1);
      fatal_ = true;
      return false;
    };
    if (verb == "fresh") {
      if (!args(1)) return false;
      session_.resetStore();
      return true;
    }
    if (verb == "keep") return args(1);
    if (verb == "prefs") {
      if (!args(4)) return false;
      if (w[1] == "set") {
        auto v = number(w[3]);
        if (!v) return bad(why, "an integer value");
        session_.prefs().setInt(w[2], static_cast<std::int32_t>(*v));
        return true;
      }
      if (w[1] == "setf") {
        auto v = number(w[3]);
        if (!v) return bad(why, "a number");
        session_.prefs().setFloat(w[2], static_cast<float>(*v));
        return true;
      }
      return bad(why, "`prefs set` or `prefs setf`");
    }
    if (verb == "network" || verb == "ping") {
      if (!args(2)) return false;
      return service(verb, w[1], why);
    }
    if (verb == "ads") {
      for (std::size_t i = 1; i < w.size(); ++i) {
        const auto eq = w[i].find('=');
        if (eq == std::string::npos) return bad(why, "KEY=VALUE words");
        if (!service(w[i].substr(0, eq), w[i].substr(eq + 1), why)) return false;
      }
      return true;
    }
    if (verb == "start") {
      if (!args(2)) return false;
      logStart_ = platform::log::lines().size();
      if (!session_.start(w[1])) {
        why = fmt::format("scene '{}' could not be started", w[1]);
        fatal_ = true;
        return false;
      }
      timelineStart_ = 0;
      player_ = std::make_unique<ScriptedPlayer>(session_);
      return true;
    }
    if (verb == "load") {
      if (!args(2) || !needWorld(why)) return false;
      if (!world()->loadSceneNow(w[1])) {
        why = fmt::format("scene '{}' could not be loaded", w[1]);
        fatal_ = true;
        return false;
      }
      return true;
    }
    if (verb == "wait" || verb == "frames") {
      if (!args(2) || !needWorld(why)) return false;
      auto v = number(w[1]);
      if (!v || *v < 0) return bad(why, "a non-negative number");
      if (verb == "wait")
        world()->run(*v);
      else
        world()->runFrames(static_cast<int>(*v));
      return true;
    }
    if (verb == "click") {
      if (!args(2) || !needWorld(why)) return false;
      GameObject* o = objectAt(w[1], why);
      if (!o) return false;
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
    if (verb == "call") return call(step, why);
    if (verb == "key") {
      if (!args(3) || !needWorld(why)) return false;
      auto& driver = world()->system<platform::InputSystem>().driver();
      if (!platform::InputSystem::isKnownKey(w[2])) return bad(why, "a known key name");
      if (w[1] == "press")
        driver.press(w[2]);
      else if (w[1] == "hold")
        driver.hold(w[2]);
      else if (w[1] == "release")
        driver.release(w[2]);
      else
        return bad(why, "press, hold or release");
      return true;
    }
    if (verb == "ride-to") {
      if (!args(2) || !needWorld(why)) return false;
      GameObject* target = objectAt(w[1], why);
      if (!target) return false;
      if (!player_->rideTo(*target, 120.0)) {
        why = fmt::format("the rider did not reach '{}' within 120 s", target->path());
        return false;
      }
      return true;
    }
    if (verb == "walk-to") {
      if (!args(2) || !needWorld(why)) return false;
      if (session_.sceneIndex(w[1]) < 0) return bad(why, "a scene of the scene list");
      MenuPlan plan;
      if (const int stored = session_.prefs().getInt("SceneNumber"); stored >= 1 && stored <= 3) plan.mode = stored;
      MenuWalker walker(session_, plan);
      const double end = world()->time().realtime + 120.0;
      while (world()->activeSceneName() != w[1] && world()->time().realtime < end && walker.problem().empty() &&
             !session_.quitRequested()) {
        walker.update();
        world()->step();
      }
      if (world()->activeSceneName() == w[1]) return true;
      why = walker.problem().empty() ? fmt::format("still at {} after 120 s", world()->activeSceneName())
                                     : walker.problem();
      return false;
    }
    if (verb == "place") {
      if (!args(3) || !needWorld(why)) return false;
      GameObject* mover = world()->findWithTag(w[1]);
      if (!mover) {
        why = fmt::format("no active object tagged '{}'", w[1]);
        return false;
      }
      GameObject* target = objectAt(w[2], why);
      if (!target) return false;
      mover->transform().setPosition(target->transform().position());
      mover->transform().setRotation(target->transform().rotation());
      return true;
    }
    if (verb == "expect") return expect(step, why);
    why = fmt::format("unknown step `{}`", verb);
    fatal_ = true;
    return false;
  }

  bool bad(std::string& why, const char* wanted) {
    why = fmt::format("expected {}", wanted);
    fatal_ = true;
    return false;
  }

  bool service(const std::string& key, const std::string& value, std::string& why) {
    std::string error;
    if (!session_.settings().services.apply(key, value, error)) {
      why = error;
      fatal_ = true;
      return false;
    }
    if (world()) session_.settings().services.applyTo(*world());
    return true;
  }

  bool call(const ScenarioStep& step, std::string& why) {
    const auto& w = step.words;
    if (w.size() < 2 || !needWorld(why)) {
      if (why.empty()) why = "`call TYPE.OPERATION [ARG...]`";
      return false;
    }
    std::string target = w[1];
    GameObject* on = nullptr;
    if (auto colon = target.rfind(':'); colon != std::string::npos) {
      on = objectAt(target.substr(0, colon), why);
      if (!on) return false;
      target = target.substr(colon + 1);
    }
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos) return bad(why, "TYPE.OPERATION");
    const ComponentType* type = registry().find(target.substr(0, dot));
    if (!type) {
      why = fmt::format("unknown type '{}'", target.substr(0, dot));
      return false;
    }
    const platform::OpDesc* op = type->op(target.substr(dot + 1));
    if (!op) {
      why = fmt::format("{} has no operation '{}'", type->name, target.substr(dot + 1));
      return false;
    }
    Component* c = componentOf(*type, on, why);
    if (!c) return false;
    platform::Arg arg;
    if (op->arg == platform::ArgKind::Several) {
      if (w.size() != 2 + op->several.size()) {
        why = fmt::format("{}.{} takes {} arguments, one word each", type->name, op->name, op->several.size());
        return false;
      }
      std::vector<platform::Arg> several(op->several.size());
      for (std::size_t i = 0; i < several.size(); ++i)
        if (!argument(*type, *op, op->several[i], w[2 + i], several[i], why)) return false;
      arg = platform::Arg::ofSeveral(std::move(several));
    } else {
      if ((w.size() == 3) != (op->arg != platform::ArgKind::None)) {
        why = op->arg == platform::ArgKind::None ? fmt::format("{}.{} takes no argument", type->name, op->name)
                                                 : fmt::format("{}.{} takes an argument", type->name, op->name);
        return false;
      }
      if (!argument(*type, *op, op->arg, w.size() == 3 ? w[2] : "", arg, why)) return false;
    }
    op->call(*c, arg);
    return true;
  }

  // One argument word: "1,2,3" for a vector or a rotation (degrees).
  bool argument(const ComponentType& type, const platform::OpDesc& op, platform::ArgKind kind,
                const std::string& value, platform::Arg& arg, std::string& why) {
    switch (kind) {
      case platform::ArgKind::None: break;
      case platform::ArgKind::Bool: arg = platform::Arg::ofBool(value == "true" || value == "1"); break;
      case platform::ArgKind::Int: {
        if (const auto* names = op.enumNames; names && op.arg == platform::ArgKind::Int) {
          // A member name, or a member's number, as in scene content.
          const auto at = std::find(names->begin(), names->end(), value);
          auto v = at != names->end() ? std::optional<double>(static_cast<double>(at - names->begin())) : number(value);
          if (!v || *v < 0 || *v >= static_cast<double>(names->size()) || *v != std::floor(*v)) {
            why = fmt::format("{}.{} takes a member of {}, got '{}'", type.name, op.name, op.enumType, value);
            return false;
          }
          arg = platform::Arg::ofInt(static_cast<int>(*v));
          break;
        }
        auto v = number(value);
        if (!v) return bad(why, "an integer argument");
        arg = platform::Arg::ofInt(static_cast<int>(*v));
        break;
      }
      case platform::ArgKind::Float: {
        auto v = number(value);
        if (!v) return bad(why, "a number argument");
        arg = platform::Arg::ofFloat(static_cast<float>(*v));
        break;
      }
      case platform::ArgKind::String: arg = platform::Arg::ofString(value); break;
      case platform::ArgKind::Object: {
        GameObject* o = objectAt(value, why);
        if (!o) return false;
        arg = platform::Arg::ofObject(o);
        break;
      }
      case platform::ArgKind::Vector3:
      case platform::ArgKind::Rotation: {
        float f[3] = {0.0f, 0.0f, 0.0f};
        std::size_t from = 0;
        for (std::size_t i = 0; i < 3; ++i) {
          const std::size_t comma = value.find(',', from);
          if ((comma == std::string::npos) != (i == 2)) return bad(why, "three numbers X,Y,Z");
          auto v = number(std::string_view(value).substr(from, comma == std::string::npos ? value.npos : comma - from));
          if (!v) return bad(why, "three numbers X,Y,Z");
          f[i] = static_cast<float>(*v);
          from = comma + 1;
        }
        arg = kind == platform::ArgKind::Vector3 ? platform::Arg::ofVector3(platform::Vec3(f[0], f[1], f[2]))
                                                 : platform::Arg::ofRotation(platform::math::euler(f[0], f[1], f[2]));
        break;
      }
      case platform::ArgKind::Several: return bad(why, "one argument word per argument");
    }
    return true;
  }

  bool expect(const ScenarioStep& step, std::string& why) {
    const auto& w = step.words;
    if (w.size() < 2) return bad(why, "something to expect");
    const std::string& what = w[1];
    const bool negated = what == "no";
    if (negated) {
      if (w.size() < 3) return bad(why, "`expect no log` or `expect no timeline`");
      if (w[2] == "log") return expectLog(w, 3, true, why);
      if (w[2] == "timeline") return expectTimeline(w, 3, true, why);
      return bad(why, "`expect no log` or `expect no timeline`");
    }
    if (what == "log") return expectLog(w, 2, false, why);
    if (what == "timeline") return expectTimeline(w, 2, false, why);
    if (!needWorld(why)) return false;
    if (what == "active" || what == "inactive") {
      if (w.size() != 3) return bad(why, "a path");
      GameObject* o = objectAt(w[2], why);
      if (!o) return false;
      const bool active = o->activeInHierarchy();
      if (active == (what == "active")) return true;
      why = fmt::format("'{}' is {}", o->path(), active ? "active" : "inactive");
      return false;
    }
    if (what == "text") {
      if (w.size() != 5) return bad(why, "`expect text PATH == \"TEXT\"` or `~ /REGEX/`");
      GameObject* o = objectAt(w[2], why);
      if (!o) return false;
      auto* t = o->getComponent<platform::Text>();
      if (!t) {
        why = fmt::format("'{}' has no text", o->path());
        return false;
      }
      if (w[3] == "==") {
        if (t->text == w[4]) return true;
      } else if (w[3] == "~") {
        std::string pattern = w[4];
        if (pattern.size() >= 2 && pattern.front() == '/' && pattern.back() == '/')
          pattern = pattern.substr(1, pattern.size() - 2);
        const auto found = searchText(t->text, pattern);
        if (!found) return bad(why, "a valid regular expression");
        if (*found) return true;
      } else {
        return bad(why, "== or ~");
      }
      why = fmt::format("the text is \"{}\"", t->text);
      return false;
    }
    if (what == "prefs") {
      if (w.size() != 5 || !knownOp(w[3])) return bad(why, "`expect prefs KEY OP VALUE`");
      auto v = number(w[4]);
      if (!v) return bad(why, "a number");
      const bool isFloat = w[4].find('.') != std::string::npos;
      const double actual = isFloat ? static_cast<double>(session_.prefs().getFloat(w[2]))
                                    : static_cast<double>(session_.prefs().getInt(w[2]));
      if (compare(actual, w[3], *v)) return true;
      why = fmt::format("\"{}\" reads {}", w[2], actual);
      return false;
    }
    if (what == "scene") {
      if (w.size() != 3) return bad(why, "a scene name");
      if (world()->activeSceneName() == w[2]) return true;
      why = fmt::format("the scene is {}", world()->activeSceneName());
      return false;
    }
    if (what == "timescale") {
      if (w.size() != 4 || !knownOp(w[2])) return bad(why, "`expect timescale OP VALUE`");
      auto v = number(w[3]);
      if (!v) return bad(why, "a number");
      if (compare(static_cast<double>(world()->timeScale()), w[2], *v)) return true;
      why = fmt::format("the time scale is {}", world()->timeScale());
      return false;
    }
    if (auto look = expectLook(*world(), registry(), w, why)) return *look;
    return expectField(w, why);
  }

  bool expectField(const std::vector<std::string>& w, std::string& why) {
    if (w.size() != 4 || !knownOp(w[2])) return bad(why, "`expect TYPE.FIELD OP VALUE`");
    std::string target = w[1];
    GameObject* on = nullptr;
    if (auto colon = target.rfind(':'); colon != std::string::npos && target.find('.', colon) != std::string::npos) {
      on = objectAt(target.substr(0, colon), why);
      if (!on) return false;
      target = target.substr(colon + 1);
    }
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos) return bad(why, "TYPE.FIELD");
    const ComponentType* type = registry().find(target.substr(0, dot));
    if (!type) {
      why = fmt::format("unknown type '{}'", target.substr(0, dot));
      return false;
    }
    Component* c = componentOf(*type, on, why);
    if (!c) return false;
    std::string error;
    auto value = platform::readField(registry(), *c, target.substr(dot + 1), &error);
    if (!value) {
      why = error;
      return false;
    }
    const auto expected = number(w[3]);
    bool ok;
    if (expected && value->number)
      ok = compare(*value->number, w[2], *expected);
    else if (w[2] == "==")
      ok = value->text == w[3];
    else if (w[2] == "!=")
      ok = value->text != w[3];
    else
      return bad(why, "a number to compare with");
    if (ok) return true;
    why = fmt::format("{} is {}", w[1], value->text);
    return false;
  }

  bool expectLog(const std::vector<std::string>& w, std::size_t at, bool negated, std::string& why) {
    if (w.size() != at + 1) return bad(why, "one quoted line");
    const auto& lines = platform::log::lines();
    bool found = false;
    for (std::size_t i = std::min(logStart_, lines.size()); i < lines.size(); ++i)
      if (lines[i].text == w[at]) found = true;
    if (found != negated) return true;
    why = negated ? "the line was logged" : "no such line was logged";
    return false;
  }

  bool expectTimeline(const std::vector<std::string>& w, std::size_t at, bool negated, std::string& why) {
    if (w.size() != at + 2) return bad(why, "KIND \"TEXT\"");
    if (!needWorld(why)) return false;
    bool found = false;
    for (const auto& e : session_.timeline().since(timelineStart_))
      if (e.kind == w[at] && e.text.find(w[at + 1]) != std::string::npos) found = true;
    if (found != negated) return true;
    why = negated ? "such an entry was recorded" : "no such entry was recorded";
    return false;
  }

  Session& session_;
  const ScenarioFile& file_;
  std::ostream& out_;
  std::unique_ptr<ScriptedPlayer> player_;
  std::size_t logStart_ = 0;
  std::size_t timelineStart_ = 0;
  bool fatal_ = false;
};

}  // namespace

ScenarioResult runScenario(Session& session, const ScenarioFile& file, std::ostream& out) {
  session.resetStore();
  Runner runner(session, file, out);
  return runner.run();
}

}  // namespace app
