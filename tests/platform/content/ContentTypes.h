/*
 * Defines small components and a record, and describes them to the Registry so that tests can
 * build them from scene files. Each reflect() lists the fields, operations and rules content may
 * name, and registerTypes() ties each component class to its type name. Two of the types leave a
 * trace: Kitchen notes the operations called on it in its own `calls`, while Probe writes its
 * lifecycle hooks to the journal shared by the whole process. A test that reads the journal
 * therefore has to start from a known state.
 */
#pragma once
// Small component types covering every field kind, shared by the content tests and the
// scene fuzz target (so the seed corpus and the regression files mean the same there).

#include "platform/content/Registry.h"
#include "platform/core/World.h"

#include <memory>
#include <string>
#include <vector>

namespace content_test {

using namespace platform;

// The order fixes the numbers that content may write in place of names: Calm is 0, Alert 1 and
// Panic 2.
HG_ENUM(Mood, Calm, Alert, Panic)

// Hooks of Probe components are written here, "ObjectName:hook".
inline std::vector<std::string>& journal() {
  // A static inside an inline function is one object for the whole program, so every source file
  // that includes this header adds to the same list. Nothing here empties it.
  static std::vector<std::string> lines;
  return lines;
}

class Label : public Behaviour {
 public:
  std::string text;
  static void reflect(Reflector<Label>& r) { r.field("text", &Label::text); }
};

class FancyLabel : public Label {
 public:
  int size = 0;
  // Naming Label as the base lets `text` be described once, in Label, instead of being repeated
  // here.
  static void reflect(Reflector<FancyLabel>& r) { r.base<Label>().field("size", &FancyLabel::size); }
};

// A plain record and not a component: it is left out of registerTypes() and appears only as a
// value inside Kitchen, singly and in a list.
struct Stage {
  static constexpr const char* kRecordName = "Stage";
  std::string label;
  float time = 0.0f;
  Ref<GameObject> marker;
  std::vector<int> counts;
  static void reflect(Reflector<Stage>& r) {
    r.field("label", &Stage::label).field("time", &Stage::time).field("marker", &Stage::marker).field(
        "counts", &Stage::counts);
  }
};

// One field of every kind, and operations of every argument kind.
class Kitchen : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string title;
  Mood mood = Mood::Calm;
  Vec2 size{0.0f};
  Vec3 offset{0.0f};
  Color tint;
  Ref<GameObject> target;
  Ref<Label> label;
  std::shared_ptr<Sprite> icon;
  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<Material> material;
  std::shared_ptr<Texture> texture;
  Stage stage;
  std::vector<Stage> stages;
  std::vector<std::string> dialogs;
  std::vector<Ref<GameObject>> markers;
  Event onClick;

  // Not listed in reflect(), so content cannot fill it: what it holds comes from operations that
  // really ran, in call order.
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void SetFlag(bool v) { calls.push_back(v ? "SetFlag(true)" : "SetFlag(false)"); }
  void SetCount(int v) { calls.push_back("SetCount(" + std::to_string(v) + ")"); }
  // std::to_string writes a float with six decimals, so 1.5 is recorded as "SetSpeed(1.500000)",
  // and expected strings must be spelled that way.
  void SetSpeed(float v) { calls.push_back("SetSpeed(" + std::to_string(v) + ")"); }
  void Say(std::string v) { calls.push_back("Say(" + v + ")"); }
  // A null object is a valid argument and is recorded as "Show(null)", otherwise the object's path
  // is used.
  void Show(GameObject* o) { calls.push_back("Show(" + (o ? o->path() : std::string("null")) + ")"); }

  // The strings are the names content writes. A member added above stays out of reach of scene
  // files until it is listed here as well.
  static void reflect(Reflector<Kitchen>& r) {
    r.field("flag", &Kitchen::flag)
        .field("count", &Kitchen::count)
        .field("speed", &Kitchen::speed)
        .field("title", &Kitchen::title)
        .field("mood", &Kitchen::mood)
        .field("size", &Kitchen::size)
        .field("offset", &Kitchen::offset)
        .field("tint", &Kitchen::tint)
        .field("target", &Kitchen::target)
        .field("label", &Kitchen::label)
        .field("icon", &Kitchen::icon)
        .field("clip", &Kitchen::clip)
        .field("material", &Kitchen::material)
        .field("texture", &Kitchen::texture)
        .field("stage", &Kitchen::stage)
        .field("stages", &Kitchen::stages)
        .field("dialogs", &Kitchen::dialogs)
        .field("markers", &Kitchen::markers)
        .field("onClick", &Kitchen::onClick)
        .op("Ping", &Kitchen::Ping)
        .op("SetFlag", &Kitchen::SetFlag)
        .op("SetCount", &Kitchen::SetCount)
        .op("SetSpeed", &Kitchen::SetSpeed)
        .op("Say", &Kitchen::Say)
        .op("Show", &Kitchen::Show);
  }
};

class Probe : public Behaviour {
 public:
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onSceneLoaded() override { note("sceneLoaded"); }

 private:
  // An object named Door that is enabled adds "Door:enable". The name is read at the time of the
  // hook, so objects need distinct names to be told apart.
  void note(const char* hook) { journal().push_back(gameObject().name() + ":" + hook); }
};

// Moves its object into the objects that survive loads as soon as it is created.
class Keeper : public Behaviour {
 public:
  Ref<GameObject> other;
  void onCreate() override { world().keepAcrossLoads(&gameObject()); }
  static void reflect(Reflector<Keeper>& r) { r.field("other", &Keeper::other); }
};

// Carries a content rule: `values` needs at least `needed` entries; a negative `needed`
// is a warning.
class Quota : public Behaviour {
 public:
  int needed = 0;
  std::vector<int> values;
  static void reflect(Reflector<Quota>& r) {
    r.field("needed", &Quota::needed)
        .field("values", &Quota::values)
        .rule([](const Quota& q, std::vector<RuleFinding>& out) {
          // The size is cast to int because a negative `needed` would turn into a huge unsigned
          // number and fail this check. With needed 3 and two values the text is "needs 3 entries,
          // has 2".
          if (static_cast<int>(q.values.size()) < q.needed)
            out.push_back({"values", "needs " + std::to_string(q.needed) + " entries, has " +
                                         std::to_string(q.values.size())});
          // The third value, true, marks the finding as a warning. With `needed` below 0 the check
          // above cannot fire, so this is then the only finding.
          if (q.needed < 0) out.push_back({"needed", "a quota below 0 asks for nothing", true});
        });
  }
};

// The strings are what scene files write under "type", so changing one breaks the content that
// uses it.
inline void registerTypes(Registry& r) {
  r.add<Label>("Label");
  r.add<FancyLabel>("FancyLabel");
  r.add<Kitchen>("Kitchen");
  r.add<Probe>("Probe");
  r.add<Keeper>("Keeper");
  r.add<Quota>("Quota");
}

}  // namespace content_test
