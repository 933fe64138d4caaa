// Scene content: a generated scene of N objects with three components each (numbers,
// vectors, an enum, strings, a colour, a list, object and component references, a bound
// event), taken from text to built objects: parse, check and build, as one load does.
// Targets: 10,000 objects under 20 ms, and the time per object (the per_object counter)
// at 10,000 and 100,000 at most 1.3 times that at 1,000. BM_LoadGeneratedSceneBare is the
// bare baseline beside it.

#include "platform/content/ContentJson.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Registry.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The generated scene asks for Trot, not the default Walk, so a loaded Mover differs from a
// freshly made one.
HG_ENUM(Gait, Walk, Trot, Canter, Gallop)

class Mover : public Behaviour {
 public:
  float speed = 0.0f;
  Vec3 direction{0.0f};
  Gait gait = Gait::Walk;
  void Go(float s) { speed = s; }
  // The strings given here are the keys the generated text uses, and "Go" is the op its onClick
  // entry names. Renaming one means changing objectText and the key tests in plainComponent too.
  static void reflect(Reflector<Mover>& r) {
    r.field("speed", &Mover::speed)
        .field("direction", &Mover::direction)
        .field("gait", &Mover::gait)
        .op("Go", &Mover::Go);
  }
};

class Caption : public Behaviour {
 public:
  std::string text;
  Color tint;
  std::vector<std::string> lines;
  static void reflect(Reflector<Caption>& r) {
    r.field("text", &Caption::text).field("tint", &Caption::tint).field("lines", &Caption::lines);
  }
};

class Linker : public Behaviour {
 public:
  Ref<GameObject> previous;
  // In the generated text this holds an object id in the same form as previous, although the field
  // wants a Caption. The id is that of the object itself, which carries a Caption of its own.
  Ref<Caption> caption;
  Event onClick;
  static void reflect(Reflector<Linker>& r) {
    r.field("previous", &Linker::previous).field("caption", &Linker::caption).field("onClick", &Linker::onClick);
  }
};

// Builds the registry on the first call and returns the same one from then on. The static bool's
// initialiser is what keeps the three types from being added again on later calls. The names must
// match the "type" values written by objectText.
const Registry& benchRegistry() {
  static Registry r;
  static const bool once = [] {
    r.add<Mover>("Mover");
    r.add<Caption>("Caption");
    r.add<Linker>("Linker");
    return true;
  }();
  (void)once;
  return r;
}

// Groups of ten: a root and nine children, every object with an id and three components.
std::string objectText(int i, const std::string& children) {
  // Doubled braces come out as single ones in fmt; only {0} to {3} are filled in.
  return fmt::format(
      R"({{"id": "o{0}", "name": "Object {0}", "position": [{0}, 0, 1], "components": [)"
      R"({{"type": "Mover", "speed": {1}, "direction": [0, 0, 1], "gait": "Trot"}}, )"
      R"({{"type": "Caption", "text": "Line {0}", "tint": "#FF8040", "lines": ["a", "b"]}}, )"
      R"({{"type": "Linker", "previous": "#o{2}", "caption": "#o{0}", )"
      R"("onClick": [{{"target": "#o{0}", "type": "Mover", "op": "Go", "arg": 2.5}}]}}]{3}}})",
      i, i % 7, i > 0 ? i - 1 : 0, children.empty() ? "" : ", \"children\": [" + children + "]");
}

// With 25 objects the roots are 0, 10 and 20, and the last group is cut short to the four children
// 21 to 24. Ids therefore run from o0 to o24 without gaps, which the previous references rely on.
std::string generateScene(int objects) {
  std::string s = "{\"objects\": [\n";
  for (int root = 0; root < objects; root += 10) {
    std::string children;
    for (int c = root + 1; c < std::min(objects, root + 10); ++c) {
      if (!children.empty()) children += ",\n";
      children += objectText(c, "");
    }
    if (root > 0) s += ",\n";
    s += objectText(root, children);
  }
  return s + "\n]}\n";
}

