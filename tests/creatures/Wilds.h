#pragma once
// A story level under way on open walkable ground, for animals placed into it from scene
// content: a 80 m square of ground with its navigation mesh, and a horse (tagged "Player",
// a kinematic sphere) carrying the body the dangerous animals chase (tagged "Animal").

#include "creatures/MultipleKill.h"

#include "support/ContentScene.h"
#include "support/GameFixture.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace creatures_test {

using namespace game_test;

// An animal's clips and parts, for scene texts.
inline constexpr std::string_view kClips = R"({"type": "Animation", "playAutomatically": false, "clips": [
    {"name": "Idle", "wrapMode": "Loop"}, {"name": "Walk", "wrapMode": "Loop"}, {"name": "Run", "wrapMode": "Loop"},
    {"name": "Attack", "wrapMode": "Loop"}, {"name": "Death", "length": 2}]})";

struct Wilds {
  Launch l{GameplayOptions{.levels = 1, .tasks = 1}};
  GameObject* horse = nullptr;

  explicit Wilds(std::string_view objects) {
    log::clear();
    l.play(1);
    l.gm->OK_Objective();
    l.world.step();
    const std::string text = std::string(R"({"include": ["assets/common.json"], "objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
          {"type": "NavWalkable", "size": [80, 1, 80]}, {"type": "BoxCollider", "size": [80, 1, 80]}]},
        {"name": "Horse", "tag": "Player", "position": [-30, 0, -30], "components": [
          {"type": "SphereCollider", "radius": 0.5, "center": [0, 1, 0]}, {"type": "Rigidbody", "isKinematic": true}],
         "children": [{"name": "Body", "tag": "Animal", "position": [0, 0, 0]}]})") +
                             (objects.empty() ? "" : ",\n") + std::string(objects) + "]}";
    EXPECT_TRUE(buildScene(l.world, text));
    l.world.system<NavSystem>().build();
    horse = l.world.find("Horse");
    l.world.step();
  }
  ~Wilds() { game::MultipleKill::instance.reset(); }
  Wilds(const Wilds&) = delete;
  Wilds& operator=(const Wilds&) = delete;

  GameObject* find(std::string_view path) { return l.world.find(path); }
  template <class T>
  T* get(std::string_view path) {
    GameObject* o = find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<T>() : nullptr;
  }
  // The horse rides to a spot at once; its trigger entries come with the next fixed steps.
  void rideTo(const Vec3& spot) {
    horse->transform().setPosition(spot);
    l.world.run(0.05);
  }
  void run(double seconds) { l.world.run(seconds); }
};

}  // namespace creatures_test
