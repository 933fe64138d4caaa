#include "play/RegisterPlay.h"

#include "play/CutScenePlayerPosition.h"
#include "play/GameController.h"
#include "play/LevelCompletePopup.h"
#include "play/MountDismountLinkedWithObjectives.h"
#include "play/MovingPointer.h"
#include "play/PlayerPosition.h"
#include "play/SelectionCountsRule.h"
#include "play/StartOfTheGame.h"
#include "play/TaskController.h"
#include "play/TimeCount.h"
#include "play/TimeHandler.h"
#include "play/Xvalue.h"
#include "play/gameManager.h"

namespace game {

void register_play(platform::Registry& registry) {
  registry.add<gameManager>("gameManager");
  registry.add<TaskController>("TaskController");
  registry.add<TimeCount>("TimeCount");
  registry.add<GameController>("GameController");
  registry.add<MountDismountLinkedWithObjectives>("MountDismountLinkedWithObjectives");
  registry.add<PlayerPosition>("PlayerPosition");
  registry.add<CutScenePlayerPosition>("CutScenePlayerPosition");
  registry.add<StartOfTheGame>("StartOfTheGame");
  registry.add<TimeHandler>("TimeHandler");
  registry.add<LevelCompletePopup>("LevelCompletePopup");
  registry.add<MovingPointer>("MovingPointer");
  registry.add<Xvalue>("Xvalue");
  registry.addCatalogueRule(makeSelectionCountsRule);
}

}  // namespace game
