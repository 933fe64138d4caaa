#pragma once
// The registry: the one place where names in scene content meet code. It knows every
// component type by name, its fields (bound once with member pointers, next to the
// class) and its bindable operations, every declared enumeration and record.
//
//   void gameManager::reflect(platform::Reflector<gameManager>& r) {
//     r.describe("The gameplay scene's manager: ...");  // one line, for `horse-game types`
//     r.field("gameMode", &gameManager::gameMode)
//      .field("Dialogs", &gameManager::Dialogs)
//      .op("OK_Objective", &gameManager::OK_Objective);
//   }
//   registry.add<gameManager>("gameManager");

#include "platform/content/Assets.h"
#include "platform/content/Enum.h"
#include "platform/content/Event.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class Registry;
class World;
struct Catalogue;
struct Finding;

// The kind fixes what a void* to the field points at and which members of TypeDesc are filled, so
// a new kind needs a branch in makeType and a case in the scene reader's decode.
enum class FieldKind : std::uint8_t {
  Bool,
  Int,
  Float,
  String,
  Enum,
  Vector2,
  Vector3,
  Colour,
  ObjectRef,
  ComponentRef,
  AssetRef,
  Record,
  List,
  Binding,  // an Event
};

struct TypeDesc;

// A mark on a field for whoever shows the type to a person (an editor, the component
// reference, the window's panel): a separator line with an optional title above the
// field, or a help box with a text. The game itself never reads them.
struct FieldNote {
  enum class Kind : std::uint8_t { Separator, HelpBox };
  Kind kind = Kind::Separator;
  std::string text;  // the separator's title (may be empty) or the help text
};

struct FieldDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  std::vector<FieldNote> notes;  // shown before the field, in order
  std::function<void*(void*)> access;  // owner (the exact class) to the field
  bool namesScene = false;  // a text names a scene (or alias), a whole number is a scene index
  bool instantiates = false;  // the component copies the object it names, on its own
  void* locate(void* owner) const { return access(owner); }
};

// Describes one value type a field can hold. Built once per C++ type.
struct TypeDesc {
  // Says which of the groups below is filled. Function pointers of the other groups stay null, so
  // test the kind before calling one.
  FieldKind kind = FieldKind::Int;
  std::string name;
  // Enum
  const std::vector<std::string>* enumNames = nullptr;
  // An enumeration is passed as its integer value, which content uses as an index into enumNames.
  // enumSet casts without a range check, so the caller compares the value with the number of names
  // first.
  int (*enumGet)(const void*) = nullptr;
  void (*enumSet)(void*, int) = nullptr;
  // ObjectRef / ComponentRef: the target must carry a component of refType.
  const std::type_info* refType = nullptr;
  // For a component field, false does not mean unchanged: an object without a fitting component
  // leaves the reference empty. A null object empties it too, but returns true.
  bool (*refAssign)(void* ref, GameObject* object) = nullptr;  // false: no such component
  GameObject* (*refObject)(const void* ref) = nullptr;
  // ComponentRef only: the component held, whether a component fits the field, and
  // setting the field to one given component (which must fit).
  Component* (*refComponent)(const void* ref) = nullptr;
  bool (*refAccepts)(const Component* c) = nullptr;
  void (*refSet)(void* ref, Component* c) = nullptr;
  // Asset
  AssetKind assetKind = AssetKind::Sprite;
  void (*assetAssign)(void* field, std::shared_ptr<Asset> asset) = nullptr;  // type-checked
  const Asset* (*assetGet)(const void* field) = nullptr;
  std::shared_ptr<Asset> (*assetShared)(const void* field) = nullptr;
  // Record
  std::vector<FieldDesc> fields;
  // List
  const TypeDesc* element = nullptr;
  std::size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, std::size_t) = nullptr;
  // The address holds only until the next listResize, which may move the elements.
  void* (*listAt)(void*, std::size_t) = nullptr;

  // The first match wins, so of two fields with one name the one registered earlier is found. A
  // class that calls base() first and then adds a field of the same name exposes the base's field.
  const FieldDesc* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

