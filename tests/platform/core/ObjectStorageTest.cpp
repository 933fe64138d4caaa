// How a scene object keeps its parts: components and children in one field, the tag
// as a place in the tag table, component handles through a side table, and a start
// queue that gives back the block a large spawn grew.

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct A : Behaviour {};
struct B : Behaviour {};
struct C : Behaviour {};

struct Starter : Behaviour {
  static inline std::vector<int>* started = nullptr;
  int id = 0;
  void onStart() override { started->push_back(id); }
};

std::vector<const Component*> componentsOf(const GameObject& o) {
  std::vector<const Component*> out;
  for (const auto& c : o.components()) out.push_back(c.get());
  return out;
}

// The first child moves the single component held in place to the shared block, and
// later components grow that block: order, children and lookups hold through both.
TEST(ObjectStorage, ComponentsAndChildrenShareOneFieldInOrder) {
  World world;
  GameObject* o = world.createObject("o");
  A* a = o->addComponent<A>();
  GameObject* first = world.createObject("first", o);
  B* b = o->addComponent<B>();
  C* c = o->addComponent<C>();
  A* a2 = o->addComponent<A>();
  GameObject* second = world.createObject("second", o);
  EXPECT_EQ(componentsOf(*o), (std::vector<const Component*>{a, b, c, a2}));
  EXPECT_EQ(o->children(), (std::vector<GameObject*>{first, second}));
  EXPECT_EQ(o->getComponent<C>(), c);
  EXPECT_EQ(o->find("second"), second);
  EXPECT_EQ(second->parent(), o);

  world.destroy(b);
  world.destroy(first);
  world.step();
  EXPECT_EQ(componentsOf(*o), (std::vector<const Component*>{a, c, a2}));
  EXPECT_EQ(o->children(), (std::vector<GameObject*>{second}));

  // A leaf whose only component goes keeps working with none.
  GameObject* leaf = world.createObject("leaf");
  B* only = leaf->addComponent<B>();
  world.destroy(only);
  world.step();
  EXPECT_TRUE(leaf->components().empty());
  C* later = leaf->addComponent<C>();
  EXPECT_EQ(leaf->getComponent<C>(), later);
}

// Handles to components live in a side table: a component made in a destroyed one's
// memory gets its own handle, and the old handle stays empty.
TEST(ObjectStorage, ComponentHandlesDoNotPassToTheNextComponentInTheSameMemory) {
  World world;
  GameObject* o = world.createObject("o");
  A* first = o->addComponent<A>();
  Ref<A> old(first);
  Ref<Component> again(first);  // a second handle shares the anchor
  EXPECT_EQ(again.get(), first);
  world.destroy(first);
  world.step();
  EXPECT_FALSE(old);
  EXPECT_FALSE(again);
  A* next = o->addComponent<A>();
  Ref<A> fresh(next);
  EXPECT_FALSE(old);
  EXPECT_EQ(fresh.get(), next);
}

// Tags past the first block of the table keep their texts, and objects compare and
// find by text.
TEST(ObjectStorage, TagsKeepTheirTextsAcrossTheTable) {
  World world;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 600; ++i) {
    GameObject* o = world.createObject("o");
    o->setTag("tag " + std::to_string(i));
    objects.push_back(o);
  }
  const std::string& early = objects[3]->tag();
  for (int i = 0; i < 600; ++i) {
    EXPECT_EQ(objects[static_cast<std::size_t>(i)]->tag(), "tag " + std::to_string(i));
    EXPECT_TRUE(objects[static_cast<std::size_t>(i)]->compareTag("tag " + std::to_string(i)));
  }
  EXPECT_EQ(early, "tag 3");
  EXPECT_EQ(world.findWithTag("tag 517"), objects[517]);
  EXPECT_EQ(world.createObject("fresh")->tag(), "Untagged");
  objects[0]->setTag("tag 517");
  EXPECT_EQ(world.findAllWithTag("tag 517"), (std::vector<GameObject*>{objects[0], objects[517]}));
}

// After a spawn larger than the start queue keeps, the next spawns still start once
// each, in the order they were made.
TEST(ObjectStorage, StartsKeepTheirOrderAfterALargeSpawn) {
  World world;
  std::vector<int> started;
  Starter::started = &started;
  auto spawn = [&](int from, int count) {
    for (int i = from; i < from + count; ++i) world.createObject("s")->addComponent<Starter>()->id = i;
  };
  spawn(0, 5000);
  world.step();
  spawn(5000, 3);
  world.step();
  spawn(5003, 2000);
  world.step();
  Starter::started = nullptr;
  ASSERT_EQ(started.size(), 7003u);
  for (std::size_t i = 0; i < started.size(); ++i) ASSERT_EQ(started[i], static_cast<int>(i));
}

}  // namespace
