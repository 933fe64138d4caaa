/*
 * Checks a visual property of one scene object, such as its position, colour or alpha, against the
 * numbers in an expectation. expectLook splits the target word into path, property, slot and part,
 * finds the object, and has read() turn the property into a Reading of plain doubles. holds() then
 * compares part by part, and shown() formats the actual values for the failure message. No state
 * is kept between calls.
 */
#include "horse-game/ScenarioLook.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/Renderers.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string_view>

namespace app {

namespace {

using platform::GameObject;

constexpr double kDefaultTolerance = 0.01;

// partNames[i] is the letter for parts[i], so the two must keep the same order; it is empty for a
// single value, which has no parts to pick. It views string literals, so copying a Reading is
// fine.
struct Reading {
  std::vector<double> parts;
  std::string_view partNames;  // "xyz", "rgba", "xy", ""
  bool angles = false;
};

// Accepts a word only if strtod consumes all of it and the result is finite: "1.5x", "nan" and an
// overflowing "1e400" all give nullopt.
std::optional<double> number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Brace lists of floats into doubles: spelt out, as clang warns on the promotion.
double wide(float f) { return static_cast<double>(f); }

Reading vec(const platform::Vec3& v, bool angles = false) {
  return Reading{{wide(v.x), wide(v.y), wide(v.z)}, "xyz", angles};
}
Reading colour(const platform::Color& c) { return Reading{{wide(c.r), wide(c.g), wide(c.b), wide(c.a)}, "rgba", false}; }

// Null stands both for no renderer and for no material in the slot; callers treat the two alike.
platform::Material* materialOf(GameObject& o, int slot) {
  auto* r = o.getComponent<platform::Renderer>();
  return r ? r->materialAt(slot) : nullptr;
}

// What the object shows for the property; nullopt (with why) when it has nothing to read.
std::optional<Reading> read(GameObject& o, std::string_view property, int slot, std::string& why) {
  const platform::Transform& t = o.transform();
  if (property == "position") return vec(t.position());
  if (property == "localPosition") return vec(t.localPosition());
  if (property == "rotation") return vec(platform::math::eulerAngles(t.rotation()), true);
  if (property == "localRotation") return vec(platform::math::eulerAngles(t.localRotation()), true);
  if (property == "scale") return vec(t.localScale());
  if (property == "intensity") {
    if (auto* l = o.getComponent<platform::Light>()) return Reading{{wide(l->intensity)}, "", false};
    why = fmt::format("'{}' has no light", o.path());
    return std::nullopt;
  }
  if (property == "emission" || property == "textureOffset") {
    platform::Material* m = materialOf(o, slot);
    if (!m) {
      why = fmt::format("'{}' has no material in slot {}", o.path(), slot);
      return std::nullopt;
    }
    if (property == "textureOffset") return Reading{{wide(m->mainTextureOffset.x), wide(m->mainTextureOffset.y)}, "xy", false};
    // A material without this colour reads as opaque black, so the expectation is still compared
    // instead of failing as unreadable.
    return colour(platform::materials::getColor(*m, "_EmissionColor").value_or(platform::Color{0, 0, 0, 1}));
  }
  // Shared by "color" and "alpha". The first source found wins: material, then text, image, light.
  // The slot matters only for the material, so on a text without a renderer "color[1]" reads the
  // same as "color".
  std::optional<platform::Color> c;
  if (platform::Material* m = materialOf(o, slot))
    c = m->color;
  else if (auto* text = o.getComponent<platform::Text>())
    c = text->color;
  else if (auto* image = o.getComponent<platform::Image>())
    c = image->color;
  else if (auto* light = o.getComponent<platform::Light>())
    c = light->color;
  if (property == "alpha") {
    // A canvas group's alpha takes precedence over the alpha of the colour found above.
    if (auto* g = o.getComponent<platform::CanvasGroup>()) return Reading{{wide(g->alpha)}, "", false};
    if (c) return Reading{{wide(c->a)}, "", false};
  }
  if (property == "color" && c) return colour(*c);
  why = fmt::format("'{}' has no colour to read", o.path());
  return std::nullopt;
}

// Keep in step with read(): a name missing here is never recognised in a target, and one listed
// only here ends in read()'s "no colour" message.
bool knownProperty(std::string_view p) {
  static constexpr std::array<std::string_view, 10> names = {"position", "localPosition", "rotation", "localRotation",
                                                             "scale",    "color",         "emission", "textureOffset",
                                                             "alpha",    "intensity"};
  for (std::string_view n : names)
    if (n == p) return true;
  return false;
}

bool holds(double actual, const std::string& op, double expected, double tolerance, bool angle) {
  const double diff = angle ? static_cast<double>(platform::math::deltaAngle(static_cast<float>(expected),
                                                                             static_cast<float>(actual)))
                            : actual - expected;
  if (op == "~=") return std::fabs(diff) <= tolerance;
  if (op == "==") return std::fabs(diff) <= 1e-6 * std::max(1.0, std::fabs(expected));
  if (op == "!=") return std::fabs(diff) > 1e-6 * std::max(1.0, std::fabs(expected));
  if (op == "<") return diff < 0;
  if (op == "<=") return diff <= 0;
  if (op == ">") return diff > 0;
  if (op == ">=") return diff >= 0;
  return false;
}

std::string shown(const std::vector<double>& parts) {
  if (parts.size() == 1) return fmt::format("{:.4g}", parts[0]);
  std::string s = "(";
  for (std::size_t i = 0; i < parts.size(); ++i) s += fmt::format("{}{:.4g}", i ? ", " : "", parts[i]);
  return s + ")";
}

}  // namespace

// nullopt means the words are not a look expectation, and leaves why untouched; false means they
// are one that failed or could not be evaluated, with the reason in why. w[1] is the target, w[2]
// the operator, and the numbers start at w[3].
std::optional<bool> expectLook(platform::World& world, const platform::Registry& registry,
                               const std::vector<std::string>& w, std::string& why) {
  if (w.size() < 4) return std::nullopt;
  const std::string& target = w[1];
  // PATH.PROPERTY or PATH.PROPERTY.PART, with PROPERTY possibly "color[1]".
  std::string path, property, part;
  int slot = 0;
  // Tries dots from the right until a known property follows one. "Canvas/Bar.color[1].a" first
  // gives "a", which is unknown, then "color[1].a": path "Canvas/Bar", property "color", slot 1,
  // part "a". A leading dot is never tried, so the path cannot be empty.
  for (std::size_t dot = target.rfind('.'); dot != std::string::npos && dot > 0;
       dot = target.rfind('.', dot - 1)) {
    std::string tail = target.substr(dot + 1);
    std::string sub;
    if (const auto inner = tail.find('.'); inner != std::string::npos) {
      sub = tail.substr(inner + 1);
      tail.resize(inner);
    }
    int n = 0;
    if (const auto open = tail.find('['); open != std::string::npos && tail.back() == ']') {
      const auto v = number(tail.substr(open + 1, tail.size() - open - 2));
      // Gives up on the whole target, not just this dot, when the brackets hold anything but a
      // whole number from 0 up.
      if (!v || *v < 0 || *v != std::floor(*v)) return std::nullopt;
      n = static_cast<int>(*v);
      tail.resize(open);
    }
    if (!knownProperty(tail) || sub.find('.') != std::string::npos) continue;
    path = target.substr(0, dot);
    property = tail;
    part = sub;
    slot = n;
    break;
  }
  // A path that the registry knows is left to the caller even when the property name matches.
  if (property.empty() || registry.find(path)) return std::nullopt;

  const std::string& op = w[2];
  if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=" && op != "~=") {
    why = "expected an operator (== != < <= > >= ~=)";
    return false;
  }
  GameObject* o = world.find(path);
  if (!o) {
    why = fmt::format("no object at '{}'", path);
    return false;
  }
  std::optional<Reading> r = read(*o, property, slot, why);
  if (!r) return false;
  if (!part.empty()) {
    const auto at = r->partNames.find(part);
    // The length test stops "xy" from matching as a substring of "xyz".
    if (part.size() != 1 || at == std::string_view::npos) {
      why = fmt::format("{} has no part '{}'{}", property, part,
                        r->partNames.empty() ? "" : fmt::format(" (parts: {})", r->partNames));
      return false;
    }
    // Only parts shrinks; the angles flag stays, so "rotation.y" is still compared as an angle.
    r->parts = {r->parts[at]};
  }
  std::vector<double> values;
  for (std::size_t i = 3; i < w.size(); ++i) {
    const auto v = number(w[i]);
    if (!v) {
      why = fmt::format("'{}' is not a number", w[i]);
      return false;
    }
    values.push_back(*v);
  }
  const std::size_t n = r->parts.size();
  double tolerance = kDefaultTolerance;
  // One number more than the parts is the tolerance: "position ~= 1 2 3 0.5" allows 0.5 on each
  // axis. A colour has four parts, so the fourth number there is alpha and a tolerance would be
  // the fifth.
  if (values.size() == n + 1 && op == "~=") {
    tolerance = values.back();
    values.pop_back();
  }
  // Parts are joined with "and" below, so != on several would demand that every part differ; hence
  // only ~= and == are taken for more than one.
  if (values.size() != n || (n > 1 && op != "~=" && op != "==")) {
    why = n > 1 ? fmt::format("{} takes ~= or == and {} numbers (and a tolerance after ~=)", property, n)
                : fmt::format("expected one number{}", op == "~=" ? " and a tolerance" : "");
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < n; ++i) ok = ok && holds(r->parts[i], op, values[i], tolerance, r->angles);
  if (ok) return true;
  why = fmt::format("{} is {}", target, shown(r->parts));
  return false;
}

}  // namespace app
