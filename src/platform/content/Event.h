#pragma once
// A bound event: what a button click, a toggle or slider change, an animation event
// or a controller event calls. Targets come from scene content (object, component
// type, operation, argument); code may add listeners too.

#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

class GameObject;
struct ComponentType;
struct OpDesc;

enum class ArgKind : std::uint8_t { None, Bool, Int, Float, String, Object };

struct Arg {
  ArgKind kind = ArgKind::None;
  bool b = false;
  int i = 0;
  float f = 0.0f;
  std::string s;
  Ref<GameObject> object;

  static Arg none() { return {}; }
  static Arg ofBool(bool v) { Arg a; a.kind = ArgKind::Bool; a.b = v; return a; }
  static Arg ofInt(int v) { Arg a; a.kind = ArgKind::Int; a.i = v; return a; }
  static Arg ofFloat(float v) { Arg a; a.kind = ArgKind::Float; a.f = v; return a; }
  static Arg ofString(std::string v) { Arg a; a.kind = ArgKind::String; a.s = std::move(v); return a; }
  static Arg ofObject(GameObject* v);
};

struct EventTarget {
  Ref<GameObject> object;
  const ComponentType* type = nullptr;
  const OpDesc* op = nullptr;
  Arg arg;
  bool dynamic = false;  // takes the event's own value (a slider's or toggle's new value)
};

class Event {
 public:
  void invoke() const;
  void invoke(bool value) const;
  void invoke(float value) const;

  int addListener(std::function<void()> fn);
  void removeListener(int id);
  void clearListeners() { listeners_.clear(); }

  std::vector<EventTarget> targets;

 private:
  void call(const Arg* dynamicValue) const;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

}  // namespace platform
