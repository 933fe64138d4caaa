/*
 * Stores the screen size the UI is laid out on, taking both dimensions together or, when either is
 * zero or negative, neither.
 */
#include "platform/ui/Screen.h"

#include "platform/core/Log.h"

namespace platform {

ScreenSystem::ScreenSystem(World& /*world*/) {}

bool ScreenSystem::setSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::warningf("Screen size {}x{} refused; keeping {}x{}", width, height, screen_.width,
                  screen_.height);
    return false;
  }
  screen_.width = width;
  screen_.height = height;
  return true;
}

}  // namespace platform
