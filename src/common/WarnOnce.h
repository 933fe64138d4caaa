#pragma once
// A reference the scene left unset or whose object is gone is reported once per component
// and reason, then the step is skipped quietly: a per-frame step would otherwise repeat
// its line every frame.
//
//   if (!agent) return once_.warn(kNoAgent, "Animal_AI on \"{}\": no navigation agent", name());

#include "platform/core/Log.h"

#include <cstdint>

namespace game {

class WarnOnce {
 public:
  // `reason` is a bit number below 32, one per kind of missing thing.
  template <class... Args>
  void warn(unsigned reason, fmt::format_string<Args...> format, Args&&... args) {
    const std::uint32_t bit = 1u << (reason & 31u);
    if (seen_ & bit) return;
    seen_ |= bit;
    platform::log::warning(fmt::format(format, std::forward<Args>(args)...));
  }
  bool warned(unsigned reason) const { return (seen_ >> (reason & 31u)) & 1u; }

 private:
  std::uint32_t seen_ = 0;
};

}  // namespace game
