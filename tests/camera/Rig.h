#pragma once
// Camera and control components placed from scene content into a world of their own,
// one fixed step in every frame.

#include "support/ContentScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace camera_test {

using namespace platform;
using game_test::buildScene;
using game_test::logLinesWith;

// Heading of a direction on the ground plane, degrees: 0 along +z, 90 along +x.
inline float headingOf(const Vec3& direction) {
  return std::atan2(direction.x, direction.z) * math::kRad2Deg;
}

struct Rig {
  World world;

  explicit Rig(std::string_view objects) {
    log::clear();
    world.setRegistry(&game_test::gameRegistry());
    world.setRealDelta(0.02f);
    EXPECT_TRUE(buildScene(world, std::string(R"({"include": ["assets/common.json"], "objects": [)") +
                                      std::string(objects) + "]}"));
  }

  GameObject* find(std::string_view path) {
    GameObject* o = world.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  template <class T>
  T* get(std::string_view path) {
    GameObject* o = find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  Transform& at(std::string_view path) { return find(path)->transform(); }
};

}  // namespace camera_test
