#pragma once
// Seeded per world so runs are reproducible.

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
  std::uint32_t next();

 private:
  std::uint64_t state_ = 0;
};

}  // namespace platform
