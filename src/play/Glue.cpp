/*
 * Connects scene objects to the gameplay manager, the task sequencer and the stored preferences.
 * One component forwards trigger contacts, MountDismountLinkedWithObjectives follows the mount
 * state at every update, and the others act once in onStart. Scene references are fetched with
 * get() and tested before use, so an unset one leaves its step out.
 */
#include "play/Glue.h"

#include "common/ProgressKeys.h"
#include "play/TaskController.h"
#include "play/gameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"

namespace game {

using platform::GameObject;

// Each reaction deactivates the trigger object before calling on, so the object is already hidden
// while the sequencer or manager does its work.
void GameController::onTriggerEnter(platform::Collider& other) {
  GameObject& o = other.gameObject();
  if (o.name() == "TaskUpdate") {
    o.setActive(false);
    if (TaskController* tasks = TaskController::instance.get())
      tasks->TaskUpdate(0);
    else
      platform::log::warning("GameController: no task sequencer in the scene");
  }
  if (o.name() == "LevelComplete") {
    o.setActive(false);
    if (gameManager* gm = gameManager::instance.get())
      gm->OnLevelComplete();
    else
      platform::log::warning("GameController: no gameplay manager in the scene");
    platform::log::info("LevelCOmpleted");
  }
  if (o.name() == "LevelFail") {
    o.setActive(false);
    if (gameManager* gm = gameManager::instance.get())
      gm->OnLevelFail();
    else
      platform::log::warning("GameController: no gameplay manager in the scene");
  }
}

void MountDismountLinkedWithObjectives::reflect(platform::Reflector<MountDismountLinkedWithObjectives>& r) {
  r.field("Objectives", &MountDismountLinkedWithObjectives::Objectives)
      .field("HorseRideTxt", &MountDismountLinkedWithObjectives::HorseRideTxt)
      .field("LevelsMissionData", &MountDismountLinkedWithObjectives::LevelsMissionData)
      .field("StoryMode", &MountDismountLinkedWithObjectives::StoryMode);
}

// Without a manager both references stay as the scene set them. With one, Objectives changes only
// if the current level has a text, while HorseRideTxt is taken from the manager at any level.
void MountDismountLinkedWithObjectives::onStart() {
  gameManager* gm = gameManager::instance.get();
  if (!gm) return;
  const int level = gm->LevelNumber;
  // The range is checked before the slot is read: with three texts, levels 0 to 2 get through and
  // level 3 keeps the scene's object.
  if (level >= 0 && level < static_cast<int>(gm->MissionText.size()) &&
      gm->MissionText[static_cast<std::size_t>(level)])
    Objectives = gm->MissionText[static_cast<std::size_t>(level)];
  HorseRideTxt = gm->HorseRidinfTxt;
}

void MountDismountLinkedWithObjectives::onUpdate() {
  gameManager* gm = gameManager::instance.get();
  if (!gm) return;
  // The state is polled, not announced, so these calls override whatever other code did to the
  // same objects since the last update. The hint shows while not mounted, the objectives and
  // mission data while mounted.
  const bool mounted = gm->mountStatus == MountStats::Mounted;
  if (GameObject* hint = HorseRideTxt.get()) hint->setActive(!mounted);
  if (GameObject* text = Objectives.get()) text->setActive(mounted);
  if (GameObject* data = LevelsMissionData.get()) data->setActive(mounted);
}

void PlayerPosition::reflect(platform::Reflector<PlayerPosition>& r) {
  r.field("PlayerPositionRef", &PlayerPosition::PlayerPositionRef).field("Player", &PlayerPosition::Player);
}

// A one-time copy of position and rotation: moving the reference object later does not move the
// player. Both references must be set, or the player stays where the scene put it.
void PlayerPosition::onStart() {
  GameObject* ref = PlayerPositionRef.get();
  GameObject* player = Player.get();
  if (!ref || !player) return;
  player->transform().setPosition(ref->transform().position());
  player->transform().setRotation(ref->transform().rotation());
}

void CutScenePlayerPosition::onStart() {
  const int rider = prefs().getInt(keys::kEquipedHuman);
  // Checked before the cast below, where a negative index would become a huge one.
  if (rider < 0 || rider >= static_cast<int>(gameObject().childCount())) {
    platform::log::warningf("Cut scene has no rider model {} (it has {})", rider, gameObject().childCount());
    return;
  }
  gameObject().child(static_cast<std::size_t>(rider))->setActive(true);
}

void StartOfTheGame::reflect(platform::Reflector<StartOfTheGame>& r) {
  r.field("ActualGame", &StartOfTheGame::ActualGame).field("DemoGame", &StartOfTheGame::DemoGame);
}

void StartOfTheGame::onStart() {
  const int demo = prefs().getInt(keys::kDemo);
  // Only 0 and 1 choose an object; another stored value activates neither. Nothing is deactivated
  // here, so an object that is already active stays so.
  if (demo == 1) {
    if (GameObject* g = ActualGame.get()) g->setActive(true);
  } else if (demo == 0) {
    if (GameObject* g = DemoGame.get()) g->setActive(true);
  }
}

}  // namespace game
