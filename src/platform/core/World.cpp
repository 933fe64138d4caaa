/*
 * Owns the object trees of two scenes, the active one and the one kept across loads, and drives
 * them frame by frame. Activation creates and enables components. Newly enabled ones wait in the
 * start queue and then join the run lists that each frame walks. Destroy requests are only queued.
 * They are carried out at fixed points, where objects are torn down, detached and then freed. Run
 * lists and the start queue keep null holes while in use, so indices stay valid during callbacks.
 * Systems are called between the phases, and a requested scene load comes last in the frame.
 */
#include "platform/core/World.h"

#include "platform/core/Log.h"

#include <cxxabi.h>
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// Holds its own copy of the builder, so a prepared build doesn't depend on the source's list
// staying unchanged until it runs. An empty builder leaves the scene empty.
class CodeBuild final : public SceneBuild {
 public:
  explicit CodeBuild(CodeSceneSource::Builder b) : builder_(std::move(b)) {}
  void build(World& world) override {
    if (builder_) builder_(world);
  }

 private:
  CodeSceneSource::Builder builder_;
};

}  // namespace

// A scene's index is its position in the order of adding.
void CodeSceneSource::add(std::string name, Builder builder) {
  scenes_.emplace_back(std::move(name), std::move(builder));
}

std::string CodeSceneSource::sceneName(int index) const {
  if (index < 0 || index >= sceneCount()) return {};
  return scenes_[static_cast<std::size_t>(index)].first;
}

// Null for an index out of range. performSceneLoad checks for this before it touches the running
// scene.
std::unique_ptr<SceneBuild> CodeSceneSource::prepare(int index) {
  if (index < 0 || index >= sceneCount()) return nullptr;
  return std::make_unique<CodeBuild>(scenes_[static_cast<std::size_t>(index)].second);
}

World::World() : World(Settings{}) {}

World::World(Settings settings)
    : settings_(settings),
      random_(settings.seed),
      active_(std::make_unique<Scene>()),
      persistent_(std::make_unique<Scene>()) {
  persistent_->name = "DontDestroyOnLoad";
  // The scheduler is given the addresses of the clock fields, so it reads the current values
  // without being told each frame. time_ has to stay in place for as long as the scheduler uses
  // them.
  scheduler_.setClock(&time_.time, &time_.realtime, &time_.frameCount);
}

// Hooks run while both scenes, the scheduler and the systems still exist; only then are the
// objects freed. The systems go last, popped from the back, so the one with the highest order is
// destroyed first.
World::~World() {
  for (Scene* scene : {active_.get(), persistent_.get()}) {
    for (auto& root : scene->roots)
      if (root && !root->tornDown_) teardown(*root);
  }
  active_->roots.clear();
  persistent_->roots.clear();
  destroyQueue_.clear();
  startQueue_.clear();
  systemList_.clear();
  while (!systems_.empty()) systems_.pop_back();
}

// ---------------------------------------------------------------------------------
// Objects

GameObject* World::createObject(std::string name, GameObject* parent) {
  // siblingIndex_ must equal the object's position in the list that owns it, so it is taken from
  // the list's size just before the push. detach and processDestructions find the object through
  // it.
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  if (parent) {
    o->setParentLink(parent);
    o->siblingIndex_ = static_cast<std::uint32_t>(parent->kids().size());
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->kidList().push_back(std::move(owned));
  } else {
    o->setRootScene(active_.get());
    o->siblingIndex_ = static_cast<std::uint32_t>(active_->roots.size());
    o->activeInHierarchy_ = true;
    active_->roots.push_back(std::move(owned));
  }
  if (holding()) noteAssembled(*o);
  return o;
}

// Records only the topmost object of a new tree, since deliverActivation goes down to the children
// itself. If P is noted and then gets a child C, the walk up from C meets P's mark and C is not
// added. An object already noted stops at its own mark.
void World::noteAssembled(GameObject& o) {
  for (GameObject* p = &o; p; p = p->parent())
    if (p->assembling_) return;
  o.assembling_ = true;
  assembled_.emplace_back(&o);
}

