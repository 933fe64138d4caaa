/*
 * Compares the world matrix and rotation a transform serves with the same values worked out afresh
 * from the local ones up the parent chain. One test changes a short chain step by step; the other
 * makes seeded random changes to 1500 objects and checks the whole list twice a round, so a value
 * kept past a change shows up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// The world values worked out by walking the parents, as a transform did before it
// kept any: what it serves must match these bit for bit, as replays compare them.
glm::mat4 walkedMatrix(const Transform& t) {
  // Scale applies first, then rotation, then translation. The grouping of the products matters
  // too: floating-point matrix products are not associative, so another order could differ in the
  // last bits.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::toMat4(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  if (const Transform* p = t.parent()) return walkedMatrix(*p) * local;
  return local;
}

Quat walkedRotation(const Transform& t) {
  // Normalised at each level below the root, since doing it once at the end would round
  // differently. A root's rotation is returned as it stands.
  if (const Transform* p = t.parent()) return glm::normalize(walkedRotation(*p) * t.localRotation());
  return t.localRotation();
}

template <class T>
bool sameBits(const T& a, const T& b) {
  // Unlike ==, this tells -0.0 from 0.0 and accepts a NaN whose bits agree. T must have no
  // padding, whose bytes could differ.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void expectWalked(const GameObject& o, const char* when) {
  const Transform& t = o.transform();
  EXPECT_TRUE(sameBits(t.localToWorld(), walkedMatrix(t))) << o.name() << " matrix, " << when;
  EXPECT_TRUE(sameBits(t.rotation(), walkedRotation(t))) << o.name() << " rotation, " << when;
}

TEST(Transform, WorldValuesFollowEveryChangeUpTheChain) {
  World world;
  GameObject* a = world.createObject("a");
  GameObject* b = world.createObject("b", a);
  GameObject* c = world.createObject("c", b);
  GameObject* other = world.createObject("other");
  a->transform().setLocalPosition({1, 2, 3});
  b->transform().setLocalEulerAngles({0, 40, 10});
  b->transform().setLocalScale({2, 1, 0.5f});
  c->transform().setLocalPosition({0, 1, -4});
  other->transform().setLocalEulerAngles({30, 0, 0});
  expectWalked(*c, "first asked");
  const Vec3 before = c->transform().position();

  a->transform().setLocalEulerAngles({0, 90, 0});  // the grandparent turns
  expectWalked(*c, "grandparent turned");
  // Makes sure the turn really moved c; otherwise a stale value would have passed the check above.
  EXPECT_NE(c->transform().position(), before);

  b->transform().setLocalPosition({0, -0.0f, 5});  // a signed zero is a change too
  expectWalked(*c, "parent moved");
  c->setParent(other, false);
  expectWalked(*c, "reparented");
  c->setParent(nullptr, true);
  expectWalked(*c, "made a root");
  c->setParent(b, true);
  expectWalked(*c, "back under its parent");
}

// Far more transforms than the kept values have room for, changed, reparented,
// destroyed and made again (new objects may take freed addresses) in random order.
TEST(Transform, WorldValuesStayWalkedThroughChurn) {
  World world;
  Random random(7);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 1500; ++i) {
    // About one in four is a root. The upper bound of range has to be exclusive, or the index
    // could fall one past the end.
    GameObject* parent = objects.empty() || random.range(0, 4) == 0
                             ? nullptr
                             : objects[static_cast<std::size_t>(random.range(0, static_cast<int>(objects.size())))];
    objects.push_back(world.createObject("o", parent));
  }
  for (int round = 0; round < 6; ++round) {
    for (int k = 0; k < 300; ++k) {
      GameObject* o = objects[static_cast<std::size_t>(random.range(0, static_cast<int>(objects.size())))];
      switch (random.range(0, 4)) {
        case 0:
          o->transform().setLocalPosition({random.range(-5.0f, 5.0f), random.range(-5.0f, 5.0f), 0.0f});
          break;
        case 1:
          o->transform().setLocalEulerAngles({0.0f, random.range(0.0f, 360.0f), random.range(0.0f, 90.0f)});
          break;
        case 2:
          o->transform().setLocalScale(Vec3(random.range(0.5f, 2.0f)));
          break;
        default:
          if (o->parent()) o->setParent(nullptr, random.range(0, 2) == 0);
          break;
      }
    }
    for (GameObject* o : objects) expectWalked(*o, "after a round of changes");
    // Some leaves go, and as many new objects come under random parents.
    std::vector<GameObject*> kept;
    int gone = 0;
    for (GameObject* o : objects) {
      // Childless objects only, so no object kept in the list loses its parent.
      if (o->childCount() == 0 && random.range(0, 5) == 0) {
        world.destroy(o);
        ++gone;
      } else {
        kept.push_back(o);
      }
    }
    world.runFrames(1);
    // Destroyed objects leave the list before new parents are drawn from it. It grows as the loop
    // runs, so a new object can be the parent of a later one.
    objects = kept;
    for (int i = 0; i < gone; ++i)
      objects.push_back(world.createObject("new", objects[static_cast<std::size_t>(
                                                      random.range(0, static_cast<int>(objects.size())))]));
    for (GameObject* o : objects) expectWalked(*o, "after objects were replaced");
  }
}

}  // namespace
