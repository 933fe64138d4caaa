#pragma once
// Creature scenes written as content text: a world with the game's types, a flat
// navigation floor, wolves built the way the bundled level writes them, and the objects
// they meet.

#include "support/ContentScene.h"

#include "audio/SoundsManager.h"
#include "creatures/EnemyHealth.h"
#include "play/TaskController.h"
#include "play/gameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace creatures_test {

using namespace platform;
using game_test::buildScene;
using game_test::logLinesWith;

// A 200 x 200 floor with its top at y = 0.
inline constexpr const char* kFloor = R"(
    {"name": "Navigation", "components": [{"type": "NavMeshSettings", "cellSize": 0.3}]},
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "NavWalkable", "size": [200, 1, 200]}, {"type": "BoxCollider", "size": [200, 1, 200]}]})";

// A wolf as the bundled level writes one: controller, clips, agent, wander, health and
// chase. `extra` is more of the Enemy's fields, `chase` more of FollowPlayer's, `agent`
// the agent's settings.
inline constexpr const char* kWolfAgent = R"("speed": 5, "acceleration": 40, "stoppingDistance": 2)";
inline std::string wolf(std::string_view id, Vec3 at, std::string_view extra = "", std::string_view chase = "",
                        std::string_view agent = kWolfAgent) {
  return fmt::format(R"(
    {{"id": "{0}", "name": "{0}", "position": [{1}, {2}, {3}], "components": [
      {{"type": "CharacterController", "radius": 0.4, "height": 1.0, "center": [0, 0.5, 0]}},
      {{"type": "NavMeshAgent", {8}}},
      {{"type": "Animation", "playAutomatically": false, "clips": [
        {{"name": "Idle", "length": 1, "wrapMode": "Loop"}}, {{"name": "Walk", "length": 1, "wrapMode": "Loop"}},
        {{"name": "Run", "length": 1, "wrapMode": "Loop"}}, {{"name": "Attack", "length": 1}},
        {{"name": "Death", "length": 1}}]}},
      {{"type": "Enemy", "minPositionX": -5, "maxPostionX": 5, "minPositionZ": -5, "maxPositionZ": 5{4}{5}}},
      {{"type": "EnemyHealth"}},
      {{"type": "FollowPlayer", "EnemyHealth": "#{0}"{6}{7}}}]}})",
                     id, at.x, at.y, at.z, extra.empty() ? "" : ", ", extra, chase.empty() ? "" : ", ",
                     chase, agent);
}

struct Stage {
  World world;

  Stage() {
    world.setRegistry(&game_test::gameRegistry());
    log::clear();
  }
  ~Stage() {
    // Class-wide handles outlive the world; the next test starts without them.
    game::EnemyHealth::instance.reset();
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // Builds the objects (a list of content objects, comma-separated) and the mesh.
  bool build(std::string_view objects) {
    const bool ok = buildScene(world, fmt::format(R"({{"objects": [{}]}})", objects));
    world.system<NavSystem>().build();
    return ok;
  }
  GameObject& find(std::string_view path) {
    GameObject* o = world.find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& get(std::string_view path) {
    T* c = find(path).getComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  // What scene validation says about one component of the named type.
  static std::vector<RuleFinding> findings(std::string_view type, const Component& component) {
    return game_test::ruleFindings(game_test::gameRegistry(), type, component);
  }
};

}  // namespace creatures_test
