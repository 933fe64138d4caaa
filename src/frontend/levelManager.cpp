/*
 * Shows the level buttons of the mode held in the store and starts a level when one is pressed.
 * onStart picks the container, collects its buttons and opens or locks them by their unlock keys.
 * levelSetting then stores the level number and hands over to NextSceneBtn, which finds the mode's
 * gameplay scene and loads it through LoadingWait. Modes and level numbers count from 1, while
 * containers, buttons and unlock keys count levels from 0.
 */
#include "frontend/levelManager.h"

#include "audio/SoundsManager.h"
#include "common/ProgressKeys.h"
#include "frontend/LoadingSequence.h"
#include "monetisation/MobAdsNetwork.h"

#include "platform/anim/Animation.h"
#include "platform/content/Catalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"

namespace game {

using platform::GameObject;

namespace {
void playSound(SoundsLocation slot) {
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->Play_Sound(slot);
}

// Null when the button reference is empty, so callers can skip a missing icon or highlight.
GameObject* childOf(const platform::Ref<platform::Button>& button, std::size_t index) {
  platform::Button* b = button.get();
  return b ? b->gameObject().child(index) : nullptr;
}
}  // namespace

void levelManager::reflect(platform::Reflector<levelManager>& r) {
  r.describe("The level selection: the stored mode's level buttons, locked until unlocked; a button starts its level.");
  r.field("gamePlayScenes", &levelManager::gamePlayScenes)
      .field("LevelBtnsContainer", &levelManager::LevelBtnsContainer)
      .field("LevelContainer", &levelManager::LevelContainer)
      .field("levelButton", &levelManager::levelButton)
      .field("NextBtn", &levelManager::NextBtn)
      .field("Loading", &levelManager::Loading)
      .op("levelSetting", &levelManager::levelSetting)
      .op("NextSceneBtn", &levelManager::NextSceneBtn)
      .op("BackSceneBtn", &levelManager::BackSceneBtn);
}

// A mode without a container of its own (0 on a fresh install when Play was pressed with
// no mode chosen) shows no container and writes no unlock key: "levels_0_0" would open
// nothing, and the container before the first does not exist.
bool levelManager::chooseContainer(int mode) {
  const int containers = static_cast<int>(LevelBtnsContainer.size());
  switch (gamePlayScenes) {
    // One container serves every mode here; the mode still decides which unlock keys are read.
    case GamePlayScenes::Single:
      if (mode < 1 || containers < 1) break;
      LevelContainer = LevelBtnsContainer[0];
      return true;
    case GamePlayScenes::Multiple:
      // Mode 3 takes entry 2. The button list is emptied so that onStart fills it from this
      // container alone.
      if (mode < 1 || mode > containers) break;
      LevelContainer = LevelBtnsContainer[static_cast<std::size_t>(mode - 1)];
      levelButton.clear();
      return true;
    // Other values keep the LevelContainer set in the content.
    default:
      if (mode < 1) break;
      return true;
  }
  platform::log::warningf("Mode {} has no level buttons ({} container(s)); no level is shown", mode, containers);
  // Cleared so that no container or button from the content stays in use; levelSetting then
  // refuses every number.
  LevelContainer = {};
  levelButton.clear();
  return false;
}

void levelManager::onStart() {
  const int mode = prefs().getInt(keys::kSceneNumber);
  if (!chooseContainer(mode)) return;
  GameObject* container = LevelContainer.get();
  if (!container) {
    platform::log::warning("The level selection has no level container");
    return;
  }
  // A list from the content shorter than the container grows to it; one entry per button.
  if (levelButton.size() < container->childCount()) levelButton.resize(container->childCount());
  // Child order gives the level order. A child without a Button leaves an empty entry, which keeps
  // the later levels at their own index.
  for (std::size_t i = 0; i < container->childCount(); ++i)
    levelButton[i] = platform::Ref<platform::Button>(container->child(i)->getComponent<platform::Button>());
  container->setActive(true);
  // The first level of a mode is open from the start. This must come before the loop, which reads
  // the same key.
  prefs().setInt(keys::levelUnlock(mode, 0), 1);
  for (std::size_t i = 0; i < levelButton.size(); ++i) {
    // The button for level 1 has index 0, so in mode 2 it reads "levels_2_0".
    const std::string key = keys::levelUnlock(mode, static_cast<int>(i));
    const bool open = prefs().getInt(key) == 1;
    platform::log::info(open ? "levels_____" + key : "levels__False___" + key);
    // A button without its lock icon still locks; only the icon step is skipped.
    if (platform::Button* button = levelButton[i].get()) button->setInteractable(open);
    if (GameObject* lock = childOf(levelButton[i], 0)) lock->setActive(!open);
  }
}

void levelManager::levelSetting(int levelNum) {
  // Buttons pass the level number counted from 1, so 0 is refused, and with 10 buttons so is 11.
  // The check also covers the levelNum - 1 lookup below.
  if (levelNum < 1 || levelNum > static_cast<int>(levelButton.size())) {
    platform::log::warningf("Level {} has no level button (there are {}); nothing is stored or loaded", levelNum,
                            levelButton.size());
    return;
  }
  // Stored before NextSceneBtn starts the load, so that the number is in place when the gameplay
  // scene begins.
  prefs().setInt(keys::kLevelNumber, levelNum);
  // Every highlight goes off first, so that just the pressed level stays marked.
  for (auto& b : levelButton)
    if (GameObject* highlight = childOf(b, 1)) highlight->setActive(false);
  if (GameObject* highlight = childOf(levelButton[static_cast<std::size_t>(levelNum - 1)], 1))
    highlight->setActive(true);
  if (platform::Button* next = NextBtn.get()) {
    next->setInteractable(true);
    if (auto* anim = next->gameObject().getComponent<platform::Animation>()) anim->setEnabled(true);
  }
  playSound(SoundsLocation::ButtonSound);
  NextSceneBtn();
}

void levelManager::NextSceneBtn() {
  const int mode = prefs().getInt(keys::kSceneNumber);
  const platform::Catalogue* catalogue = platform::sceneCatalogue(world());
  // Without a catalogue, -1 takes the same path as a mode that has no scene: a warning and no
  // load.
  const int scene = catalogue ? catalogue->gameplayScene(mode) : -1;
  if (scene >= 0)
    startSequence(LoadingWait(scene, 3.0f));
  else
    platform::log::warningf("Mode {} has no gameplay scene; no level is loaded", mode);
  playSound(SoundsLocation::PlayBtnSoun);
}

void levelManager::BackSceneBtn() {
  world().loadScene(world().activeSceneIndex() - 1);
  playSound(SoundsLocation::ButtonSound);
}

// Only fills in the plan; runLoading does the waiting and loading. The plan is moved into it and
// must not be used afterwards.
platform::Sequence levelManager::LoadingWait(int SceneNum, float TimeToLoad) {
  LoadingPlan plan;
  plan.panel = Loading;
  plan.swapTitle = TitleSwap::None;
  plan.firstDelay = 1.0f;
  plan.timeToLoad = TimeToLoad;
  plan.sceneIndex = SceneNum;
  // The swap from the normal to the custom banner is handed over as a callback, not run here.
  plan.adverts.towardsLoad = MobAdsNetwork::onManager([](MobAdsNetwork& ads) {
    ads.ShowCustomBanner();
    ads.HideBanner();
  });
  return runLoading(*this, std::move(plan));
}

}  // namespace game