struct OpDesc {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
  // An enumeration argument (arg is Int): content writes a member name, or a number
  // within the members.
  std::string_view enumType;
  const std::vector<std::string>* enumNames = nullptr;
  bool namesScene = false;  // the argument names a scene (text) or is a scene index (int)
  // What is wrong with an argument written in content ("" when nothing): validation
  // reports it where the event is written.
  std::function<std::string(const Arg&)> argCheck;
  // Operations of two arguments are for code and tools (a scenario's `call`); scene
  // events write the two as a list, decoded by `several` and passed to `call`.
  ArgKind arg2 = ArgKind::None;
  std::function<void(Component&, const Arg&, const Arg&)> call2;
  // An operation of several arguments (arg is Several): the kind of each, in order.
  std::vector<ArgKind> several;
};

// A finding of a content rule: `path` is the field it is about ("AllLevelsData[1].LevelsTime"),
// or empty for the component as a whole. A warning points at content that loads and runs
// but will not do what its designer meant.
struct RuleFinding {
  std::string path;
  std::string message;
  bool warning = false;
};
using ContentRule = std::function<void(const Component&, std::vector<RuleFinding>&)>;

// A content rule over the catalogue's scenes together, for facts that live in different
// scenes (a list on one screen that must match a list in another). Validation makes a
// fresh one for each run, shows it every valid catalogue scene built (no lifecycle hook
// has run, so fields read as the content wrote them), then asks for its findings.
class CatalogueRule {
 public:
  virtual ~CatalogueRule() = default;
  // `file` is the scene's file relative to the content folder, for findings.
  virtual void scene(const Catalogue& catalogue, int index, const std::string& file, const World& built) = 0;
  virtual void finish(std::vector<Finding>& out) = 0;
  // One line on what it asks of the content, and the component types it is about, for
  // the component reference.
  virtual std::string summary() const { return {}; }
  virtual std::vector<std::string> types() const { return {}; }
};
using CatalogueRuleFactory = std::function<std::unique_ptr<CatalogueRule>()>;

// A box on the ground that a component keeps to (a creature's wander area), in world
// space; the level map draws it.
struct MapArea {
  std::string label;
  Vec3 min{0.0f};
  Vec3 max{0.0f};
};
using MapAreaProbe = std::function<void(const Component&, std::vector<MapArea>&)>;

// A finding of a check that looks at a whole scene: it is about `object`, and about
// `field` of `component` on it when both are set.
struct SceneFinding {
  const GameObject* object = nullptr;
  const Component* component = nullptr;
  std::string field;
  std::string message;
  bool warning = false;
};

// A check over one built scene (objects built as the content says, no hook run). Game
// code registers the rules that need to see a level as a whole.
struct SceneRule {
  std::string summary;             // one line, for the component reference
  std::vector<std::string> types;  // the component types it is about
  std::function<void(World&, std::vector<SceneFinding>&)> check;
};

struct ComponentType {
  std::string name;
  const std::type_info* type = nullptr;
  NewComponent (*create)() = nullptr;
  void* (*self)(Component*) = nullptr;  // the address of the exact class
  bool (*isInstance)(const Component*) = nullptr;
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;
  std::vector<ContentRule> rules;
  std::vector<std::string> ruleSummaries;  // one per rule, "" where none was given
  std::vector<MapAreaProbe> mapAreas;
  // The component reacts to colliders entering a trigger collider on its own object;
  // zoneTag gives the tag it waits for ("" or unset: any).
  bool triggerZone = false;
  std::function<std::string(const Component&)> zoneTag;
  std::string description;  // one line: what the component does and where it goes
  // The live class-wide instance, for types that keep one (empty otherwise).
  std::function<Component*()> instance;
  // A scene holding this component is a gameplay scene whose mode number is the value
  // of this enumeration field plus gameplayModeBase (empty: the type says nothing about
  // its scene). The catalogue's default for scenes that state no kind.
  std::string gameplayModeField;
  int gameplayModeBase = 0;

  const FieldDesc* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OpDesc* op(std::string_view n) const {
    for (auto& o : ops)
      if (o.name == n) return &o;
    return nullptr;
  }
};

// Declared ahead because Reflector::field calls it, while its definition needs makeType, which in
// turn uses Reflector for records.
template <class X>
const TypeDesc& typeOf();

