#pragma once
// The on/off choices of the activators, each under the name the scene content has
// always used for it.

#include "platform/content/Enum.h"

namespace game {

HG_ENUM(Status, Active, DeActive);
HG_ENUM(ActiveStatus, Active, DeActive);
HG_ENUM(ObjActiveStatus, Active, DeActive);

}  // namespace game
