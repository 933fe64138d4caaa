/*
 * Resolves a path string to a typed address inside a component, then prints or parses the value
 * found there. Reading and writing both begin with locate, which walks the registry's descriptors
 * and yields a Located; print and writeValue then switch on the descriptor's kind. The address
 * points into the live component, so it must be used before anything resizes a list on the path.
 * Failure travels back as false or an empty optional, with the reason stored through the error
 * pointer when there is one.
 */
#include "platform/content/FieldAccess.h"

#include "platform/core/World.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Longer lists from a scenario line are far more likely a typo than a wish.
constexpr std::size_t kMaxListLength = 100000;

// When length is set, type and address still describe the list itself, so the callers use listSize
// or listResize on it instead of treating it as a value.
struct Located {
  const TypeDesc* type = nullptr;
  void* address = nullptr;
  bool length = false;  // the pseudo-field Count/Length of the list at `address`
  std::string name;     // the path so far, for messages
};

// Returns false in every case, so a caller can report and leave in one return statement; a null
// error just drops the message.
bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Anything but the three delimiters belongs to a name, spaces included, so a path is matched
// without trimming.
bool isNameChar(char c) { return c != '.' && c != '[' && c != ']'; }

// Walks the path from left to right while at holds the type and address reached so far. For
// "AllLevelsData[0].LevelsTime" it finds the list field, steps to element 0, then to the field of
// that record. It changes nothing in the component, so a bad path fails without side effects.
std::optional<Located> locate(const Registry& registry, Component& c, std::string_view path, std::string* error) {
  const ComponentType* ct = registry.typeOfComponent(c);
  if (!ct) {
    fail(error, "the component's type is not registered");
    return std::nullopt;
  }
  std::size_t i = 0;
  // Leaves i on the delimiter that ended the name, or at the end of the path, which is where the
  // loop below picks up.
  auto readName = [&]() {
    const std::size_t start = i;
    while (i < path.size() && isNameChar(path[i])) ++i;
    return path.substr(start, i - start);
  };
  const std::string_view first = readName();
  // An empty path, or one that starts with a delimiter, gives an empty name and is refused without
  // a lookup.
  const FieldDesc* f = first.empty() ? nullptr : ct->field(first);
  if (!f) {
    fail(error, fmt::format("{} has no field '{}'", ct->name, first));
    return std::nullopt;
  }
  // Field descriptors work on the pointer that self returns, so the Component pointer must not be
  // passed to them directly.
  Located at{f->type, f->locate(ct->self(&c)), false, std::string(first)};
  while (i < path.size()) {
    // A length is a plain number with no parts, so "Dialogs.Count[0]" ends here.
    if (at.length) {
      fail(error, fmt::format("nothing follows '{}'", at.name));
      return std::nullopt;
    }
    if (path[i] == '[') {
      const std::size_t close = path.find(']', i);
      if (close == std::string_view::npos) {
        fail(error, fmt::format("'[' without ']' after '{}'", at.name));
        return std::nullopt;
      }
      // With '[' at i and "[12]" in the path, close is i + 3, so the digits are the 3 - 1 = 2
      // characters from i + 1.
      const std::string_view digits = path.substr(i + 1, close - i - 1);
      std::size_t index = 0;
      auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // The index is unsigned, so from_chars refuses a minus sign; comparing r.ptr with the end
      // refuses trailing text such as "1x".
      if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
        fail(error, fmt::format("'{}' is not an index", digits));
        return std::nullopt;
      }
      if (at.type->kind != FieldKind::List) {
        fail(error, fmt::format("'{}' is not a list (it holds {})", at.name, at.type->name));
        return std::nullopt;
      }
      const std::size_t size = at.type->listSize(at.address);
      // The bounds are settled here, before listAt is given the index; an empty list refuses every
      // index.
      if (index >= size) {
        fail(error, fmt::format("'{}' has {} entries; index {} is out of range", at.name, size, index));
        return std::nullopt;
      }
      // The address has to move before the type: listAt belongs to the list's descriptor, which
      // the next statement replaces with the element's.
      at.address = at.type->listAt(at.address, index);
      at.type = at.type->element;
      at.name += fmt::format("[{}]", index);
      i = close + 1;
    } else if (path[i] == '.') {
      ++i;
      const std::string_view name = readName();
      // Count and Length are special on lists only; a record may have a real field of that name,
      // found by the lookup below.
      if (at.type->kind == FieldKind::List && (name == "Count" || name == "Length")) {
        at.length = true;
        at.name += ".";
        at.name += name;
        continue;
      }
      const FieldDesc* sub = at.type->kind == FieldKind::Record ? at.type->field(name) : nullptr;
      if (!sub) {
        fail(error, fmt::format("'{}' ({}) has no field '{}'", at.name, at.type->name, name));
        return std::nullopt;
      }
      at.address = sub->locate(at.address);
      at.type = sub->type;
      at.name += ".";
      at.name += name;
    } else {
      // Reached by text directly after an index, as in "Dialogs[1]x", or by a stray bracket, as in
      // "speed]".
      fail(error, fmt::format("unexpected '{}' in '{}'", path[i], path));
      return std::nullopt;
    }
  }
  return at;
}