namespace detail {
// How an operation's parameter of type P travels in an Arg.
template <class P>
struct ArgOf;
template <>
struct ArgOf<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool get(const Arg& a) { return a.b; }
};
template <>
struct ArgOf<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int get(const Arg& a) { return a.i; }
};
template <>
struct ArgOf<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float get(const Arg& a) { return a.f; }
};
template <>
struct ArgOf<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static const std::string& get(const Arg& a) { return a.s; }
};
template <>
struct ArgOf<GameObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static GameObject* get(const Arg& a) { return a.object.get(); }
};
template <>
struct ArgOf<Vec3> {
  static constexpr ArgKind kind = ArgKind::Vector3;
  static const Vec3& get(const Arg& a) { return a.v; }
};
template <>
struct ArgOf<Quat> {
  static constexpr ArgKind kind = ArgKind::Rotation;
  static const Quat& get(const Arg& a) { return a.q; }
};
template <class P>
using ArgOfParam = ArgOf<std::remove_cvref_t<P>>;
// Code that calls an operation of several arguments with the wrong number of them.
void reportArgCount(const std::string& op, std::size_t wanted, std::size_t given);
}  // namespace detail

// The argument types a single operation argument may have (bool, int, float, text, object).
template <class A>
inline constexpr bool kPlainArg =
    std::is_same_v<std::remove_cvref_t<A>, bool> || std::is_same_v<std::remove_cvref_t<A>, int> ||
    std::is_same_v<std::remove_cvref_t<A>, float> || std::is_same_v<std::remove_cvref_t<A>, std::string> ||
    std::is_same_v<std::remove_cvref_t<A>, GameObject*>;

template <class T>
class Reflector {
 public:
  // Records pass only a field list. With null ops and rules, op() and rule() do nothing.
  explicit Reflector(std::vector<FieldDesc>& fields, std::vector<OpDesc>* ops = nullptr,
                     std::vector<ContentRule>* rules = nullptr)
      : fields_(fields), ops_(ops), rules_(rules) {}

  template <class M>
  Reflector& field(std::string name, M T::*member) {
    FieldDesc d;
    d.name = std::move(name);
    d.type = &typeOf<M>();
    d.access = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
    d.notes = std::move(pendingNotes_);
    pendingNotes_.clear();
    fields_.push_back(std::move(d));
    lastOp_ = false;
    return *this;
  }

  // Notes for the next field registered: `.separator("Fade").field("fadeType", ...)`.
  Reflector& separator(std::string title = {}) {
    pendingNotes_.push_back(FieldNote{FieldNote::Kind::Separator, std::move(title)});
    return *this;
  }
  Reflector& help(std::string text) {
    pendingNotes_.push_back(FieldNote{FieldNote::Kind::HelpBox, std::move(text)});
    return *this;
  }