// Assemblies nest by a depth count, and only the destructor that brings the count to zero delivers
// what was gathered.
World::Assembly::Assembly(World& w) : world_(w) { ++world_.assemblyDepth_; }

void World::Assembly::cancel() { cancelled_ = true; }

// The list is swapped out and every mark cleared before the first hook runs, so objects noted by
// those hooks go into a fresh list. Handles skip objects that are gone by their turn. A cancelled
// outermost assembly clears the marks but delivers no activation, and the objects stay in their
// tree.
World::Assembly::~Assembly() {
  if (--world_.assemblyDepth_ > 0) return;
  std::vector<Ref<GameObject>> batch;
  batch.swap(world_.assembled_);
  for (auto& r : batch)
    if (GameObject* o = r.get()) o->assembling_ = false;
  if (cancelled_) return;
  for (auto& r : batch)
    if (GameObject* o = r.get()) world_.deliverActivation(*o);
}

// Only marks and queues; the object stays in its tree until processDestructions. The mark makes
// repeated requests harmless. An object destroyed during its own creation step also gets
// noMoreCalls_, which ends deliverActivation early and makes teardownComponent skip onDestroy.
void World::destroy(GameObject* object) {
  if (!object || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  if (object->inCreation_) object->noMoreCalls_ = true;
  destroyQueue_.emplace_back(object);
}

void World::destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyQueue_.emplace_back(component);
}

// Moves the whole tree the object belongs to, because a scene owns only roots. A tree already kept
// is left alone, and if detach fails nothing has changed.
void World::keepAcrossLoads(GameObject* object) {
  if (!object) return;
  GameObject* root = object->root();
  if (root->rootScene() == persistent_.get()) return;
  std::unique_ptr<GameObject> owned = detach(*root);
  if (!owned) return;
  root->setRootScene(persistent_.get());
  root->siblingIndex_ = static_cast<std::uint32_t>(persistent_->roots.size());
  persistent_->roots.push_back(std::move(owned));
}

bool World::survivesLoads(const GameObject& object) const {
  const GameObject* o = &object;
  while (o->parent()) o = o->parent();
  return o->rootScene() == persistent_.get();
}

// Takes the object out of its owning list and hands ownership to the caller, who must store it
// again or the object dies with the returned pointer. The slot has to hold this very object,
// otherwise the result is null and nothing changes.
std::unique_ptr<GameObject> World::detach(GameObject& o) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (GameObject* parent = o.parent())
    list = &parent->kidList();
  else if (Scene* scene = o.rootScene())
    list = &scene->roots;
  if (!list || o.siblingIndex_ >= list->size() || (*list)[o.siblingIndex_].get() != &o) return nullptr;
  std::unique_ptr<GameObject> owned = std::move((*list)[o.siblingIndex_]);
  list->erase(list->begin() + static_cast<std::ptrdiff_t>(o.siblingIndex_));
  // Later siblings move down by one: taking index 1 out of four turns 2 and 3 into 1 and 2.
  for (std::size_t i = o.siblingIndex_; i < list->size(); ++i)
    (*list)[i]->siblingIndex_ = static_cast<std::uint32_t>(i);
  o.clearUp();
  return owned;
}

// Splits off the first name and leaves the rest to the root: "/A/B/C" looks for a root "A" and
// asks it for "B/C". When several roots share the name, a failed search in one goes on to the
// next. The active scene is searched before the kept one.
GameObject* World::find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const Scene* scene : {active_.get(), persistent_.get()}) {
    for (auto& root : scene->roots) {
      if (root->name() != first) continue;
      if (rest.empty()) return root.get();
      if (GameObject* found = root->find(rest)) return found;
    }
  }
  return nullptr;
}

