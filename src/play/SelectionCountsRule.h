#pragma once
// A content rule across scenes: the selection screens offer as many riders and horses
// as the scenes that use the choice can show. The rider screen's count must match the
// riders (`gameManager.Players`) of every gameplay scene, and the horse screen's count
// the own coats of the customization screen (`HorseCustomize.DefaultSkin`) and of the
// gameplay horse (`UpgradePlayerStat.playerSkins`): a stored choice indexes those lists.

#include "platform/content/Registry.h"

#include <memory>

namespace game {

std::unique_ptr<platform::CatalogueRule> makeSelectionCountsRule();

}  // namespace game