  Reflector& op(std::string name, void (T::*fn)()) {
    add(std::move(name), ArgKind::None, [fn](Component& c, const Arg&) { (cast(c).*fn)(); });
    return *this;
  }
  Reflector& op(std::string name, void (T::*fn)(bool)) {
    add(std::move(name), ArgKind::Bool, [fn](Component& c, const Arg& a) { (cast(c).*fn)(a.b); });
    return *this;
  }
  Reflector& op(std::string name, void (T::*fn)(int)) {
    add(std::move(name), ArgKind::Int, [fn](Component& c, const Arg& a) { (cast(c).*fn)(a.i); });
    return *this;
  }
  Reflector& op(std::string name, void (T::*fn)(float)) {
    add(std::move(name), ArgKind::Float, [fn](Component& c, const Arg& a) { (cast(c).*fn)(a.f); });
    return *this;
  }
  Reflector& op(std::string name, void (T::*fn)(std::string)) {
    add(std::move(name), ArgKind::String, [fn](Component& c, const Arg& a) { (cast(c).*fn)(a.s); });
    return *this;
  }
  Reflector& op(std::string name, void (T::*fn)(const std::string&)) {
    add(std::move(name), ArgKind::String, [fn](Component& c, const Arg& a) { (cast(c).*fn)(a.s); });
    return *this;
  }
  // An enumeration argument is passed as its member's value.
  template <DeclaredEnum E>
  Reflector& op(std::string name, void (T::*fn)(E)) {
    add(std::move(name), ArgKind::Int,
        [fn](Component& c, const Arg& a) { (cast(c).*fn)(static_cast<E>(a.i)); });
    if (ops_) {
      ops_->back().enumType = EnumTraits<E>::typeName();
      ops_->back().enumNames = &EnumTraits<E>::names();
    }
    return *this;
  }
  Reflector& op(std::string name, void (T::*fn)(GameObject*)) {
    add(std::move(name), ArgKind::Object,
        [fn](Component& c, const Arg& a) { (cast(c).*fn)(a.object.get()); });
    return *this;
  }
  Reflector& op(std::string name, void (T::*fn)(const Vec3&)) {
    add(std::move(name), ArgKind::Vector3, [fn](Component& c, const Arg& a) { (cast(c).*fn)(a.v); });
    return *this;
  }
  Reflector& op(std::string name, void (T::*fn)(const Quat&)) {
    add(std::move(name), ArgKind::Rotation, [fn](Component& c, const Arg& a) { (cast(c).*fn)(a.q); });
    return *this;
  }
  // Several arguments, each of a kind a single argument may have (an enumeration is
  // passed as an int here).
  template <class... P>
    requires(sizeof...(P) >= 2 && !(sizeof...(P) == 2 && (kPlainArg<P> && ...)))
  Reflector& op(std::string name, void (T::*fn)(P...)) {
    std::string shown = name;
    add(std::move(name), ArgKind::Several, [fn, shown](Component& c, const Arg& a) {
      if (a.kind != ArgKind::Several || a.several.size() != sizeof...(P)) {
        detail::reportArgCount(shown, sizeof...(P), a.several.size());
        return;
      }
      callSeveral(cast(c), fn, a, std::index_sequence_for<P...>{});
    });
    if (ops_) ops_->back().several = {detail::ArgOfParam<P>::kind...};
    return *this;
  }

  // Names the class-wide `instance` handle, so tools can reach the live one by type.
  Reflector& instance(Ref<T>* handle) {
    // The handle is read at each call, so the result follows whatever it refers to at that moment.
    // Only its address is kept, so the handle must outlive the registry, as a static member does.
    if (instance_) *instance_ = [handle]() -> Component* { return handle->get(); };
    return *this;
  }

  // Marks the scenes holding this component as gameplay scenes of the mode number given
  // by an enumeration field (see ComponentType::gameplayModeField).
  Reflector& marksGameplayScene(std::string modeField, int firstMode) {
    if (type_) {
      type_->gameplayModeField = std::move(modeField);
      type_->gameplayModeBase = firstMode;
    }
    return *this;
  }

  // The component's one-line description in the component reference (`horse-game
  // types`): what it does and where a designer puts it.
  Reflector& describe(std::string text) {
    if (type_) type_->description = std::move(text);
    return *this;
  }

  // A content rule, checked by validation on the built scene. The summary says in one
  // line what it asks of the content, for the component reference.
  Reflector& rule(std::string summary, std::function<void(const T&, std::vector<RuleFinding>&)> check) {
    if (rules_) {
      rules_->push_back([check](const Component& c, std::vector<RuleFinding>& out) {
        check(static_cast<const T&>(c), out);
      });
      if (type_) type_->ruleSummaries.resize(rules_->size() - 1);
      if (type_) type_->ruleSummaries.push_back(std::move(summary));
    }
    return *this;
  }
  Reflector& rule(std::function<void(const T&, std::vector<RuleFinding>&)> check) {
    return rule(std::string(), std::move(check));
  }

  // Marks the field or operation registered just before as naming a scene: validation
  // checks a text against the catalogue's names and aliases, a whole number against
  // its scene count.
  Reflector& namesScene() {
    if (lastOp_ && ops_ && !ops_->empty())
      ops_->back().namesScene = true;
    else if (!lastOp_ && !fields_.empty())
      fields_.back().namesScene = true;
    return *this;
  }

  // A check of the argument content binds to the operation registered just before.
  Reflector& checkArg(std::function<std::string(const Arg&)> check) {
    if (lastOp_ && ops_ && !ops_->empty()) ops_->back().argCheck = std::move(check);
    return *this;
  }

  // Marks the object field registered just before as one the component copies by
  // itself: validation reports templates that would copy each other for ever.
  Reflector& instantiates() {
    if (!lastOp_ && !fields_.empty()) fields_.back().instantiates = true;
    return *this;
  }

