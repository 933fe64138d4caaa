/*
 * Loads two scenes in turn into one world, each with a keeper component under its own root, and
 * checks which keeper remains. A keeper passes itself and a static handle to keepFirstInstance
 * when it is created. The fixture clears that handle, loads A and then B with a step after each,
 * and remembers both keepers. The tests then look at the world for what survived, and at what
 * happens once the first keeper is destroyed. The handle outlives the world, so it has to be
 * cleared before and after each run.
 */
#include "common/FirstInstance.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::CopyLeaves;
using platform::GameObject;
using platform::World;

template <CopyLeaves Leaves>
class Keeper : public platform::Behaviour {
 public:
  // Static in a template, so there is one handle for each value of `Leaves` and the two ways of
  // leaving do not disturb each other.
  static inline platform::Ref<Keeper> instance;
  bool copy = false;
  // A false result means that another instance was there first.
  void onCreate() override { copy = !game::keepFirstInstance(*this, instance, Leaves); }
};

// Two scenes, each with the keeper under a shared root beside another object.
template <CopyLeaves Leaves>
struct TwoScenes {
  World world;
  Keeper<Leaves>* first = nullptr;
  Keeper<Leaves>* later = nullptr;

  TwoScenes() {
    Keeper<Leaves>::instance.reset();
    auto source = std::make_shared<platform::CodeSceneSource>();
    for (const char* scene : {"A", "B"})
      source->add(scene, [this, scene](World& w) {
        GameObject* root = w.createObject(std::string("Root") + scene);
        w.createObject("Other", root);
        // Scene A's keeper finds `first` empty and fills it; scene B's goes to `later`.
        auto* k = w.createObject("Keeper", root)->addComponent<Keeper<Leaves>>();
        (first ? later : first) = k;
      });
    world.setSceneSource(source);
    world.loadSceneNow("A");
    world.step();
    world.loadSceneNow("B");
    world.step();
  }
  ~TwoScenes() { Keeper<Leaves>::instance.reset(); }
};

template <CopyLeaves Leaves>
void expectFirstStaysAndCopyLeaves(bool copyObjectStays) {
  TwoScenes<Leaves> r;
  ASSERT_TRUE(r.first && r.later);
  EXPECT_EQ(Keeper<Leaves>::instance.get(), r.first);
  EXPECT_FALSE(r.first->copy);
  EXPECT_TRUE(r.world.survivesLoads(r.first->gameObject()));
  EXPECT_NE(r.world.find("RootA/Other"), nullptr) << "the first one's root is kept whole";
  EXPECT_EQ(r.world.find("RootB/Keeper") != nullptr, copyObjectStays);
  GameObject* rootB = r.world.find("RootB");
  ASSERT_NE(rootB, nullptr) << "the copy's root stays with its scene";
  EXPECT_FALSE(r.world.survivesLoads(*rootB)) << "a copy is never kept";
  EXPECT_NE(r.world.find("RootB/Other"), nullptr);
  if (GameObject* k = r.world.find("RootB/Keeper")) {
    // The object stayed, but without its component.
    EXPECT_EQ(k->getComponent<Keeper<Leaves>>(), nullptr);
  }
}

TEST(KeepFirstInstance, TheFirstSurvivesLoadsAndALaterCopyLeavesWithoutBeingKept) {
  {
    SCOPED_TRACE("with its object");
    expectFirstStaysAndCopyLeaves<CopyLeaves::WithItsObject>(false);
  }
  {
    SCOPED_TRACE("alone");
    expectFirstStaysAndCopyLeaves<CopyLeaves::Alone>(true);
  }
}

TEST(KeepFirstInstance, OnceTheFirstIsGoneTheNextOneStays) {
  TwoScenes<CopyLeaves::WithItsObject> r;
  r.world.destroy(&r.first->gameObject());
  // The destroyed keeper is gone, and its handle empty, after this step.
  r.world.step();
  EXPECT_FALSE(Keeper<CopyLeaves::WithItsObject>::instance);
  GameObject* o = r.world.createObject("Next");
  auto* next = o->addComponent<Keeper<CopyLeaves::WithItsObject>>();
  r.world.step();
  EXPECT_EQ(Keeper<CopyLeaves::WithItsObject>::instance.get(), next);
  EXPECT_TRUE(r.world.survivesLoads(*o));
}

}  // namespace
