/*
 * Lets a component reach the preferences store currently set for its world.
 */
#include "platform/prefs/PrefsService.h"

#include "platform/core/Component.h"

namespace platform {

PrefsService::PrefsService(World& /*world*/) {}

Prefs& Component::prefs() const { return world().system<PrefsService>().store(); }

}  // namespace platform