  // The component reacts to colliders entering a trigger collider on its own object and
  // waits for the tag `tag` gives (none: any tag). Validation checks that the object has
  // a trigger collider and that some collider in the scene carries the tag.
  Reflector& triggerZone(std::function<std::string(const T&)> tag = {}) {
    if (!type_) return *this;
    type_->triggerZone = true;
    if (tag) type_->zoneTag = [tag](const Component& c) { return tag(static_cast<const T&>(c)); };
    return *this;
  }

  // Boxes on the ground the component keeps to (a wander area), for the level map.
  Reflector& mapArea(std::function<void(const T&, std::vector<MapArea>&)> probe) {
    if (type_)
      type_->mapAreas.push_back([probe](const Component& c, std::vector<MapArea>& out) {
        probe(static_cast<const T&>(c), out);
      });
    return *this;
  }

  // An operation of two plain arguments: code and tools pass the two (call2); a scene
  // event writes them as a list of two (call, with several).
  template <class A, class B>
    requires(kPlainArg<A> && kPlainArg<B>)
  Reflector& op(std::string name, void (T::*fn)(A, B)) {
    if (!ops_) return *this;
    OpDesc d;
    d.name = std::move(name);
    d.arg = argKindOf<A>();
    d.arg2 = argKindOf<B>();
    d.call2 = [fn](Component& c, const Arg& a, const Arg& b) { (cast(c).*fn)(argValue<A>(a), argValue<B>(b)); };
    d.several = {argKindOf<A>(), argKindOf<B>()};
    d.call = [fn, shown = d.name](Component& c, const Arg& a) {
      if (a.kind != ArgKind::Several || a.several.size() != 2) {
        detail::reportArgCount(shown, 2, a.kind == ArgKind::Several ? a.several.size() : 1);
        return;
      }
      (cast(c).*fn)(argValue<A>(a.several[0]), argValue<B>(a.several[1]));
    };
    ops_->push_back(std::move(d));
    lastOp_ = true;
    return *this;
  }

  // Takes the fields and operations a base class registers in its own reflect.
  template <class B>
  Reflector& base() {
    static_assert(std::is_base_of_v<B, T>);
    std::vector<FieldDesc> baseFields;
    std::vector<OpDesc> baseOps;
    // No rule list is passed and instance_ stays null, so rules and the instance handle of the
    // base are not taken over.
    Reflector<B> rb(baseFields, ops_ ? &baseOps : nullptr);
    B::reflect(rb);
    for (auto& f : baseFields) {
      FieldDesc d = f;
      auto inner = f;
      // The owner arrives as the address of a T. Going through T* lets the compiler shift it to
      // the B part: if B lies 16 bytes into T, an owner at 1000 reaches the base's accessor as
      // 1016. The descriptor is captured by value because baseFields ends with this call.
      d.access = [inner](void* owner) -> void* {
        return inner.locate(static_cast<B*>(static_cast<T*>(owner)));
      };
      fields_.push_back(std::move(d));
    }
    // Operations are copied as they are, since they take a Component& and cast it themselves.
    if (ops_)
      for (auto& o : baseOps) ops_->push_back(o);
    return *this;
  }

 private:
  static T& cast(Component& c) {
    static_assert(std::is_base_of_v<Component, T>, "operations belong to components");
    return static_cast<T&>(c);
  }
  void add(std::string name, ArgKind kind, std::function<void(Component&, const Arg&)> call) {
    if (!ops_) return;
    OpDesc d;
    d.name = std::move(name);
    d.arg = kind;
    d.call = std::move(call);
    ops_->push_back(std::move(d));
    lastOp_ = true;
  }
  template <class A>
  static constexpr ArgKind argKindOf() {
    using P = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<P, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<P, GameObject*>) return ArgKind::Object;
    else static_assert(sizeof(P) == 0, "an operation argument is a bool, int, float, string or object");
  }
  template <class A>
  static decltype(auto) argValue(const Arg& a) {
    using P = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<P, bool>) return a.b;
    else if constexpr (std::is_same_v<P, int>) return a.i;
    else if constexpr (std::is_same_v<P, float>) return a.f;
    else if constexpr (std::is_same_v<P, std::string>) return (a.s);
    else return a.object.get();
  }
  template <class... P, std::size_t... I>
  static void callSeveral(T& self, void (T::*fn)(P...), const Arg& a, std::index_sequence<I...>) {
    (self.*fn)(detail::ArgOfParam<P>::get(a.several[I])...);
  }

  std::vector<FieldDesc>& fields_;
  std::vector<OpDesc>* ops_;
  std::vector<ContentRule>* rules_;
  bool lastOp_ = false;
  std::vector<FieldNote> pendingNotes_;

 public:
  std::function<Component*()>* instance_ = nullptr;  // set by Registry::add
  ComponentType* type_ = nullptr;                    // set by Registry::add
};

