/*
 * Drives a world frame by frame and checks which hooks its components get, and in what order.
 * Recorders write lines such as "a:create" into a journal shared by the test, and the tests
 * compare those lines after activating, reparenting, destroying or loading. Create and enable run
 * as soon as an object becomes active, unless an assembly holds them back; start waits for the
 * next step and comes before the first update. Destruction and scene changes requested during a
 * frame take effect at its end, so most tests need a step between the request and the check.
 */
#include "Fixtures.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using fixtures::Journal;
using fixtures::Recorder;

namespace {

// Builds objects with recorders inside an assembly, so hooks run as they would at a load.
struct World1 {
  // Members are destroyed in reverse order of declaration, so the journal has to stay above the
  // world.
  Journal j;  // outlives the world, whose teardown still reports
  World world;
  Recorder* make(const char* name, GameObject* parent = nullptr, bool active = true) {
    GameObject* o = world.createObject(name, parent);
    // Switching the object off before the recorder is added keeps create and enable from running;
    // a later activation then delivers both.
    if (!active) o->setActive(false);
    return fixtures::addRecorder(o, j, name);
  }
};

// The checks before the step show that activation alone does not start or update anything. A
// single step then does both, start first.
TEST(Lifecycle, CreateEnableRunInsideActivationStartBeforeFirstUpdate) {
  World1 w;
  Recorder* a = w.make("a");
  EXPECT_EQ(w.j.lines, (std::vector<std::string>{"a:create", "a:enable"}));
  EXPECT_EQ(a->updates, 0);
  w.world.step();
  EXPECT_EQ(w.j.lines, (std::vector<std::string>{"a:create", "a:enable", "a:start"}));
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(a->lateUpdates, 1);
}

TEST(Lifecycle, InactiveObjectCreatedOnFirstActivationThroughParent) {
  World1 w;
  GameObject* parent = w.world.createObject("parent");
  parent->setActive(false);
  w.make("child", parent);
  EXPECT_TRUE(w.j.lines.empty());
  parent->setActive(true);
  EXPECT_EQ(w.j.lines, (std::vector<std::string>{"child:create", "child:enable"}));
  parent->setActive(true);  // already active: nothing
  EXPECT_EQ(w.j.lines.size(), 2u);
  parent->setActive(false);
  // Create happens once in an object's life, while enable and disable repeat with every change of
  // activity.
  parent->setActive(true);
  EXPECT_EQ(w.j.lines, (std::vector<std::string>{"child:create", "child:enable", "child:disable",
                                                  "child:enable"}));
  EXPECT_EQ(w.j.count("child:create"), 1);
}

TEST(Lifecycle, StartPhaseRepeatsForObjectsActivatedByAStart) {
  World1 w;
  Recorder* later = w.make("later", nullptr, false);
  Recorder* first = w.make("first");
  // The object is activated in the middle of the start phase, after the queue was first filled.
  // The phase has to go round again, or "later" would miss its start and its update in this frame.
  first->whenStarted = [&](Recorder&) { later->gameObject().setActive(true); };
  w.world.step();
  EXPECT_TRUE(w.j.has("later:start"));
  EXPECT_EQ(later->updates, 1);
}

TEST(Lifecycle, AssemblyDefersHooksUntilReleased) {
  World1 w;
  {
    World::Assembly hold(w.world);
    w.make("x");
    // An inactive object gets nothing even when the assembly is released; its hooks wait for its
    // own activation.
    w.make("y", nullptr, false);
    EXPECT_TRUE(w.j.lines.empty());
  }
  EXPECT_EQ(w.j.lines, (std::vector<std::string>{"x:create", "x:enable"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrUpdated) {
  Journal j;
  World w;
  GameObject* o = w.createObject("o");
  // The object is switched off first so that the recorder can be disabled before any hook runs. On
  // an active object, adding it would already have enabled it.
  o->setActive(false);
  auto* r = fixtures::addRecorder(o, j, "r");
  r->setEnabled(false);
  o->setActive(true);
  w.step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"r:create"}));
  EXPECT_EQ(r->updates, 0);
  r->setEnabled(true);
  w.step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"r:create", "r:enable", "r:start"}));
  EXPECT_EQ(r->updates, 1);
}

