/*
 * Counts overlapping covers, so only the first begin() and the last matching end() switch the
 * app's covered state.
 */
#include "platform/services/ScreenCover.h"

namespace platform {

void ScreenCover::begin() {
  if (covering_++ == 0) world_.setAppCovered(true);
}

void ScreenCover::end() {
  if (reserved_ > 0) --reserved_;
  if (covering_ > 0 && --covering_ == 0) world_.setAppCovered(false);
}

}  // namespace platform