// Holds for records and components alike. A component type without reflect can still be
// registered; it then has no fields or operations.
template <class T>
concept Reflected = requires(Reflector<T>& r) { T::reflect(r); };

namespace detail {

// The traits below recognise one template each and expose its argument, which makeType needs to
// describe what the list, reference or pointer holds.
template <class X>
struct IsVector : std::false_type {};
template <class Y, class A>
struct IsVector<std::vector<Y, A>> : std::true_type {
  using Element = Y;
};
template <class X>
struct IsRef : std::false_type {};
template <class Y>
struct IsRef<Ref<Y>> : std::true_type {
  using Target = Y;
};
template <class X>
struct IsShared : std::false_type {};
template <class Y>
struct IsShared<std::shared_ptr<Y>> : std::true_type {
  using Target = Y;
};

std::string listTypeName(const TypeDesc& element);

template <class X>
TypeDesc makeType() {
  TypeDesc d;
  if constexpr (std::is_same_v<X, bool>) {
    d.kind = FieldKind::Bool;
    d.name = "bool";
  } else if constexpr (std::is_same_v<X, int>) {
    d.kind = FieldKind::Int;
    d.name = "int";
  } else if constexpr (std::is_same_v<X, float>) {
    d.kind = FieldKind::Float;
    d.name = "float";
  } else if constexpr (std::is_same_v<X, std::string>) {
    d.kind = FieldKind::String;
    d.name = "string";
  } else if constexpr (std::is_same_v<X, Vec2>) {
    d.kind = FieldKind::Vector2;
    d.name = "vector2";
  } else if constexpr (std::is_same_v<X, Vec3>) {
    d.kind = FieldKind::Vector3;
    d.name = "vector3";
  } else if constexpr (std::is_same_v<X, Color>) {
    d.kind = FieldKind::Colour;
    d.name = "colour";
  } else if constexpr (std::is_same_v<X, Event>) {
    d.kind = FieldKind::Binding;
    d.name = "event";
  } else if constexpr (DeclaredEnum<X>) {
    d.kind = FieldKind::Enum;
    d.name = std::string(EnumTraits<X>::typeName());
    d.enumNames = &EnumTraits<X>::names();
    d.enumGet = [](const void* p) { return static_cast<int>(*static_cast<const X*>(p)); };
    d.enumSet = [](void* p, int v) { *static_cast<X*>(p) = static_cast<X>(v); };
  } else if constexpr (IsRef<X>::value) {
    using Target = typename IsRef<X>::Target;
    d.refType = &typeid(Target);
    // Leads from the reference to an object: the target itself, or the object that carries the
    // referenced component. An empty reference gives null.
    d.refObject = [](const void* p) -> GameObject* {
      const auto& r = *static_cast<const X*>(p);
      if constexpr (std::is_same_v<Target, GameObject>)
        return r.get();
      else
        return r ? &r->gameObject() : nullptr;
    };
    if constexpr (std::is_same_v<Target, GameObject>) {
      d.kind = FieldKind::ObjectRef;
      d.name = "object";
      d.refAssign = [](void* p, GameObject* o) {
        *static_cast<X*>(p) = Ref<GameObject>(o);
        return true;
      };
    } else {
      static_assert(std::is_base_of_v<Component, Target>, "Ref<T> fields hold objects or components");
      d.kind = FieldKind::ComponentRef;
      d.name = "component";
      d.refAssign = [](void* p, GameObject* o) {
        if (!o) {
          *static_cast<X*>(p) = Ref<Target>();
          return true;
        }
        Target* c = o->getComponent<Target>();
        *static_cast<X*>(p) = Ref<Target>(c);
        return c != nullptr;
      };
      d.refComponent = [](const void* p) -> Component* { return static_cast<const X*>(p)->get(); };
      // Derived classes of the target fit too; null does not.
      d.refAccepts = [](const Component* c) { return dynamic_cast<const Target*>(c) != nullptr; };
      d.refSet = [](void* p, Component* c) {
        *static_cast<X*>(p) = Ref<Target>(dynamic_cast<Target*>(c));
      };
    }
  } else if constexpr (IsShared<X>::value) {
    using Target = typename IsShared<X>::Target;
    static_assert(std::is_base_of_v<Asset, Target>, "shared_ptr fields hold assets");
    d.kind = FieldKind::AssetRef;
    d.assetKind = assetKindOf<Target>();
    d.name = "asset";
    // An asset of another class casts to null, so a mismatch empties the field instead of storing
    // the wrong type.
    d.assetAssign = [](void* p, std::shared_ptr<Asset> a) {
      *static_cast<X*>(p) = std::dynamic_pointer_cast<Target>(a);
    };
    d.assetGet = [](const void* p) -> const Asset* { return static_cast<const X*>(p)->get(); };
    d.assetShared = [](const void* p) -> std::shared_ptr<Asset> { return *static_cast<const X*>(p); };
  } else if constexpr (IsVector<X>::value) {
    using E = typename IsVector<X>::Element;
    d.kind = FieldKind::List;
    // Describes the element type first, which makes lists of lists and lists of records work.
    d.element = &typeOf<E>();
    d.name = listTypeName(*d.element);
    d.listSize = [](const void* p) { return static_cast<const X*>(p)->size(); };
    d.listResize = [](void* p, std::size_t n) { static_cast<X*>(p)->resize(n); };
    // Needs elements with an address of their own, so std::vector<bool> cannot be used as a field.
    d.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<X*>(p))[i]; };
  } else if constexpr (Reflected<X>) {
    d.kind = FieldKind::Record;
    d.name = X::kRecordName;
    Reflector<X> r(d.fields);
    X::reflect(r);
  } else {
    // The condition depends on X, so it fails only when an unsupported type really reaches this
    // branch.
    static_assert(sizeof(X) == 0, "this field type cannot be set from scene content");
  }
  return d;
}

}  // namespace detail

