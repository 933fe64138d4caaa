#pragma once
// Effects built from scene content in a world that records its look: 50 frames a
// second with one physics step in each, the game's registry, and the timeline with its
// presentation recorder.

#include "support/ContentScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Materials.h"
#include "platform/render/Renderers.h"
#include "platform/timeline/PresentationRecorder.h"
#include "platform/timeline/Timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace effects_test {

using namespace platform;

struct Stage {
  World world;
  Timeline& timeline = world.addSystem<Timeline>();
  PresentationRecorder recorder{world, timeline};

  Stage() {
    world.setRegistry(&game_test::gameRegistry());
    world.setRealDelta(0.02f);
    log::clear();
  }

  bool build(std::string_view text) { return game_test::buildScene(world, text); }

  GameObject& at(const char* path) {
    GameObject* o = world.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? *o : *world.createObject("missing");
  }
  template <class T>
  T& component(const char* path) {
    T* c = at(path).getComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  // The colour (or another colour property) of material `slot` of the renderer at path.
  Color colour(const char* path, int slot = 0, std::string_view property = materials::kMainColor) {
    Material* m = component<Renderer>(path).materialAt(slot);
    EXPECT_NE(m, nullptr) << path << " [" << slot << "]";
    return m ? materials::getColor(*m, property).value_or(Color{-1, -1, -1, -1}) : Color{};
  }
  // Texts of the entries of a kind that start with `prefix`.
  std::vector<std::string> entries(std::string_view kind, std::string_view prefix = {}) const {
    std::vector<std::string> out;
    for (const auto& e : timeline.ofKind(kind))
      if (e.text.rfind(prefix, 0) == 0) out.push_back(e.text);
    return out;
  }
  std::size_t logLines(std::string_view containing) const {
    std::size_t n = 0;
    for (const auto& l : log::lines())
      if (l.text.find(containing) != std::string::npos) ++n;
    return n;
  }
};

inline constexpr float kEps = 1e-4f;

}  // namespace effects_test
