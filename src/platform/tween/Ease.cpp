/*
 * Turns a normalised time into an eased fraction with a closed formula per curve. evaluate()
 * settles both ends first, so the formulas work on times between 0 and 1. Nothing is stored
 * between calls, so equal inputs give equal results.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace platform {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
// Makes OutBack peak about 10% past the end, near t = 0.58.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1, with low points 0, 0.75, 0.9375 and 0.984375. For t = 0.5 the
// second applies: t becomes about -0.0455 and the result is about 0.7656.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float evaluate(Ease ease, float t) {
  // Linear passes negative times through unchanged; the other curves start at exactly 0.
  if (t <= 0.0f) return ease == Ease::Linear ? t : 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: {
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u;
      const float v = u - 1.0f;
      return -0.5f * (v * (v - 2.0f) - 1.0f);
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u;
      const float v = u - 2.0f;
      return 0.5f * (v * v * v + 2.0f);
    }
    case Ease::InSine: return 1.0f - std::cos(t * kTwoPi / 4.0f);
    case Ease::OutSine: return std::sin(t * kTwoPi / 4.0f);
    case Ease::InOutSine: return -0.5f * (std::cos(t * kTwoPi / 2.0f) - 1.0f);
    // Shifting by a quarter period, s, puts the sine at -1 when u is 0, so the curve arrives at 1.
    case Ease::InElastic: {
      // Amplitude 1, period 0.3 of the duration.
      constexpr float p = 0.3f, s = p / 4.0f;
      const float u = t - 1.0f;
      return -(std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      constexpr float p = 0.3f, s = p / 4.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      constexpr float p = 0.3f * 1.5f, s = p / 4.0f;
      const float u = t * 2.0f - 1.0f;
      if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p);
      return std::pow(2.0f, -10.0f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.0f;
    }
    case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::InOutBack: {
      // The larger factor offsets the halved height, keeping the overshoot near 10%.
      constexpr float s = kBack * 1.525f;
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      const float v = u - 2.0f;
      return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
    }
    case Ease::OutBounce: return outBounce(t);
  }
  // Reached just by a value outside the enum.
  return t;
}

}  // namespace platform
