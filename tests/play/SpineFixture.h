/*
 * Builds a playable scene from code, so tests can run the manager and its task sequencers without
 * scene content. The constructor attaches the preference store, sets the network state and
 * registers a scene list in which "09_StoryMode" alone has a builder that creates objects. start()
 * loads that scene, which runs build() and fills the pointers tests read, so they stay null or
 * empty until then. Preferences the manager should find at start-up must be written between
 * construction and start().
 */
#pragma once
// A gameplay scene assembled in code: the manager with its panels and dialogs, a level
// table of `levels` entries, and in each level tree a task sequencer with `tasks` tasks.

#include "play/TaskController.h"
#include "play/gameManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace spine {

using namespace platform;
using game::gameManager;
using game::TaskController;

struct Options {
  int levels = 3;
  int tasks = 3;
  game::GameMode mode = game::GameMode::StoryMode;
  // A list shorter than levels is allowed: {12} with three levels times level 0 and leaves levels
  // 1 and 2 untimed.
  std::vector<float> times = {};  // per level; 0 = untimed
  bool online = true;
};

struct Gameplay {
  // Declared before world, so it is destroyed after it; the preference service in world holds a
  // pointer to this store.
  MemoryPrefs store;
  World world;
  gameManager* gm = nullptr;
  std::vector<GameObject*> levels;
  // Indexed as tasks[level][task], both from 0.
  std::vector<std::vector<GameObject*>> tasks;
  // The index fixes the meaning: 0 pause, 1 complete, 2 last level, 3 failed, 4 revive. build()
  // hands them to the manager in this same order.
  GameObject* dialogs[5] = {};
  GameObject* hud = nullptr;
  GameObject* story = nullptr;
  GameObject* timeUi = nullptr;
  GameObject* alarm = nullptr;
  GameObject* adScreen = nullptr;
  GameObject* loading = nullptr;
  Text* clock = nullptr;
  Text* storyText = nullptr;
  Image* fader = nullptr;

  explicit Gameplay(const Options& o = {}) {
    world.system<PrefsService>().setStore(&store);
    world.system<Device>().setReachability(o.online ? Reachability::ViaLocalNetwork
                                                    : Reachability::NotReachable);
    auto source = std::make_shared<CodeSceneSource>();
    for (const char* name : {"00_Start", "01_NoAds", "02_MainMenu", "03", "04", "05", "06", "07",
                             "08_GamePlay", "09_StoryMode", "10_EquestrainMode"}) {
      const std::string n = name;
      // The options are captured by value because the builder runs at load time, when the
      // constructor's argument may be gone. It also captures this, so the object must stay at its
      // address.
      if (n == "09_StoryMode")
        source->add(n, [this, o](World&) { build(o); });
      else
        source->add(n, [](World&) {});
    }
    world.setSceneSource(source);
  }

  TaskController* sequencer(int level) {
    return levels[static_cast<std::size_t>(level)]->getComponent<TaskController>();
  }
  // Returns the index of the one active task, -1 when none is active and -2 when several are. With
  // tasks 0 and 2 active, found goes from -1 to 0 and then to -2, where it stays.
  int activeTask(int level) {
    int found = -1;
    for (std::size_t i = 0; i < tasks[static_cast<std::size_t>(level)].size(); ++i)
      if (tasks[static_cast<std::size_t>(level)][i]->activeSelf()) found = found == -1 ? static_cast<int>(i) : -2;
    return found;
  }

  void start() {
    // Emptied before the load, so log checks see only messages from this run.
    log::clear();
    world.loadSceneNow("09_StoryMode");
  }

 private:
  GameObject* panel(const char* name, GameObject* parent, bool active) {
    GameObject* p = world.createObject(name, parent);
    p->setActive(active);
    return p;
  }

  void build(const Options& o) {
    GameObject* canvas = world.createObject("Canvas");
    hud = panel("HUD", canvas, true);
    story = panel("Story", canvas, false);
    storyText = story->addComponent<Text>();
    timeUi = panel("TimeUi", hud, false);
    clock = timeUi->addComponent<Text>();
    alarm = panel("TimeAlarm", hud, false);
    adScreen = panel("AdScreen", canvas, false);
    loading = panel("Loading", canvas, false);
    const char* names[5] = {"Pause", "Complete", "LastLevel", "Failed", "Revive"};
    for (int i = 0; i < 5; ++i) dialogs[i] = panel(names[i], canvas, false);
    GameObject* faderObject = panel("Fader", canvas, true);
    fader = faderObject->addComponent<Image>();
    // Starts fully transparent; the sequencers of all levels share this one image for their fades.
    fader->color.a = 0.0f;

    GameObject* levelParent = world.createObject("Levels");
    tasks.assign(static_cast<std::size_t>(o.levels), {});
    for (int l = 0; l < o.levels; ++l) {
      GameObject* level = panel(("Level" + std::to_string(l)).c_str(), levelParent, false);
      auto* seq = level->addComponent<TaskController>();
      seq->Fader = Ref<Image>(fader);
      for (int t = 0; t < o.tasks; ++t)
        tasks[static_cast<std::size_t>(l)].push_back(
            panel(("Task" + std::to_string(t)).c_str(), level, t == 0));
      levels.push_back(level);
    }

    GameObject* managerObject = world.createObject("GameManager");
    // The manager's object stays inactive while its fields are filled and is switched on as the
    // last step, so it becomes active with its references and level tables complete.
    managerObject->setActive(false);
    gm = managerObject->addComponent<gameManager>();
    gm->gameMode = o.mode;
    gm->hud = Ref<GameObject>(hud);
    gm->Story = Ref<GameObject>(story);
    gm->TimeUi = Ref<GameObject>(timeUi);
    gm->timeAlarm = Ref<GameObject>(alarm);
    gm->AdScreen = Ref<GameObject>(adScreen);
    gm->Loading = Ref<GameObject>(loading);
    gm->gamePlayTime = Ref<Text>(clock);
    gm->textComp = Ref<Text>(storyText);
    gm->LevelParent = Ref<GameObject>(levelParent);
    for (auto* d : dialogs) gm->Dialogs.emplace_back(d);
    for (int l = 0; l < o.levels; ++l) {
      game::LevelsData data;
      // Levels beyond the end of times read 0, and a time of 0 or less leaves the level's timed
      // flag off.
      const float t = static_cast<std::size_t>(l) < o.times.size() ? o.times[static_cast<std::size_t>(l)] : 0.0f;
      data.IfLevelConsistTime = t > 0.0f;
      data.LevelsTime = t;
      data.horseType = game::HorseType::horseWithinLevel;
      gm->AllLevelsData.push_back(data);
      gm->StoryTxt.push_back("Ride to the farm " + std::to_string(l));
    }
    managerObject->setActive(true);
  }
};

}  // namespace spine
