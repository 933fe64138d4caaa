#pragma once
// A launch of the game in code: the catalogue's scenes, the start-up scene holding the
// advert manager, and the gameplay scene (story and equestrian) built from
// GameplayOptions: the manager with its panels, dialogs and clock, a level table, and in
// each level a task sequencer with its tasks; the equestrian lives and the reward popup
// when asked for. The other scenes are empty.

#include "support/GameScenes.h"

#include "monetisation/EquestrainLife.h"
#include "monetisation/MobAdsNetwork.h"
#include "play/LevelCompletePopup.h"
#include "play/MovingPointer.h"
#include "play/TaskController.h"
#include "play/Xvalue.h"
#include "play/gameManager.h"

#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/CallRecord.h"
#include "platform/device/Device.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/services/AdSdk.h"
#include "platform/services/BannerView.h"
#include "platform/services/Consent.h"
#include "platform/services/ProgressAnalytics.h"
#include "platform/services/SecondAdNetwork.h"
#include "platform/services/ServiceConfig.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game_test {

using namespace platform;
using game::EquestrainLife;
using game::gameManager;
using game::LevelCompletePopup;
using game::MobAdsNetwork;
using game::TaskController;

inline constexpr double kFrame = 1.0 / 60.0;

class SceneJournal : public WorldObserver {
 public:
  std::vector<std::string> loaded;
  void sceneLoaded(const Scene& s) override { loaded.push_back(s.name); }
  std::size_t count(const std::string& name) const {
    return static_cast<std::size_t>(std::count(loaded.begin(), loaded.end(), name));
  }
};

// Fields in the order designated initialisers name them.
struct GameplayOptions {
  int levels = 10;
  int tasks = 3;  // task objects in each level, the first one active
  game::GameMode mode = game::GameMode::StoryMode;
  std::vector<float> times = {};  // the clock per level; 0 = untimed
  float levelTime = 0.0f;         // the clock of every level `times` leaves out
  bool lives = false;  // an EquestrainLife with three life images and its prompt panels
  bool popup = false;  // a reward popup under the level-complete dialog
};

struct Popup {
  LevelCompletePopup* popup = nullptr;
  game::MovingPointer* pointer = nullptr;
  GameObject* pointerObject = nullptr;
  GameObject* bar = nullptr;
  GameObject* noAd = nullptr;
  GameObject* claimBtn = nullptr;
  GameObject* rewardBtn = nullptr;
  GameObject* leaveButtons = nullptr;
  Text* coins = nullptr;
  std::string shown() const { return coins->text; }
};

class Launch {
 public:
  inline static const char* const kStoryScene = "09_StoryMode";
  inline static const char* const kEquestrianScene = "10_EquestrainMode";

  MemoryPrefs store;
  SceneJournal scenes;
  World world;
  ServiceConfig config;
  GameplayOptions gameplay;
  std::function<void(MobAdsNetwork&)> configure;  // the advert manager before it wakes
  std::function<void(World&)> startExtras;        // more objects in the start-up scene
  std::function<void(Popup&)> configurePopup;

  // The gameplay scene last built.
  gameManager* gm = nullptr;
  std::vector<GameObject*> levels;
  std::vector<std::vector<GameObject*>> tasks;
  GameObject* dialogs[5] = {};  // Pause, Complete, LastLevel, Failed, Revive
  GameObject* hud = nullptr;
  GameObject* story = nullptr;
  GameObject* timeUi = nullptr;
  GameObject* alarm = nullptr;
  GameObject* adScreen = nullptr;
  GameObject* loading = nullptr;
  Text* clock = nullptr;
  Text* storyText = nullptr;
  Image* fader = nullptr;
  EquestrainLife* lives = nullptr;
  std::vector<GameObject*> lifeImages;
  Popup popup;

  // `settings` are ServiceConfig tokens ("network=none consent=denied").
  explicit Launch(std::string_view settings = {});
  explicit Launch(GameplayOptions options, std::string_view settings = {});
  ~Launch();
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  MobAdsNetwork* ads() const { return MobAdsNetwork::instance.get(); }
  CallRecord& record() { return world.system<CallRecord>(); }
  double now() const { return world.time().realtime; }

  // Loads the start-up scene, as the game starts.
  void launch();
  // Start-up with its hand-over done: the main menu is up and the first adverts loaded.
  void startUp();
  // Loads the story scene with the store as the test left it; the manager's set-up frame
  // has not run yet.
  void start();
  // Loads a gameplay scene for a stored level number past the first play, and runs its
  // set-up frame.
  void play(int levelNumber, const char* scene = kStoryScene);

  void runUntilReal(double realSeconds);
  bool runUntil(const std::function<bool()>& condition, double maxSeconds = 20.0);

  TaskController* sequencer(int level);
  // The index of the one active task of a level; -1 for none, -2 for more than one.
  int activeTask(int level);

 private:
  GameObject* panel(const char* name, GameObject* parent, bool active);
  void buildStartUp(World& w);
  void buildGameplay();
  void buildLives(GameObject* canvas);
  void buildPopup(GameObject* dialog);

  SceneBuilders builders_;
};

// Counts the answers one rewarded request got.
struct Answers {
  int success = 0;
  int failure = 0;
  MobAdsNetwork::Action onSuccess() {
    return [this] { ++success; };
  }
  MobAdsNetwork::Action onFailure() {
    return [this] { ++failure; };
  }
};

inline std::vector<std::string> designEvents(World& world) {
  std::vector<std::string> out;
  for (const std::string& e : world.system<ProgressAnalytics>().events())
    if (e.rfind("design ", 0) == 0) out.push_back(e.substr(7));
  return out;
}

}  // namespace game_test