template <class X>
const TypeDesc& typeOf() {
  // Built on first use and shared afterwards, so its address can be stored. A record must not
  // contain itself, not even through a list: makeType would enter this initialisation again before
  // it had finished, which C++ leaves undefined.
  static const TypeDesc d = detail::makeType<X>();
  return d;
}

class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  template <class T>
  ComponentType& add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto t = std::make_unique<ComponentType>();
    t->name = std::move(name);
    t->type = &typeid(T);
    t->create = []() -> NewComponent { return makeComponent<T>(); };
    t->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    t->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    if constexpr (Reflected<T>) {
      Reflector<T> r(t->fields, &t->ops, &t->rules);
      r.instance_ = &t->instance;
      r.type_ = t.get();
      T::reflect(r);
    }
    return insert(std::move(t));
  }

  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(const std::type_info& type) const;
  // Checks that see a whole scene (run by validation).
  void addSceneRule(SceneRule rule) { sceneRules_.push_back(std::move(rule)); }
  const std::vector<SceneRule>& sceneRules() const { return sceneRules_; }
  // The registered type that is the most derived one this component is an instance of.
  const ComponentType* typeOfComponent(const Component& c) const;
  const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

  void addCatalogueRule(CatalogueRuleFactory make) { catalogueRules_.push_back(std::move(make)); }
  const std::vector<CatalogueRuleFactory>& catalogueRules() const { return catalogueRules_; }

 private:
  ComponentType& insert(std::unique_ptr<ComponentType> t);
  std::vector<std::unique_ptr<ComponentType>> types_;
  // Every component and event target of a scene is looked up by its type's name.
  std::unordered_map<std::string_view, const ComponentType*> byName_;  // keys: the types' own names
  std::unordered_map<std::type_index, const ComponentType*> byType_;
  std::vector<CatalogueRuleFactory> catalogueRules_;
  std::vector<SceneRule> sceneRules_;
};

}  // namespace platform
