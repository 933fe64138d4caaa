#include "play/MountDismountLinkedWithObjectives.h"

#include "play/gameManager.h"

#include "platform/core/GameObject.h"

namespace game {

using platform::GameObject;

void MountDismountLinkedWithObjectives::reflect(platform::Reflector<MountDismountLinkedWithObjectives>& r) {
  r.describe("Shows the level's objective texts while the rider is mounted and the ride hint while not.");
  r.field("Objectives", &MountDismountLinkedWithObjectives::Objectives)
      .field("HorseRideTxt", &MountDismountLinkedWithObjectives::HorseRideTxt)
      .field("LevelsMissionData", &MountDismountLinkedWithObjectives::LevelsMissionData)
      .field("StoryMode", &MountDismountLinkedWithObjectives::StoryMode);
}

void MountDismountLinkedWithObjectives::onStart() {
  gameManager* gm = gameManager::instance.get();
  if (!gm) return;
  const int level = gm->LevelNumber;
  if (level >= 0 && level < static_cast<int>(gm->MissionText.size()) &&
      gm->MissionText[static_cast<std::size_t>(level)])
    Objectives = gm->MissionText[static_cast<std::size_t>(level)];
  HorseRideTxt = gm->HorseRidinfTxt;
}

void MountDismountLinkedWithObjectives::onUpdate() {
  gameManager* gm = gameManager::instance.get();
  if (!gm) return;
  const bool mounted = gm->mountStatus == MountStats::Mounted;
  if (GameObject* hint = HorseRideTxt.get()) hint->setActive(!mounted);
  if (GameObject* text = Objectives.get()) text->setActive(mounted);
  if (GameObject* data = LevelsMissionData.get()) data->setActive(mounted);
}

}  // namespace game