namespace {
// Parent before children. The count is read again on each turn, so children that fn appends are
// visited too.
void visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
  fn(o);
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) visit(*c, fn);
}
}  // namespace

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
  for (const Scene* scene : {active_.get(), persistent_.get()})
    for (std::size_t i = 0; i < scene->roots.size(); ++i) visit(*scene->roots[i], fn);
}

// Inactive objects and disabled components are included; callers filter for themselves.
void World::forEachComponent(const std::function<void(Component&)>& fn) const {
  forEachObject([&](GameObject& o) {
    for (std::size_t i = 0; i < o.components().size(); ++i) fn(*o.components()[i]);
  });
}

// The first match in walk order wins, active scene first. The walk goes on to the end even after a
// match, as forEachObject has no early exit.
GameObject* World::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy() && o.compareTag(tag)) found = &o;
  });
  return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.compareTag(tag)) out.push_back(&o);
  });
  return out;
}

// ---------------------------------------------------------------------------------
// Lifecycle

void World::setHierarchyFlags(GameObject& o, bool active) {
  // Sets flags only and calls no hook. An object is active when it is switched on itself and its
  // parent is active, so a child switched off stays inactive under a parent that is turned on.
  const GameObject* up = o.parent();
  const bool parentActive = up ? up->activeInHierarchy_ : true;
  o.activeInHierarchy_ = active && o.activeSelf_ && parentActive;
  for (auto& c : o.kids()) setHierarchyFlags(*c, o.activeInHierarchy_);
}

// Deactivation changes the flags itself, because it must first collect which objects were active.
// Activation sets the flags of the whole subtree before any hook runs. Under an inactive parent
// they stay false, and deliverActivation then does nothing.
void World::changeHierarchyActivity(GameObject& o, bool active) {
  if (!active) {
    deliverDeactivation(o);
    return;
  }
  setHierarchyFlags(o, true);
  if (holding())
    noteAssembled(o);
  else
    deliverActivation(o);
}

void World::createComponent(Component& c) {
  if (c.created_) return;
  // Set before the hook, so an activation started from inside onCreate doesn't create the
  // component a second time.
  c.created_ = true;
  c.onCreate();
}

// Creates and enables components in list order, then goes to the children. Each hook may destroy
// or deactivate the object, hence the checks after both calls. Delivering twice does no harm,
// since created_ and enableNotified_ skip what is already done. Loops go by index because hooks
// may add components or children.
void World::deliverActivation(GameObject& o) {
  if (!o.activeInHierarchy_ || o.noMoreCalls_ || o.tornDown_) return;
  o.inCreation_ = true;
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyRequested_) continue;
    if (!c.created_) createComponent(c);
    if (o.noMoreCalls_ || !o.activeInHierarchy_) break;
    if (c.enabled_ && !c.enableNotified_) enableComponent(c);
    if (o.noMoreCalls_ || !o.activeInHierarchy_) break;
  }
  o.inCreation_ = false;
  if (o.noMoreCalls_ || !o.activeInHierarchy_) return;
  for (std::size_t i = 0; i < o.kids().size(); ++i) deliverActivation(*o.kids()[i]);
}

namespace {
// Stops at an inactive object, since nothing below it is active either.
void collectActiveSubtree(GameObject& g, std::vector<Ref<GameObject>>& out) {
  if (!g.activeInHierarchy()) return;
  out.emplace_back(&g);
  for (std::size_t i = 0; i < g.childCount(); ++i) collectActiveSubtree(*g.child(i), out);
}
}  // namespace

void World::deliverDeactivation(GameObject& o) {
  // Handles, not pointers: a hook below may destroy what comes after it.
  std::vector<Ref<GameObject>> affected;
  collectActiveSubtree(o, affected);
  // All flags fall before the first onDisable, so each hook sees the whole subtree as inactive.
  for (auto& r : affected)
    if (GameObject* g = r.get()) g->activeInHierarchy_ = false;
  for (auto& r : affected) {
    GameObject* g = r.get();
    if (!g) continue;
    dropSequences(*g);
    for (std::size_t i = 0; i < g->components_.size(); ++i) disableComponent(*g->components_[i]);
  }
}

