#pragma once
// Seeded per world so runs are reproducible.

#include <glm/vec3.hpp>

#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);

  // A float in [a, b]: either end may come out.
  float range(float a, float b);
  // An integer in [a, b): b never comes out; [a, a) gives a.
  int range(int a, int b);
  float value();  // [0, 1]
  // A point of the unit ball, evenly spread: its length is at most 1, and, like the ends
  // of a float range, the surface itself may come out. Each axis is a float in [-1, 1].
  glm::vec3 insideUnitSphere();
  std::uint32_t next();

 private:
  std::uint64_t state_ = 0;
};

}  // namespace platform
