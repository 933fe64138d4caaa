#pragma once
// The world: scenes, objects, the frame loop and its clocks. One world per run of the
// game (and per test); nothing in it is global except class-wide handles.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/sequence/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace platform {

class Registry;

struct Scene {
  std::string name;
  int index = -1;
  std::vector<std::unique_ptr<GameObject>> roots;
};

struct TimeState {
  double time = 0.0;      // scaled seconds since start: game time
  double realtime = 0.0;  // unscaled seconds since start
  double fixedTime = 0.0;
  float deltaTime = 0.0f;  // min(real delta, maximumDeltaTime) x timeScale
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.333f;
  float timeScale = 1.0f;
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// The world's services: engine layers (physics, input, animation, tweens, ...), the
// preferences store and the simulated device services, one of each type per world.
// Those that take part in the frame hook into its fixed points.
//
// A type whose header declares `static constexpr bool kBuiltOnFirstUse = true` is
// built with its defaults by the first World::system<S>() that finds none; its header
// says what a world that sets up none gets. Any other type must be installed with
// World::addSystem first: looking up a missing one is a fault.
class System {
 public:
  virtual ~System() = default;
  virtual int order() const { return 0; }  // lower runs first within a phase
  virtual void fixedStep(World&) {}        // after onFixedUpdate
  virtual void input(World&) {}            // before onUpdate
  virtual void afterUpdate(World&) {}      // after onUpdate, before sequences
  virtual void afterSequences(World&) {}   // after sequences and due calls (tweens)
  virtual void animate(World&) {}          // after tweens, before onLateUpdate
  virtual void endFrame(World&) {}         // after destructions
  virtual void realtime(World&, double /*realDelta*/) {}  // every step, even with no frame
  virtual void sceneUnloading(World&, Scene&) {}
  virtual void sceneLoaded(World&, Scene&) {}
};

// Builds one scene's objects; prepared (parsed and checked) before the old scene goes.
class SceneBuild {
 public:
  virtual ~SceneBuild() = default;
  virtual void build(World& world) = 0;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int sceneCount() const = 0;
  virtual std::string sceneName(int index) const = 0;
  // -1 when unknown. A source may know a scene by more names than sceneName gives.
  virtual int sceneIndex(std::string_view name) const;
  // nullptr when the scene cannot be built (the reason is logged); nothing changes then.
  virtual std::unique_ptr<SceneBuild> prepare(int index) = 0;
};

// Scenes written in code, for tests and tools.
class CodeSceneSource : public SceneSource {
 public:
  using Builder = std::function<void(World&)>;
  void add(std::string name, Builder builder);
  int sceneCount() const override { return static_cast<int>(scenes_.size()); }
  std::string sceneName(int index) const override;
  std::unique_ptr<SceneBuild> prepare(int index) override;

 private:
  std::vector<std::pair<std::string, Builder>> scenes_;
};

class WorldObserver {
 public:
  virtual ~WorldObserver() = default;
  virtual void activeChanged(GameObject&, bool /*active*/) {}
  virtual void sceneLoaded(const Scene&) {}
  virtual void timeScaleChanged(float /*scale*/) {}
  virtual void appCovered(bool /*covered*/) {}
};

class World {
 public:
  struct Settings {
    std::uint64_t seed = 1;
    float realDelta = 1.0f / 60.0f;  // headless frame length
  };
  World();
  explicit World(Settings settings);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects. New objects go to the active scene, active, as roots unless parented.
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  void destroy(GameObject* object);  // at the end of the frame
  void destroy(Component* component);
  void keepAcrossLoads(GameObject* object);  // its root survives scene loads
  bool survivesLoads(const GameObject& object) const;

  // Holds lifecycle hooks while a batch of objects is assembled; released, the batch
  // is activated object by object as if it had been created active.
  class Assembly {
   public:
    explicit Assembly(World& w);
    ~Assembly();
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;
    // Ends the hold without running any hook (validation builds and discards scenes).
    void cancel();

   private:
    World& world_;
    bool cancelled_ = false;
  };

  // "Canvas/Story/OK": a root of a loaded scene (active scene first, then surviving
  // objects) and the children below it. Inactive objects are found too.
  GameObject* find(std::string_view path) const;
  GameObject* findWithTag(std::string_view tag) const;  // active objects only
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    forEachComponent([&](Component& c) {
      if (!found && (includeInactive || c.gameObject().activeInHierarchy()) && componentMayBe<T>(c))
        found = dynamic_cast<T*>(&c);
    });
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    forEachComponent([&](Component& c) {
      if ((includeInactive || c.gameObject().activeInHierarchy()) && componentMayBe<T>(c))
        if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
    });
    return out;
  }
  void forEachComponent(const std::function<void(Component&)>& fn) const;

  // Scenes: a load requested by the game takes effect at the end of the frame; the last
  // request of a frame wins; an unknown name or index logs an error and does nothing.
  void setSceneSource(std::shared_ptr<SceneSource> source);
  SceneSource* sceneSource() const { return source_.get(); }
  void loadScene(std::string_view name);
  void loadScene(int index);
  bool loadSceneNow(std::string_view name);  // outside a frame: start-up, tests
  bool loadSceneNow(int index);
  const Scene& activeScene() const { return *active_; }
  const std::string& activeSceneName() const { return active_->name; }
  int activeSceneIndex() const { return active_->index; }
  int sceneIndexOf(std::string_view name) const;  // -1 when unknown

