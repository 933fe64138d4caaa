#pragma once
// The one full-screen slot shared by both advert services. A show reserves it at once
// (so a second show in the same frame is refused), covers the app when the advert
// opens and uncovers it when the advert closes. While covered no game frame runs.

#include "platform/core/World.h"

namespace platform {

class ScreenCover final : public System {
 public:
  // Built on first use: the slot starts free.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit ScreenCover(World& world) : world_(world) {}

  // A full-screen advert is about to open or is open.
  bool busy() const { return reserved_ > 0; }
  bool covering() const { return covering_ > 0; }

  void reserve() { ++reserved_; }
  void begin();
  void end();  // also gives back the reservation

 private:
  World& world_;
  int reserved_ = 0;
  int covering_ = 0;
};

}  // namespace platform