std::string number(float f) { return fmt::format("{}", f); }

std::string print(const Registry& registry, const TypeDesc& t, void* p);

std::string objectText(const GameObject* o) { return o ? o->path() : std::string("null"); }

// Records and lists call print again for their parts, so nested content is written out in full.
// The pointer must address a value of exactly the type t describes, since the casts check nothing.
std::string print(const Registry& registry, const TypeDesc& t, void* p) {
  switch (t.kind) {
    case FieldKind::Bool: return *static_cast<bool*>(p) ? "true" : "false";
    case FieldKind::Int: return std::to_string(*static_cast<int*>(p));
    case FieldKind::Float: return number(*static_cast<float*>(p));
    case FieldKind::String: return *static_cast<std::string*>(p);
    case FieldKind::Enum: {
      const int v = t.enumGet(p);
      const auto& names = *t.enumNames;
      // A stored value with no matching name, negative ones included, prints as its number instead
      // of indexing outside the names.
      return v >= 0 && static_cast<std::size_t>(v) < names.size() ? names[static_cast<std::size_t>(v)]
                                                                   : std::to_string(v);
    }
    case FieldKind::Vector2: {
      const Vec2& v = *static_cast<Vec2*>(p);
      return fmt::format("({}, {})", v.x, v.y);
    }
    case FieldKind::Vector3: {
      const Vec3& v = *static_cast<Vec3*>(p);
      return fmt::format("({}, {}, {})", v.x, v.y, v.z);
    }
    case FieldKind::Colour: {
      const Color& c = *static_cast<Color*>(p);
      return fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a);
    }
    case FieldKind::ObjectRef: return objectText(t.refObject(p));
    case FieldKind::ComponentRef: {
      const Component* c = t.refComponent(p);
      if (!c) return "null";
      const ComponentType* ct = registry.typeOfComponent(*c);
      // The type name comes from the referenced component, not from the field's declaration; "?"
      // stands in when that type is not registered.
      return c->gameObject().path() + ":" + (ct ? ct->name : std::string("?"));
    }
    case FieldKind::AssetRef: {
      const Asset* a = t.assetGet(p);
      return a ? a->name : std::string("null");
    }
    case FieldKind::Record: {
      std::string s = "{";
      for (const FieldDesc& f : t.fields) {
        // A size of 1 means only the opening bracket has been written, so the first part gets no
        // comma.
        if (s.size() > 1) s += ", ";
        s += f.name + ": " + print(registry, *f.type, f.locate(p));
      }
      return s + "}";
    }
    case FieldKind::List: {
      std::string s = "[";
      const std::size_t n = t.listSize(p);
      for (std::size_t i = 0; i < n; ++i) {
        if (i) s += ", ";
        s += print(registry, *t.element, t.listAt(p, i));
      }
      return s + "]";
    }
    case FieldKind::Binding: {
      std::string s = "[";
      for (const EventTarget& e : static_cast<Event*>(p)->targets) {
        if (s.size() > 1) s += ", ";
        s += fmt::format("{} {}.{}", objectText(e.object.get()), e.type ? e.type->name : "?",
                         e.op ? e.op->name : "?");
      }
      return s + "]";
    }
  }
  return {};
}

