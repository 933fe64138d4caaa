#include "platform/core/Random.h"

namespace platform {

void Random::setSeed(std::uint64_t seed) {
  state_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  next();
}

std::uint32_t Random::next() {
  // PCG-XSH-RR: small, fast and the same on every platform.
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ull + 1442695040888963407ull;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // Masking keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::value() {
  // 24 bits over [0, 2^24] inclusive of both ends.
  const std::uint32_t v = next() % (1u << 24 | 1u);
  return static_cast<float>(v) / static_cast<float>(1u << 24);
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

glm::vec3 Random::insideUnitSphere() {
  // Rejection keeps the spread even; a draw is taken about twice on average.
  for (;;) {
    const float x = range(-1.0f, 1.0f);
    const float y = range(-1.0f, 1.0f);
    const float z = range(-1.0f, 1.0f);
    if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
  }
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  // Subtracting in 64 bits keeps ranges wider than INT_MAX from overflowing.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(static_cast<std::int64_t>(a) + next() % span);
}

}  // namespace platform