// Used when an object is deactivated. Disabling a single component doesn't come through here, and
// pending invokes are cancelled only by teardownComponent.
void World::dropSequences(GameObject& o) {
  for (auto& c : o.components_) scheduler_.dropSequencesOf(c.get());
}

// The flag is set before onEnable so that a nested call returns at once. It is read again
// afterwards because the hook may have disabled the component. A component that has started before
// goes straight back to the run lists; a new one waits for onStart.
void World::enableComponent(Component& c) {
  if (c.enableNotified_) return;
  c.enableNotified_ = true;
  c.onEnable();
  if (!c.enableNotified_ || c.object_->noMoreCalls_) return;
  if (c.started_)
    addRunning(c);
  else
    queueStart(c);
}

// A queued start is left in place: runStartPhase drops it if the component is still disabled by
// then, and enabling again before that doesn't queue it twice.
void World::disableComponent(Component& c) {
  if (!c.enableNotified_) return;
  c.enableNotified_ = false;
  removeRunning(c);
  c.onDisable();
}

void World::queueStart(Component& c) {
  if (c.startQueued_) return;
  c.startQueued_ = true;
  c.setStartSlot(startQueue_.size());
  startQueue_.push_back(&c);
}

// Leaves a hole instead of erasing, so the slots stored in other components stay right. The
// comparison guards against a slot number that no longer belongs to this component.
void World::forgetStart(Component& c) {
  const std::size_t at = c.startSlot();
  if (at < startQueue_.size() && startQueue_[at] == &c) startQueue_[at] = nullptr;
}

// Bit l of hooks_ selects list l: a value of 3 joins lists 0 and 1. A runIndex_ of 0 or more means
// already listed, so repeated calls add nothing.
void World::addRunning(Component& c) {
  for (int l = 0; l < kRunListCount; ++l) {
    if (!(c.hooks_ & (1u << l)) || c.runIndex_[l] >= 0) continue;
    c.runIndex_[l] = static_cast<std::int32_t>(running_[l].size());
    running_[l].push_back(&c);
  }
}

// Nulls the entry rather than erasing it, because runList may be walking this list right now.
// compactRunLists closes the counted holes later.
void World::removeRunning(Component& c) {
  for (int l = 0; l < kRunListCount; ++l) {
    if (c.runIndex_[l] < 0) continue;
    running_[l][static_cast<std::size_t>(c.runIndex_[l])] = nullptr;
    c.runIndex_[l] = -1;
    ++holes_[l];
  }
}

std::size_t World::runningCount(RunList list) const {
  const auto l = static_cast<std::size_t>(list);
  return running_[l].size() - holes_[l];
}