TEST(Lifecycle, DestructionTakesEffectAtEndOfFrame) {
  World1 w;
  Recorder* a = w.make("a");
  w.world.step();
  // Only the handles may be looked at after the next step, as the plain pointer then refers to a
  // destroyed component.
  Ref<Recorder> ref(a);
  Ref<GameObject> obj(&a->gameObject());
  a->whenUpdated = [&](Recorder& self) { self.world().destroy(&self.gameObject()); };
  w.world.step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(obj);
  EXPECT_TRUE(w.j.has("a:disable"));
  EXPECT_TRUE(w.j.has("a:destroy"));
}

// The start queue holds plain pointers: a component that dies while queued must leave
// no entry behind, even when a new component takes its memory before the next start.
TEST(Lifecycle, ComponentsDyingWhileQueuedToStartAreSkipped) {
  World1 w;
  Recorder* spawner = w.make("spawner");
  w.world.step();
  int round = 0;
  // Runs during update, when this frame's start phase is over, so both new recorders are queued
  // for the next frame. The round counter limits this to one frame; without it every step would
  // add another pair.
  spawner->whenUpdated = [&](Recorder& self) {
    if (round++ > 0) return;
    Recorder* gone = fixtures::addRecorder(self.world().createObject("gone"), w.j, "gone");
    fixtures::addRecorder(self.world().createObject("kept"), w.j, "kept");
    self.world().destroy(&gone->gameObject());
  };
  w.world.step();  // both queued; "gone" is destroyed at the end of the frame
  w.make("next");  // made where "gone" was, queued behind "kept"
  w.world.step();
  EXPECT_FALSE(w.j.has("gone:start"));
  EXPECT_TRUE(w.j.has("gone:destroy"));
  const auto kept = std::find(w.j.lines.begin(), w.j.lines.end(), "kept:start");
  const auto next = std::find(w.j.lines.begin(), w.j.lines.end(), "next:start");
  ASSERT_NE(kept, w.j.lines.end());
  ASSERT_NE(next, w.j.lines.end());
  // A stale entry for "gone" stood ahead of "kept". If it now reached the component made in the
  // same memory, "next" would start too early or twice, which the order and the count would both
  // show.
  EXPECT_LT(kept, next);
  EXPECT_EQ(w.j.count("next:start"), 1);
}

TEST(Lifecycle, DestroyedInOwnCreationGetsNoFurtherCalls) {
  World1 w;
  GameObject* o = w.world.createObject("copy");
  o->setActive(false);
  auto* r = fixtures::addRecorder(o, w.j, "copy");
  // The callback must be set while the object is inactive, because create runs as soon as the
  // object is activated.
  r->whenCreated = [](Recorder& self) { self.world().destroy(&self.gameObject()); };
  o->setActive(true);
  w.world.runFrames(2);
  // Enable and start are dropped, and so are disable and destroy, since the component was never
  // enabled.
  EXPECT_EQ(w.j.lines, (std::vector<std::string>{"copy:create"}));
}

TEST(Lifecycle, ChildrenDestroyedWithParentAndHandlesEmpty) {
  World1 w;
  GameObject* parent = w.world.createObject("p");
  Recorder* child = w.make("c", parent);
  Ref<Recorder> ref(child);
  // Destroying the parent is enough: the child goes with it at the end of the frame, although
  // nothing names the child.
  w.world.destroy(parent);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  w.world.step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(w.j.has("c:destroy"));
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
  World1 w;
  Recorder* r = w.make("o");
  GameObject* o = &r->gameObject();
  // Passing the component and not its object removes that component alone, so the object pointer
  // stays usable below.
  w.world.destroy(r);
  w.world.step();
  EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
  EXPECT_TRUE(w.j.has("o:destroy"));
}

TEST(Lifecycle, UpdateOnlyForOverriddenHooks) {
  // Overrides nothing, so it must not take a place in the update list: two components are added
  // but one is counted.
  struct Plain : Behaviour {};
  struct Updating : Behaviour {
    void onUpdate() override {}
  };
  World w;
  w.createObject("a")->addComponent<Plain>();
  w.createObject("b")->addComponent<Updating>();
  w.step();
  EXPECT_EQ(w.runningCount(RunList::Update), 1u);
  EXPECT_EQ(w.runningCount(RunList::FixedUpdate), 0u);
}