// Strips spaces and tabs only; a line break stays and makes number parsing fail.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Succeeds only if the whole trimmed text is a number: "3x" fails although from_chars reads the 3.
// By then out may already have been written, so callers parse into locals and not into the field.
template <class N>
bool parseNumber(std::string_view s, N& out) {
  s = trim(s);
  // std::from_chars does not accept a leading plus sign, so it is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  // from_chars also reads "inf" and "nan" as floating-point values; these are turned away here.
  if constexpr (std::is_floating_point_v<N>) return std::isfinite(out);
  return true;
}

// Needs exactly n comma-separated numbers, with or without one matching pair of brackets. A wrong
// count leaves out untouched, but a bad number may leave the earlier entries written.
bool parseFloats(std::string_view s, float* out, std::size_t n) {
  s = trim(s);
  if (s.size() >= 2 && ((s.front() == '(' && s.back() == ')') || (s.front() == '[' && s.back() == ']')))
    s = s.substr(1, s.size() - 2);
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t comma = s.find(',');
    // Without a further comma, comma is npos and substr takes the whole rest. Empty text therefore
    // gives one empty part, which parseNumber refuses.
    parts.push_back(s.substr(0, comma));
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  if (parts.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!parseNumber(parts[i], out[i])) return false;
  return true;
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parseColour(std::string_view s, Color& out) {
  s = trim(s);
  if (!s.empty() && s.front() == '#') {
    if (s.size() != 7 && s.size() != 9) return false;
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters run i from 0 to 2 and nine run it to 3, so six digits leave alpha at its
    // preset 1.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      const int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
      if (hi < 0 || lo < 0) return false;
      // Two digits make one byte scaled to 0..1: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about
      // 0.502.
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
  }
  float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // With three numbers the first try stops at the count check and leaves c alone, so the second
  // fills red, green and blue and alpha stays 1. Values are taken as written, without limiting
  // them to 0..1.
  if (parseFloats(s, c, 4) || parseFloats(s, c, 3)) {
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
  }
  return false;
}

// Each case decides whether the text is valid before it stores anything; keep that order in new
// cases, because a failed write must leave the field as it was.
bool writeValue(const Registry& registry, World& world, const Located& at, std::string_view text,
                std::string* error) {
  const TypeDesc& t = *at.type;
  const std::string_view v = trim(text);
  if (at.length) {
    std::size_t n = 0;
    // Parsing into an unsigned type refuses "-1" instead of wrapping it to a huge length.
    if (!parseNumber(v, n) || n > kMaxListLength)
      return fail(error, fmt::format("'{}' needs a length from 0 to {}", at.name, kMaxListLength));
    t.listResize(at.address, n);
    return true;
  }
  switch (t.kind) {
    case FieldKind::Bool:
      if (v == "true" || v == "1")
        *static_cast<bool*>(at.address) = true;
      else if (v == "false" || v == "0")
        *static_cast<bool*>(at.address) = false;
      else
        return fail(error, fmt::format("'{}' needs true or false, got '{}'", at.name, text));
      return true;
    case FieldKind::Int: {
      int n = 0;
      if (!parseNumber(v, n)) return fail(error, fmt::format("'{}' needs an integer, got '{}'", at.name, text));
      *static_cast<int*>(at.address) = n;
      return true;
    }
    case FieldKind::Float: {
      float f = 0.0f;
      if (!parseNumber(v, f)) return fail(error, fmt::format("'{}' needs a number, got '{}'", at.name, text));
      *static_cast<float*>(at.address) = f;
      return true;
    }
    // Takes the untrimmed text, so surrounding spaces are kept and "null" is stored as a plain
    // word.
    case FieldKind::String: *static_cast<std::string*>(at.address) = std::string(text); return true;
    case FieldKind::Enum: {
      const auto& names = *t.enumNames;
      // Names are tried before numbers, so for the GameStatus example both "Pause" and "2" store
      // 2. A number must have a name at its position, otherwise the error lists the valid members.
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == v) {
          t.enumSet(at.address, static_cast<int>(i));
          return true;
        }
      }
      int n = -1;
      if (parseNumber(v, n) && n >= 0 && static_cast<std::size_t>(n) < names.size()) {
        t.enumSet(at.address, n);
        return true;
      }
      std::string members;
      for (auto& m : names) members += (members.empty() ? "" : ", ") + m;
      return fail(error, fmt::format("'{}' is not a member of {} ({})", text, t.name, members));
    }
    case FieldKind::Vector2:
    case FieldKind::Vector3: {
      float f[3] = {0.0f, 0.0f, 0.0f};
      const std::size_t n = t.kind == FieldKind::Vector2 ? 2 : 3;
      if (!parseFloats(v, f, n))
        return fail(error, fmt::format("'{}' needs {} numbers, got '{}'", at.name, n, text));
      if (n == 2)
        *static_cast<Vec2*>(at.address) = Vec2(f[0], f[1]);
      else
        *static_cast<Vec3*>(at.address) = Vec3(f[0], f[1], f[2]);
      return true;
    }
    case FieldKind::Colour: {
      Color c;
      if (!parseColour(v, c)) return fail(error, fmt::format("'{}' needs a colour, got '{}'", at.name, text));
      *static_cast<Color*>(at.address) = c;
      return true;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      // Empty text clears a reference just as "null" does; an asset field below accepts only the
      // word.
      if (v.empty() || v == "null") {
        t.refAssign(at.address, nullptr);
        return true;
      }
      std::string_view path = v;
      const ComponentType* named = nullptr;
      // The last colon splits off the type: "Canvas/OK:Text" gives the path "Canvas/OK" and the
      // type "Text".
      if (const std::size_t colon = v.rfind(':'); colon != std::string_view::npos) {
        named = registry.find(v.substr(colon + 1));
        if (!named) return fail(error, fmt::format("unknown component type '{}'", v.substr(colon + 1)));
        path = v.substr(0, colon);
      }
      GameObject* o = world.find(path);
      if (!o) return fail(error, fmt::format("no object at path '{}'", path));
      if (t.kind == FieldKind::ObjectRef) {
        t.refAssign(at.address, o);
        return true;
      }
      for (const auto& c : o->components()) {
        // Without a named type, the first component the field accepts is taken. With one, the
        // component must be an instance of that type and also be accepted by the field.
        if ((!named || named->isInstance(c.get())) && t.refAccepts(c.get())) {
          t.refSet(at.address, c.get());
          return true;
        }
      }
      return fail(error, fmt::format("'{}' has no component that fits '{}'", v, at.name));
    }
    case FieldKind::AssetRef:
      if (v == "null") {
        t.assetAssign(at.address, nullptr);
        return true;
      }
      return fail(error, fmt::format("'{}' holds an asset; only null can be set from text", at.name));
    case FieldKind::Record:
    case FieldKind::List:
    case FieldKind::Binding:
      return fail(error, fmt::format("'{}' is a {}; set its parts instead", at.name, t.name));
  }
  return false;
}

}  // namespace