void World::runStartPhase() {
  // One pass over the queue: a round is what was queued before it began, and the
  // components a round's onStart queues are appended for the next.
  std::size_t i = 0;
  for (int round = 0; i < startQueue_.size(); ++round) {
    // Work still queued after kMaxStartRounds rounds is treated as endless spawning. The fault is
    // recorded and the queue dropped without calling onStart; clearing the marks lets a later
    // enable queue those components again.
    if (round == kMaxStartRounds) {
      const Component* first = startQueue_[i];
      std::string what = first ? first->gameObject().path() : std::string("(destroyed)");
      fault_ = fmt::format("objects kept creating objects that start at once ({} rounds in one frame, the last at "
                           "'{}'); the content copies itself for ever",
                           kMaxStartRounds, what);
      log::error(fault_);
      for (; i < startQueue_.size(); ++i) {
        if (Component* c = startQueue_[i]) {
          c->startQueued_ = false;
          c->setStartSlot(Component::kNoStartSlot);
        }
      }
      startQueue_.clear();
      return;
    }
    for (const std::size_t end = startQueue_.size(); i < end; ++i) {
      Component* c = startQueue_[i];
      if (!c) continue;
      // The entry and its marks are cleared before onStart, so the hook finds the component no
      // longer queued. One skipped by the next check isn't lost, as enabling it queues it again.
      startQueue_[i] = nullptr;
      c->startQueued_ = false;
      c->setStartSlot(Component::kNoStartSlot);
      if (c->started_ || !c->enableNotified_ || c->object_->noMoreCalls_) continue;
      c->started_ = true;
      c->onStart();
      // onStart may have disabled the component, and then it must not join the run lists.
      if (c->enableNotified_) addRunning(*c);
    }
  }
  startQueue_.clear();
  // A large spawn would leave its block behind for good, a pointer for every object
  // that ever started in one frame: give it back, keeping a block for everyday frames.
  if (startQueue_.capacity() > kKeptStartCapacity) std::vector<Component*>().swap(startQueue_);
}

void World::runList(RunList list) {
  auto& v = running_[static_cast<std::size_t>(list)];
  // The length is fixed up front, so components that join during the pass first run in the next
  // one. Access is by index because joining can reallocate the vector. Null entries are components
  // removed since the last compaction.
  const std::size_t n = v.size();
  switch (list) {
    case RunList::Update:
      for (std::size_t i = 0; i < n; ++i)
        if (Component* c = v[i]) c->onUpdate();
      break;
    case RunList::FixedUpdate:
      for (std::size_t i = 0; i < n; ++i)
        if (Component* c = v[i]) c->onFixedUpdate();
      break;
    case RunList::LateUpdate:
      for (std::size_t i = 0; i < n; ++i)
        if (Component* c = v[i]) c->onLateUpdate();
      break;
  }
}

// Closes the holes and keeps the order: A, null, B becomes A, B, and B's runIndex_ goes from 2 to
// 1. Entries move, so no pass over these lists may be under way.
void World::compactRunLists() {
  for (int l = 0; l < kRunListCount; ++l) {
    if (holes_[l] == 0) continue;
    auto& v = running_[l];
    std::size_t w = 0;
    for (std::size_t r = 0; r < v.size(); ++r) {
      if (!v[r]) continue;
      v[w] = v[r];
      v[w]->runIndex_[l] = static_cast<std::int32_t>(w);
      ++w;
    }
    v.resize(w);
    holes_[l] = 0;
  }
}

// Sequences and invokes are dropped again after onDestroy, because that hook may have started new
// ones. A component that was never created gets no onDestroy.
void World::teardownComponent(Component& c) {
  disableComponent(c);
  scheduler_.dropSequencesOf(&c);
  scheduler_.cancelInvokesOf(&c);
  if (c.created_ && !c.object_->noMoreCalls_) c.onDestroy();
  scheduler_.dropSequencesOf(&c);
  scheduler_.cancelInvokesOf(&c);
}

// Deactivating the whole tree first means its onDisable hooks come before the onDestroy hooks of
// destroyTree. Memory is released later by the caller.
void World::teardown(GameObject& o) {
  if (o.activeInHierarchy_) deliverDeactivation(o);
  destroyTree(o);
}

void World::destroyTree(GameObject& g) {
  if (g.tornDown_) return;
  // Marked before the hooks run, so a tree reached twice, for example when parent and child are
  // both queued, is torn down once.
  g.tornDown_ = true;
  for (std::size_t i = 0; i < g.components_.size(); ++i) teardownComponent(*g.components_[i]);
  for (std::size_t i = 0; i < g.kids().size(); ++i) destroyTree(*g.kids()[i]);
}

