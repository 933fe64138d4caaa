#pragma once

#include "platform/core/Component.h"

namespace game {

// Marks an environment's root in the scene; it does nothing.
class AutoEnvironment : public platform::Behaviour {};

}  // namespace game
