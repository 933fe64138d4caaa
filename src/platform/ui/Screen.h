#pragma once
// The screen the UI is laid out on, in pixels, origin bottom-left. Headless runs keep
// the phone's landscape size; a desktop window sets its own size here, and the
// renderer reads it from the same place:
//   world.system<ScreenSystem>().setSize(1280, 720);

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace platform {

struct Screen {
  int width = 1920;
  int height = 1080;
  Vec2 size() const { return Vec2(static_cast<float>(width), static_cast<float>(height)); }
};

class ScreenSystem final : public System {
 public:
  // Built on first use: a world with no window keeps the phone's landscape size.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit ScreenSystem(World& world);

  const Screen& screen() const { return screen_; }
  int width() const { return screen_.width; }
  int height() const { return screen_.height; }
  Vec2 size() const { return screen_.size(); }
  // A size that is not positive in both directions is refused (logged); the old one stays.
  bool setSize(int width, int height);

 private:
  Screen screen_;
};

}  // namespace platform