void World::processDestructions() {
  // Hooks and destructors may queue further requests, so batches are taken until none is left.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    std::vector<GameObject*> objects;
    for (auto& r : batch) {
      Object* target = r.get();
      if (!target) continue;
      if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (!go->tornDown_) teardown(*go);
        objects.push_back(go);
      } else if (auto* c = dynamic_cast<Component*>(target)) {
        teardownComponent(*c);
        // A component leaves its object's list, and is freed, at once, whereas objects wait until
        // the batch's hooks are done.
        auto& list = c->object_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
      }
    }
    // Detach after every callback of the batch has run, so no hook sees a half-removed
    // tree; each touched child list is compacted once, however many left it.
    std::vector<std::unique_ptr<GameObject>> doomed;
    std::vector<std::vector<std::unique_ptr<GameObject>>*> touched;
    std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    for (auto& r : refs) {
      GameObject* go = r.get();
      if (!go) continue;
      GameObject* parent = go->parent();
      Scene* scene = go->rootScene();
      auto* list = parent ? &parent->kidList() : scene ? &scene->roots : nullptr;
      if (!list || go->siblingIndex_ >= list->size() || (*list)[go->siblingIndex_].get() != go) continue;
      // Slots are only emptied here, so the sibling indices of others in the batch stay valid.
      // doomed keeps a parent alive, and with it the child list that touched may point to.
      doomed.push_back(std::move((*list)[go->siblingIndex_]));
      if (touched.empty() || touched.back() != list) touched.push_back(list);
      go->clearUp();
    }
    // The check above catches only repeats in a row; sorting brings the others together for unique
    // to remove.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (auto* list : touched) {
      std::erase_if(*list, [](const std::unique_ptr<GameObject>& p) { return !p; });
      for (std::size_t i = 0; i < list->size(); ++i)
        (*list)[i]->siblingIndex_ = static_cast<std::uint32_t>(i);
    }
    // Objects are freed only once every touched list is compact and renumbered.
    doomed.clear();
  }
}

// ---------------------------------------------------------------------------------
// Scenes

void World::setSceneSource(std::shared_ptr<SceneSource> source) { source_ = std::move(source); }

// Gives the first match when names repeat, and -1 when there is none.
int SceneSource::sceneIndex(std::string_view name) const {
  for (int i = 0; i < sceneCount(); ++i)
    if (sceneName(i) == name) return i;
  return -1;
}

int World::sceneIndexOf(std::string_view name) const { return source_ ? source_->sceneIndex(name) : -1; }

void World::loadScene(std::string_view name) {
  const int index = sceneIndexOf(name);
  if (index < 0) {
    log::errorf("Scene '{}' couldn't be loaded: it is not in the scene list", name);
    return;
  }
  // Only noted here; step carries it out at the end of the frame. A second request before then
  // replaces the first.
  pendingLoad_ = index;
  loadRequested_ = true;
}

void World::loadScene(int index) {
  if (!source_ || index < 0 || index >= source_->sceneCount()) {
    log::errorf("Scene index {} couldn't be loaded: it is not in the scene list", index);
    return;
  }
  pendingLoad_ = index;
  loadRequested_ = true;
}

bool World::loadSceneNow(std::string_view name) {
  const int index = sceneIndexOf(name);
  if (index < 0) {
    log::errorf("Scene '{}' couldn't be loaded: it is not in the scene list", name);
    return false;
  }
  return loadSceneNow(index);
}

// Loads during the call, then carries out the destructions the hooks asked for. A request noted by
// loadScene stays pending.
bool World::loadSceneNow(int index) {
  if (!source_ || index < 0 || index >= source_->sceneCount()) {
    log::errorf("Scene index {} couldn't be loaded: it is not in the scene list", index);
    return false;
  }
  const bool loaded = performSceneLoad(index);
  processDestructions();
  compactRunLists();
  return loaded;
}

