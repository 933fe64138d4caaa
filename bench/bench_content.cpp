// Scene content: a generated scene of N objects with three components each (numbers,
// vectors, an enum, strings, a colour, a list, object and component references, a bound
// event), taken from text to built objects: parse, check and build, as one load does.
// Targets: 1,000 objects under 10 ms, 10,000 under 100 ms, growing linearly; the
// per_object counter is the time per object.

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

HG_ENUM(Gait, Walk, Trot, Canter, Gallop)

class Mover : public Behaviour {
 public:
  float speed = 0.0f;
  Vec3 direction{0.0f};
  Gait gait = Gait::Walk;
  void Go(float s) { speed = s; }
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
  Ref<Caption> caption;
  Event onClick;
  static void reflect(Reflector<Linker>& r) {
    r.field("previous", &Linker::previous).field("caption", &Linker::caption).field("onClick", &Linker::onClick);
  }
};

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
  return fmt::format(
      R"({{"id": "o{0}", "name": "Object {0}", "position": [{0}, 0, 1], "components": [)"
      R"({{"type": "Mover", "speed": {1}, "direction": [0, 0, 1], "gait": "Trot"}}, )"
      R"({{"type": "Caption", "text": "Line {0}", "tint": "#FF8040", "lines": ["a", "b"]}}, )"
      R"({{"type": "Linker", "previous": "#o{2}", "caption": "#o{0}", )"
      R"("onClick": [{{"target": "#o{0}", "type": "Mover", "op": "Go", "arg": 2.5}}]}}]{3}}})",
      i, i % 7, i > 0 ? i - 1 : 0, children.empty() ? "" : ", \"children\": [" + children + "]");
}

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
  return benchmark::Counter(static_cast<double>(objects),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadGeneratedScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = generateScene(n);
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    state.ResumeTiming();
    std::vector<Finding> findings;
    auto build = prepareSceneText(dir, "scenes/bench.json", text, benchRegistry(), Catalogue{}, findings);
    if (!build) {
      state.SkipWithError(findings.empty() ? "not built" : findings.front().toString().c_str());
      break;
    }
    {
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

// The check alone (what validation and a refused load cost).
void BM_CheckGeneratedScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = generateScene(n);
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  for (auto _ : state) {
    std::vector<Finding> findings;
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
    std::FILE* f = std::fopen((dir / "scenes/base.json").string().c_str(), "wb");
    const std::string base = generateScene(n);
    std::fwrite(base.data(), 1, base.size(), f);
    std::fclose(f);
  }
  std::string text = R"({"extends": "scenes/base.json", "override": [)";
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
  GameObject* group = world.find("Object 0");
  int made = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(instantiate(world, benchRegistry(), *group));
    if (++made == 1000) {
      state.PauseTiming();
      for (GameObject* root : world.findAllWithTag("Untagged"))
        if (root != group && !root->parent()) world.destroy(root);
      world.step();
      made = 0;
      state.ResumeTiming();
    }
  }
  state.counters["per_object"] = perObject(10);
}
BENCHMARK(BM_InstantiateGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
