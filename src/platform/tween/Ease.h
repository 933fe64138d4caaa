#pragma once

#include <cstdint>

namespace platform {

enum class Ease : std::uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};

// Maps normalised time [0, 1] to progress; elastic and back curves leave [0, 1].
float evaluate(Ease ease, float t);

}  // namespace platform