bool World::performSceneLoad(int index) {
  // Prepared before anything is torn down, so a scene that can't be loaded leaves the current one
  // running.
  std::unique_ptr<SceneBuild> build = source_->prepare(index);
  if (!build) {
    log::errorf("Scene index {} couldn't be loaded", index);
    return false;
  }
  eachSystem([&](System& sys) { sys.sceneUnloading(*this, *active_); });
  std::unique_ptr<Scene> old = std::move(active_);
  for (std::size_t i = 0; i < old->roots.size(); ++i)
    if (!old->roots[i]->tornDown_) teardown(*old->roots[i]);
  old->roots.clear();
  old.reset();

  // Survivors are what was kept before this load: an object the new scene keeps in its
  // own creation step did not survive a load and hears of none.
  std::vector<Ref<Component>> survivors;
  for (auto& root : persistent_->roots) {
    visit(*root, [&](GameObject& o) {
      for (auto& c : o.components_) survivors.emplace_back(c.get());
    });
  }
  active_ = std::make_unique<Scene>();
  active_->name = source_->sceneName(index);
  active_->index = index;
  {
    // Holds back activation until the scene is fully built, so creation hooks can find objects
    // built after their own. The block ends before the survivors are told, so the new scene's
    // creation hooks come first.
    Assembly assembly(*this);
    build->build(*this);
  }
  for (auto& r : survivors)
    if (Component* c = r.get(); c && c->enableNotified_ && !c->object_->noMoreCalls_) c->onSceneLoaded();
  eachSystem([&](System& sys) { sys.sceneLoaded(*this, *active_); });
  for (WorldObserver* o : observers_) o->sceneLoaded(*active_);
  return true;
}

// ---------------------------------------------------------------------------------
// The loop

void World::setTimeScale(float scale) {
  // NaN is tested first because clamp can't sort it; it becomes 0, which stops scaled time. A
  // request of 250 becomes 100.
  const float s = std::clamp(std::isnan(scale) ? 0.0f : scale, 0.0f, 100.0f);
  if (s == time_.timeScale) return;
  time_.timeScale = s;
  for (WorldObserver* o : observers_) o->timeScaleChanged(s);
}

void World::setFixedDeltaTime(float seconds) {
  // The lower bound keeps the loop in runFixedSteps finite: with a step of 0 the accumulator would
  // never shrink.
  time_.fixedDeltaTime = std::max(0.0001f, seconds);
}

void World::setAppCovered(bool covered) {
  if (covered_ == covered) return;
  covered_ = covered;
  sendApplicationPause(covered);
  for (WorldObserver* o : observers_) o->appCovered(covered);
}

// Targets are gathered before the first call, so components that the hooks create don't hear of
// this change, and those gone by their turn are skipped.
void World::sendApplicationPause(bool paused) {
  std::vector<Ref<Component>> targets;
  forEachComponent([&](Component& c) {
    if (c.enableNotified_) targets.emplace_back(&c);
  });
  for (auto& r : targets)
    if (Component* c = r.get()) c->onApplicationPause(paused);
}

// Turns frame time into whole fixed steps and carries the rest over: with a step of 0.02, a frame
// of 0.05 runs two steps and keeps about 0.01. The small tolerance lets a sum that rounding left
// just short of a step still count.
void World::runFixedSteps() {
  const double fixed = static_cast<double>(time_.fixedDeltaTime);
  fixedAccumulator_ += static_cast<double>(time_.deltaTime);
  while (fixedAccumulator_ + 1e-9 >= fixed) {
    fixedAccumulator_ -= fixed;
    time_.fixedTime += fixed;
    time_.inFixedStep = true;
    runList(RunList::FixedUpdate);
    eachSystem([&](System& sys) { sys.fixedStep(*this); });
    scheduler_.resumeFixedStep();
    time_.inFixedStep = false;
    // Objects spawned in this step get onStart before the next step or the frame's update.
    runStartPhase();
  }
}