TEST(Lifecycle, SceneLoadOrderAndSurvivors) {
  Journal j;
  auto source = std::make_shared<CodeSceneSource>();
  Ref<GameObject> firstSceneObject;
  // A scene made in code is a function that fills the world. Scenes are numbered in the order they
  // are added, so "one" is 0 and "two" is 1.
  source->add("one", [&](World& w) {
    GameObject* keep = w.createObject("keeper");
    fixtures::addRecorder(keep, j, "keeper");
    w.keepAcrossLoads(keep);
    GameObject* local = w.createObject("local");
    fixtures::addRecorder(local, j, "local");
    firstSceneObject = Ref<GameObject>(local);
  });
  source->add("two", [&](World& w) {
    fixtures::addRecorder(w.createObject("fresh"), j, "fresh");
  });
  World w;
  w.setSceneSource(source);
  ASSERT_TRUE(w.loadSceneNow("one"));
  EXPECT_EQ(w.activeSceneName(), "one");
  EXPECT_EQ(w.activeSceneIndex(), 0);
  w.step();
  // Drops the lines of the first scene and its first frame. What follows then shows the load
  // alone, and a "keeper:start" found later could only be a second start.
  j.clear();

  w.loadScene(1);
  EXPECT_EQ(w.activeSceneName(), "one");  // takes effect at the end of the frame
  w.step();
  EXPECT_EQ(w.activeSceneName(), "two");
  EXPECT_FALSE(firstSceneObject);
  // The order of a load: the old scene is torn down, the new one is created and enabled, and then
  // the survivors are told. "fresh" belongs to the new scene and gets no sceneLoaded.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"local:disable", "local:destroy", "fresh:create",
                                                "fresh:enable", "keeper:sceneLoaded"}));
  EXPECT_NE(w.find("keeper"), nullptr);
  w.step();
  EXPECT_TRUE(j.has("fresh:start"));
  EXPECT_FALSE(j.has("keeper:start"));
}

TEST(Lifecycle, ObjectKeptByItsOwnSceneHearsOnlyLaterLoads) {
  Journal j;
  auto source = std::make_shared<CodeSceneSource>();
  source->add("one", [&](World& w) {
    GameObject* o = w.createObject("manager");
    auto* r = fixtures::addRecorder(o, j, "manager");
    // The callback can be set after the recorder is added because hooks are held back while the
    // scene is being filled. The object therefore marks itself as kept during the very load that
    // made it, and must not hear of that load.
    r->whenCreated = [](fixtures::Recorder& self) { self.world().keepAcrossLoads(&self.gameObject()); };
  });
  source->add("two", [](World&) {});
  World w;
  w.setSceneSource(source);
  ASSERT_TRUE(w.loadSceneNow(0));
  EXPECT_FALSE(j.has("manager:sceneLoaded"));
  w.step();
  w.loadScene(1);
  w.step();
  EXPECT_EQ(j.count("manager:sceneLoaded"), 1);
}

TEST(Lifecycle, UnknownSceneLogsAndKeepsTheCurrentOne) {
  auto source = std::make_shared<CodeSceneSource>();
  source->add("only", [](World& w) { w.createObject("thing"); });
  World w;
  w.setSceneSource(source);
  ASSERT_TRUE(w.loadSceneNow(0));
  log::clear();
  w.loadScene("missing");
  // An index outside the list is refused just like an unknown name; the step shows that neither
  // request was left pending.
  w.loadScene(7);
  w.step();
  EXPECT_EQ(w.activeSceneName(), "only");
  EXPECT_NE(w.find("thing"), nullptr);
  EXPECT_TRUE(log::contains("Scene 'missing' couldn't be loaded: it is not in the scene list"));
}

TEST(Lifecycle, LastLoadRequestOfTheFrameWins) {
  auto source = std::make_shared<CodeSceneSource>();
  for (const char* n : {"a", "b", "c"}) source->add(n, [](World&) {});
  World w;
  w.setSceneSource(source);
  ASSERT_TRUE(w.loadSceneNow(0));
  w.loadScene("b");
  w.loadScene("c");
  // A request that fails does not cancel the valid one before it: "c" has replaced "b", and "nope"
  // changes nothing.
  w.loadScene("nope");
  w.step();
  EXPECT_EQ(w.activeSceneName(), "c");
}