std::optional<FieldValue> readField(const Registry& registry, const Component& component, std::string_view path,
                                    std::string* error) {
  // Reading goes through the same descriptors as writing, which take mutable owners.
  auto at = locate(registry, const_cast<Component&>(component), path, error);
  if (!at) return std::nullopt;
  const TypeDesc& t = *at->type;
  FieldValue out;
  out.kind = t.kind;
  // Has to come before print: the type is still the list's, so printing would give the entries and
  // not their number.
  if (at->length) {
    const std::size_t n = t.listSize(at->address);
    out.kind = FieldKind::Int;
    out.text = std::to_string(n);
    out.number = static_cast<double>(n);
    return out;
  }
  out.text = print(registry, t, at->address);
  switch (t.kind) {
    case FieldKind::Bool: out.number = *static_cast<bool*>(at->address) ? 1.0 : 0.0; break;
    case FieldKind::Int: out.number = *static_cast<int*>(at->address); break;
    case FieldKind::Float: out.number = static_cast<double>(*static_cast<float*>(at->address)); break;
    case FieldKind::Enum: out.number = t.enumGet(at->address); break;
    case FieldKind::List: out.number = static_cast<double>(t.listSize(at->address)); break;
    case FieldKind::Binding: out.number = static_cast<double>(static_cast<Event*>(at->address)->targets.size()); break;
    // The remaining kinds have no single numeric value, so number stays empty and callers must
    // check it before use.
    default: break;
  }
  return out;
}

bool writeField(const Registry& registry, Component& component, std::string_view path, std::string_view value,
                std::string* error) {
  auto at = locate(registry, component, path, error);
  if (!at) return false;
  return writeValue(registry, component.world(), *at, value, error);
}

}  // namespace platform