void World::step(float realDelta) {
  const float real = std::max(0.0f, realDelta);
  inFrame_ = true;
  time_.realtime += static_cast<double>(real);
  eachSystem([&](System& sys) { sys.realtime(*this, static_cast<double>(real)); });
  // While covered, only real time moves on; the frame count, scaled time and all components stand
  // still.
  if (covered_) {
    inFrame_ = false;
    return;
  }
  ++time_.frameCount;
  // Caps a long stall. With a maximum of 0.1 and a time scale of 0.5, a real delta of 0.4 gives
  // 0.1 unscaled and 0.05 scaled, while realtime still gains 0.4.
  time_.unscaledDeltaTime = std::min(real, time_.maximumDeltaTime);
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.time += static_cast<double>(time_.deltaTime);

  // Starts come first, so that a component enabled since the last frame gets onStart before its
  // first update.
  runStartPhase();
  runFixedSteps();
  eachSystem([&](System& sys) { sys.input(*this); });
  runList(RunList::Update);
  eachSystem([&](System& sys) { sys.afterUpdate(*this); });
  scheduler_.resumeFrame();
  eachSystem([&](System& sys) { sys.afterSequences(*this); });
  eachSystem([&](System& sys) { sys.animate(*this); });
  runList(RunList::LateUpdate);
  // Done before endFrame so that systems see the trees without the destroyed objects, and once
  // more after it for what those systems destroy.
  processDestructions();
  eachSystem([&](System& sys) { sys.endFrame(*this); });
  processDestructions();
  compactRunLists();
  if (loadRequested_) {
    // Cleared before the load, so a request made by the new scene's hooks is kept for the next
    // frame.
    loadRequested_ = false;
    performSceneLoad(pendingLoad_);
    processDestructions();
    compactRunLists();
  }
  inFrame_ = false;
}

void World::run(double seconds) {
  const double frame = static_cast<double>(settings_.realDelta);
  // Rounds up to whole frames, but forgives a tiny excess from the division: 4.0000005 gives 4
  // frames, 4.1 gives 5.
  const auto frames = static_cast<long long>(std::ceil(seconds / frame - 1e-6));
  for (long long i = 0; i < frames; ++i) step(settings_.realDelta);
}

void World::runFrames(int frames) {
  for (int i = 0; i < frames; ++i) step(settings_.realDelta);
}

// The condition is tested before each frame, so one that already holds runs none. The limit counts
// real time, which advances even while the world is covered.
void World::runUntil(const std::function<bool()>& condition, double maxSeconds) {
  const double end = time_.realtime + maxSeconds;
  while (!condition() && time_.realtime < end) step(settings_.realDelta);
}

System* World::findSystem(std::type_index type) const {
  for (auto& [t, s] : systems_)
    if (t == type) return s.get();
  return nullptr;
}

namespace {
std::string readableName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence free as the deleter. If it fails, the raw
  // name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
}  // namespace

// Faults in how the runtime is put together: told on stderr, as the run stops here.
void World::missingSystem(const std::type_info& type) {
  fmt::print(stderr, "The world has no {}: it is installed with addSystem before use\n",
             readableName(type.name()));
  std::abort();
}

void World::addSystem(std::type_index type, std::unique_ptr<System> system) {
  if (findSystem(type)) {
    fmt::print(stderr, "The world already has a {}\n", readableName(type.name()));
    std::abort();
  }
  const int order = system->order();
  // Inserts before the first system with a higher order, so equal orders keep the order of
  // installation: 15 goes between 10 and 20, and a second 20 after the first.
  auto it = std::find_if(systems_.begin(), systems_.end(),
                         [order](auto& p) { return p.second->order() > order; });
  systems_.emplace(it, type, std::move(system));
  systemList_.clear();
  for (auto& [t, sys] : systems_) systemList_.push_back(sys.get());
}

// Null and repeated observers are ignored, so each is told once per event. Only the pointer is
// kept, so an observer must be removed before it is destroyed.
void World::addObserver(WorldObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void World::removeObserver(WorldObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace platform