TEST(Lifecycle, FindByPathIncludesInactiveAndTags) {
  World w;
  GameObject* canvas = w.createObject("Canvas");
  GameObject* story = w.createObject("Story", canvas);
  GameObject* ok = w.createObject("OK", story);
  story->setActive(false);
  ok->setTag("Player");
  EXPECT_EQ(w.find("Canvas/Story/OK"), ok);
  EXPECT_EQ(w.find("Canvas/Nope"), nullptr);
  EXPECT_EQ(ok->path(), "Canvas/Story/OK");
  // The object itself is active, but its parent is not. Search by tag goes by activity in the
  // hierarchy, while search by path ignores it.
  EXPECT_EQ(w.findWithTag("Player"), nullptr);  // inactive
  story->setActive(true);
  EXPECT_EQ(w.findWithTag("Player"), ok);
}

// A transform finds its object (and so its parent) from its own address.
TEST(Lifecycle, TransformsFollowTheirObjectThroughReparenting) {
  World1 w;
  GameObject* a = w.world.createObject("a");
  GameObject* b = w.world.createObject("b");
  GameObject* c = w.world.createObject("c", a);
  for (GameObject* o : {a, b, c}) EXPECT_EQ(&o->transform().gameObject(), o);
  EXPECT_EQ(c->transform().parent(), &a->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  a->transform().setPosition(Vec3(1.0f, 0.0f, 0.0f));
  b->transform().setPosition(Vec3(0.0f, 5.0f, 0.0f));
  // With false the local position is kept, not the world position. The child has a local position
  // of zero, so it moves from (1, 0, 0) under "a" to (0, 5, 0) under "b".
  c->setParent(b, false);
  EXPECT_EQ(c->transform().parent(), &b->transform());
  EXPECT_FLOAT_EQ(c->transform().position().y, 5.0f);
  EXPECT_FLOAT_EQ(c->transform().position().x, 0.0f);
}

TEST(Lifecycle, ReparentingUnderInactiveParentDeactivates) {
  World1 w;
  GameObject* off = w.world.createObject("off");
  off->setActive(false);
  Recorder* r = w.make("r");
  r->gameObject().setParent(off);
  EXPECT_FALSE(r->gameObject().activeInHierarchy());
  EXPECT_TRUE(w.j.has("r:disable"));
  r->gameObject().setParent(nullptr);
  EXPECT_TRUE(r->gameObject().activeInHierarchy());
  // One enable comes from being made active and the other from leaving the inactive parent.
  EXPECT_EQ(w.j.count("r:enable"), 2);
}

}  // namespace

namespace {

// Each start makes an object whose recorder does the same: content copying itself.
void spawnOnStart(World& world, fixtures::Journal& j, int& made) {
  GameObject* o = world.createObject("copy");
  Recorder* r = fixtures::addRecorder(o, j, "copy");
  // The references captured here must outlive the world's steps. The call is not deep recursion:
  // it only makes and queues the next object, and returns before that one starts.
  r->whenStarted = [&world, &j, &made](Recorder&) {
    ++made;
    spawnOnStart(world, j, made);
  };
}

TEST(Lifecycle, AStartPhaseThatKeepsMakingStartersStopsWithOneErrorAndAFault) {
  World1 w;
  int made = 0;
  log::clear();
  spawnOnStart(w.world, w.j, made);
  EXPECT_TRUE(w.world.fault().empty());
  w.world.step();  // returns: game time goes on
  // Each round starts one object, which makes one more, so the number of starts equals the number
  // of rounds allowed. The object made in the last round is never started.
  EXPECT_EQ(made, World::kMaxStartRounds);
  EXPECT_NE(w.world.fault().find("kept creating objects"), std::string::npos);
  std::size_t errors = 0;
  // The comparison adds one for each error line, so the whole runaway phase must be reported once
  // and not once per round.
  for (const auto& l : log::lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1u);
  w.world.step();
  EXPECT_EQ(made, World::kMaxStartRounds);  // the dropped starts do not come back
}

}  // namespace