// Time per object: the iteration's time divided by the objects it made.
benchmark::Counter perObject(int objects) {
  // The rate flag multiplies by the iterations and divides by the time, and kInvert turns that
  // into seconds per object. An iteration of 20 ms for 10,000 objects shows as 2 microseconds.
  return benchmark::Counter(static_cast<double>(objects),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadGeneratedScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = generateScene(n);
  // The scene text is passed in memory and this benchmark writes no file here.
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  for (auto _ : state) {
    // Making the empty world is kept out of the measured time, as is tearing it down below.
    state.PauseTiming();
    auto world = std::make_unique<World>();
    state.ResumeTiming();
    // Declared inside the loop so that each load starts with no findings. Both findings and build
    // are destroyed at the end of the body, after timing has resumed, so their release counts
    // towards the result.
    std::vector<Finding> findings;
    auto build = prepareSceneText(dir, "scenes/bench.json", text, benchRegistry(), Catalogue{}, findings);
    if (!build) {
      state.SkipWithError(findings.empty() ? "not built" : findings.front().toString().c_str());
      break;
    }
    {
      // The inner block ends the Assembly before the world is searched, and its destructor runs
      // while the clock does.
      World::Assembly assembly(*world);
      build->build(*world);
    }
    benchmark::DoNotOptimize(world->find("Object 0"));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["per_object"] = perObject(n);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadGeneratedScene)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Bare baseline of BM_LoadGeneratedScene: the same text through the same parser, then as
// many plain objects, each with three plain members filled from the values with no check,
// no findings and no world: the floor under what checking and building real objects add.
struct PlainMover {
  float speed = 0.0f;
  Vec3 direction{0.0f};
  std::string gait;
};
struct PlainCaption {
  std::string text;
  std::string tint;
  std::vector<std::string> lines;
};
struct PlainLinker {
  std::string previous;
  std::string caption;
  std::string target;
  std::string op;
  float arg = 0.0f;
};
// The parent pointer does not own. Every object belongs to the flat list filled by plainObjects,
// so a parent pointer is good only as long as that list keeps its objects.
struct PlainObject {
  std::string id;
  std::string name;
  Vec3 position{0.0f};
  PlainObject* parent = nullptr;
  PlainMover mover;
  PlainCaption caption;
  PlainLinker linker;
};

// Reads a list by position: missing entries stay 0 and entries past the third are ignored.
Vec3 plainVec3(const content::Value& v) {
  float f[3] = {0.0f, 0.0f, 0.0f};
  std::size_t i = 0;
  for (const content::Member& m : v.members())
    if (i < 3) f[i++] = static_cast<float>(m.value->asDouble());
  return Vec3(f[0], f[1], f[2]);
}

// Goes over the members twice, because the type decides what the other keys mean and may stand
// anywhere among them. An unknown type or key is passed over without a word.
void plainComponent(const content::Value& c, PlainObject& o) {
  std::string_view type;
  for (const content::Member& m : c.members())
    if (m.key == "type") type = m.value->str();
  for (const content::Member& m : c.members()) {
    const content::Value& v = *m.value;
    if (type == "Mover") {
      if (m.key == "speed") o.mover.speed = static_cast<float>(v.asDouble());
      else if (m.key == "direction") o.mover.direction = plainVec3(v);
      else if (m.key == "gait") o.mover.gait = v.str();
    } else if (type == "Caption") {
      if (m.key == "text") o.caption.text = v.str();
      else if (m.key == "tint") o.caption.tint = v.str();
      else if (m.key == "lines")
        for (const content::Member& line : v.members()) o.caption.lines.emplace_back(line.value->str());
    } else if (type == "Linker") {
      if (m.key == "previous") o.linker.previous = v.str();
      else if (m.key == "caption") o.linker.caption = v.str();
      else if (m.key == "onClick") {
        // PlainLinker has room for one event, so with several the last value read for each key
        // would win. The generated text has exactly one.
        for (const content::Member& event : v.members())
        for (const content::Member& em : event.value->members()) {
          if (em.key == "target") o.linker.target = em.value->str();
          else if (em.key == "op") o.linker.op = em.value->str();
          else if (em.key == "arg") o.linker.arg = static_cast<float>(em.value->asDouble());
        }
      }
    }
  }
}

// Flattens the tree into out, parents before their children, so the generated objects land in
// number order. It calls itself once per level of nesting.
void plainObjects(const content::Value& list, PlainObject* parent, std::vector<std::unique_ptr<PlainObject>>& out) {
  for (const content::Member& item : list.members()) {
    auto o = std::make_unique<PlainObject>();
    o->parent = parent;
    // Children are only remembered here and visited after the loop, so the parent is in the list
    // before them wherever the key stands.
    const content::Value* children = nullptr;
    for (const content::Member& m : item.value->members()) {
      if (m.key == "id") o->id = m.value->str();
      else if (m.key == "name") o->name = m.value->str();
      else if (m.key == "position") o->position = plainVec3(*m.value);
      else if (m.key == "components")
        for (const content::Member& c : m.value->members()) plainComponent(*c.value, *o);
      else if (m.key == "children") children = m.value;
    }
    // Taken before the move, which leaves o null. The address stays good while out grows, since
    // growing moves the owning pointers and not the objects.
    PlainObject* made = o.get();
    out.push_back(std::move(o));
    if (children) plainObjects(*children, made, out);
  }
}

void BM_LoadGeneratedSceneBare(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = generateScene(n);
  for (auto _ : state) {
    content::ParsedFile parsed = content::parseJson(text, "scenes/bench.json");
    std::vector<std::unique_ptr<PlainObject>> objects;
    if (parsed.doc)
      for (const content::Member& m : parsed.doc->root().members())
        if (m.key == "objects") plainObjects(*m.value, nullptr, objects);
    benchmark::DoNotOptimize(objects.data());
    // Also catches a failed parse: without a document the list stays empty and the count cannot
    // match.
    if (objects.size() != static_cast<std::size_t>(n)) {
      state.SkipWithError("not every object made");
      break;
    }
    state.PauseTiming();
    // Freeing the plain objects is untimed, like the world in BM_LoadGeneratedScene; parsed is
    // destroyed after timing resumes and so is counted.
    objects.clear();
    state.ResumeTiming();
  }
  state.counters["per_object"] = perObject(n);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadGeneratedSceneBare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The check alone (what validation and a refused load cost).
void BM_CheckGeneratedScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = generateScene(n);
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  for (auto _ : state) {
    std::vector<Finding> findings;
    // No World is made here, and the result is dropped at the end of each iteration without being
    // built.
    auto build = prepareSceneText(dir, "scenes/bench.json", text, benchRegistry(), Catalogue{}, findings);
    benchmark::DoNotOptimize(build);
  }
  state.counters["per_object"] = perObject(n);
}
BENCHMARK(BM_CheckGeneratedScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same scene as a base and a file that extends it, changing a field of every
// fiftieth object and adding one object beside it: what the composition adds to the
// check (compare with BM_CheckGeneratedScene).
void BM_CheckExtendedScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hg-bench-extends";
  std::filesystem::create_directories(dir / "scenes");
  {
    // The extending text names its base only by path, relative to dir, so the base has to be on
    // disk, written and closed, before the loop starts.
    std::FILE* f = std::fopen((dir / "scenes/base.json").string().c_str(), "wb");
    const std::string base = generateScene(n);
    std::fwrite(base.data(), 1, base.size(), f);
    std::fclose(f);
  }
  std::string text = R"({"extends": "scenes/base.json", "override": [)";
  // For 1,000 objects this gives 20 entries, for o0, o50 up to o950. All are group roots, being
  // multiples of ten. Speed 9 is always a real change, as generated speeds stay between 0 and 6.
  for (int i = 0; i < n; i += 50)
    text += fmt::format(R"({}{{"id": "o{}", "components": [{{"type": "Mover", "speed": 9}}],
                           "addAfter": [{{"name": "Extra {}"}}]}})",
                        i == 0 ? "" : ",\n", i, i);
  text += "]}";
  for (auto _ : state) {
    std::vector<Finding> findings;
    auto build = prepareSceneText(dir, "scenes/bench.json", text, benchRegistry(), Catalogue{}, findings);
    if (!build) {
      state.SkipWithError(findings.empty() ? "not built" : findings.front().toString().c_str());
      break;
    }
    benchmark::DoNotOptimize(build);
  }
  // Divides by the objects of the base alone; the added ones, one per fifty, are not counted.
  state.counters["per_object"] = perObject(n);
}
BENCHMARK(BM_CheckExtendedScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A run-time copy of a ten-object group (a template), with its references remapped.
void BM_InstantiateGroup(benchmark::State& state) {
  std::vector<Finding> findings;
  auto build = prepareSceneText(std::filesystem::temp_directory_path(), "scenes/bench.json", generateScene(10),
                                benchRegistry(), Catalogue{}, findings);
  World world;
  {
    World::Assembly assembly(world);
    build->build(world);
  }
  // Looked up once, before any copy exists, and used as the source of every copy.
  GameObject* group = world.find("Object 0");
  int made = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(instantiate(world, benchRegistry(), *group));
    // Copies pile up in the world, so after every 1,000 they are cleared with the clock stopped,
    // which keeps the world's size bounded however many iterations run.
    if (++made == 1000) {
      state.PauseTiming();
      // Only parentless objects are destroyed directly, and the source group is spared because the
      // next iteration copies it again.
      for (GameObject* root : world.findAllWithTag("Untagged"))
        if (root != group && !root->parent()) world.destroy(root);
      world.step();
      made = 0;
      state.ResumeTiming();
    }
  }
  // Ten is the size of the copied group: Object 0 and its nine children.
  state.counters["per_object"] = perObject(10);
}
BENCHMARK(BM_InstantiateGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
