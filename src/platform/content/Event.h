#pragma once
// A bound event: what a button click, a toggle or slider change, an animation event
// or a controller event calls. Targets come from scene content (object, component
// type, operation, argument); code may add listeners too.

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

class GameObject;
struct ComponentType;
struct OpDesc;

// Vector3 is three numbers; Rotation is written as three angles in degrees (x, then y,
// then z, as an object's rotation) and held as a quaternion. An operation of several
// arguments takes Several: one Arg per argument, in order, in `several`.
enum class ArgKind : std::uint8_t { None, Bool, Int, Float, String, Object, Vector3, Rotation, Several };

struct Arg {
  ArgKind kind = ArgKind::None;
  bool b = false;
  int i = 0;
  float f = 0.0f;
  std::string s;
  Ref<GameObject> object;
  Vec3 v{0.0f};
  Quat q = math::identity();
  std::vector<Arg> several;

  static Arg none() { return {}; }
  static Arg ofBool(bool v) { Arg a; a.kind = ArgKind::Bool; a.b = v; return a; }
  static Arg ofInt(int v) { Arg a; a.kind = ArgKind::Int; a.i = v; return a; }
  static Arg ofFloat(float v) { Arg a; a.kind = ArgKind::Float; a.f = v; return a; }
  static Arg ofString(std::string v) { Arg a; a.kind = ArgKind::String; a.s = std::move(v); return a; }
  static Arg ofObject(GameObject* v);
  static Arg ofVector3(const Vec3& v) { Arg a; a.kind = ArgKind::Vector3; a.v = v; return a; }
  static Arg ofRotation(const Quat& q) { Arg a; a.kind = ArgKind::Rotation; a.q = q; return a; }
  static Arg ofSeveral(std::vector<Arg> args) { Arg a; a.kind = ArgKind::Several; a.several = std::move(args); return a; }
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
