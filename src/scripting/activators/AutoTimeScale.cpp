/*
 * Writes the world-wide time scale from onStart and keeps no earlier value, so nothing here
 * restores it.
 */
#include "scripting/activators/AutoTimeScale.h"

#include "platform/core/World.h"

namespace game {

void AutoTimeScale::reflect(platform::Reflector<AutoTimeScale>& r) {
  r.describe("Sets the world's time scale when it starts.");
  r.field("TimeScale", &AutoTimeScale::TimeScale);
}
void AutoTimeScale::onStart() { world().setTimeScale(TimeScale); }

}  // namespace game