  // The loop.
  void step(float realDelta);
  void step() { step(settings_.realDelta); }
  void run(double seconds);  // whole frames of the headless frame length
  void runFrames(int frames);
  void runUntil(const std::function<bool()>& condition, double maxSeconds);

  const TimeState& time() const { return time_; }
  float timeScale() const { return time_.timeScale; }
  void setTimeScale(float scale);  // clamped to [0, 100]
  void setFixedDeltaTime(float seconds);
  float realDelta() const { return settings_.realDelta; }
  void setRealDelta(float seconds) { settings_.realDelta = seconds; }

  // While a full-screen overlay covers the app no game frame runs; real time passes.
  void setAppCovered(bool covered);
  bool appCovered() const { return covered_; }
  void sendApplicationPause(bool paused);

  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }

  // The type registry of the game (set by whoever runs the world; may be null in
  // tests that build everything in code).
  const Registry* registry() const { return registry_; }
  void setRegistry(const Registry* registry) { registry_ = registry; }

  // The world's S (see System for which types are built on first use).
  template <class S>
  S& system() {
    if (auto* s = findSystem(typeid(S))) return static_cast<S&>(*s);
    if constexpr (requires { requires S::kBuiltOnFirstUse; }) {
      return addSystem<S>();
    } else {
      missingSystem(typeid(S));
    }
  }
  // Null when the world has none.
  template <class S>
  S* findSystem() const {
    return static_cast<S*>(findSystem(typeid(S)));
  }
  // Builds S from the world (and args) and installs it; a second S is a fault.
  template <class S, class... Args>
  S& addSystem(Args&&... args) {
    auto owned = std::make_unique<S>(*this, std::forward<Args>(args)...);
    S& ref = *owned;
    addSystem(typeid(S), std::move(owned));
    return ref;
  }

  void addObserver(WorldObserver* observer);
  void removeObserver(WorldObserver* observer);

  // Starts that make objects which start in the same phase may chain; past this many
  // rounds in one phase the content is copying itself for ever (a template that makes
  // itself): the starts still queued are dropped, one error is logged and fault() says so.
  static constexpr int kMaxStartRounds = 1000;
  // Why the world cannot go on as the content meant ("" while it can); a run ends on it.
  const std::string& fault() const { return fault_; }

  // Per-frame dispatch lists; exposed for engine layers that iterate them.
  std::size_t runningCount(RunList list) const;
  bool inFrame() const { return inFrame_; }

 private:
  friend class GameObject;
  friend class Component;

  System* findSystem(std::type_index type) const;
  void addSystem(std::type_index type, std::unique_ptr<System> system);
  [[noreturn]] static void missingSystem(const std::type_info& type);

  // Lifecycle.
  void setHierarchyFlags(GameObject& o, bool active);
  // The object becomes active or inactive in the hierarchy: flags, then hooks (held
  // while an assembly is open).
  void changeHierarchyActivity(GameObject& o, bool active);
  void deliverActivation(GameObject& o);
  void deliverDeactivation(GameObject& o);
  void createComponent(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void addRunning(Component& c);
  void removeRunning(Component& c);
  void queueStart(Component& c);
  void forgetStart(Component& c);
  void runStartPhase();
  void runList(RunList list);
  void compactRunLists();
  void processDestructions();
  void teardown(GameObject& o);
  void destroyTree(GameObject& o);
  void teardownComponent(Component& c);
  void dropSequences(GameObject& o);
  std::unique_ptr<GameObject> detach(GameObject& o);
  bool performSceneLoad(int index);
  // Systems may be added from inside a phase (a hook enabling a new kind of
  // component), so each phase walks a snapshot.
  template <class F>
  void eachSystem(F f) {
    if (systemList_.empty()) return;
    const std::vector<System*> snapshot = systemList_;
    for (System* s : snapshot) f(*s);
  }
  void runFixedSteps();
  void noteAssembled(GameObject& o);
  bool holding() const { return assemblyDepth_ > 0; }

  NameTable names_{this};  // first: the objects that use it go before it
  Settings settings_;
  TimeState time_;
  Random random_;
  Scheduler scheduler_;
  const Registry* registry_ = nullptr;
  std::shared_ptr<SceneSource> source_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Component*> running_[kRunListCount];
  std::size_t holes_[kRunListCount] = {0, 0, 0};
  // Raw: a queued component clears its own entry when it dies (see forgetStart), so
  // the queue makes no handle anchor for every new component.
  std::vector<Component*> startQueue_;
  static constexpr std::size_t kKeptStartCapacity = 1024;
  std::string fault_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
  std::vector<System*> systemList_;
  std::vector<WorldObserver*> observers_;
  std::vector<Ref<GameObject>> assembled_;
  int assemblyDepth_ = 0;
  int pendingLoad_ = -1;
  bool loadRequested_ = false;
  double fixedAccumulator_ = 0.0;
  bool covered_ = false;
  bool inFrame_ = false;
};

}  // namespace platform
