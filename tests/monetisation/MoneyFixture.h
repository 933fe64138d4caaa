/*
 * Launch builds a World over an in-memory preference store, registers a builder for each scene
 * name, and lets a test load scenes and step through them. start() brings up the advert manager,
 * startUp() runs on until the start-up scene is left, and play() stores the level choice and loads
 * a gameplay scene. The builders read the option and hook members while a scene loads, so set
 * those before calling start() or play(). The gameplay builders leave pointers to what they made
 * in gm, lives and popup.
 */
#pragma once
// A launch of the game in code: the start-up scene with the advert manager, the scene
// chain by name, and small gameplay, lives and reward-popup scenes built on demand.

#include "monetisation/EquestrainLife.h"
#include "monetisation/MobAdsNetwork.h"
#include "play/LevelCompletePopup.h"
#include "play/MovingPointer.h"
#include "play/Xvalue.h"
#include "play/gameManager.h"

#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/CallRecord.h"
#include "platform/device/Device.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PrefsService.h"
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
#include <vector>

namespace money {

using namespace platform;
using game::EquestrainLife;
using game::gameManager;
using game::LevelCompletePopup;
using game::MobAdsNetwork;

inline constexpr double kFrame = 1.0 / 60.0;

class SceneJournal : public WorldObserver {
 public:
  std::vector<std::string> loaded;
  void sceneLoaded(const Scene& s) override { loaded.push_back(s.name); }
  std::size_t count(const std::string& name) const {
    return static_cast<std::size_t>(std::count(loaded.begin(), loaded.end(), name));
  }
};

// The gameplay scene: the manager with its five dialogs and a level table.
struct GameplayOptions {
  int levels = 10;
  game::GameMode mode = game::GameMode::StoryMode;
  bool lives = false;  // an EquestrainLife with three life images and its prompt panels
  bool popup = false;  // a reward popup under the level-complete dialog
  float levelTime = 0.0f;  // every level on the clock; 0 = untimed
};

// Plain pointers into the built scene, filled by buildPopup(); they stay null unless a gameplay
// scene was built with gameplay.popup on.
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

// The world is given the addresses of store and scenes, so both are declared before it: members
// are destroyed in reverse order, and these two outlive it.
struct Launch {
  MemoryPrefs store;
  SceneJournal scenes;
  World world;
  ServiceConfig config;
  // Called while the manager's object is still inactive, so the fields it sets are in place at
  // activation.
  std::function<void(MobAdsNetwork&)> configure;
  std::function<void(World&)> startExtras;  // more objects in the start-up scene
  GameplayOptions gameplay;
  std::function<void(Popup&)> configurePopup;
  // Replaced by each gameplay build. lives and popup are rewritten only when their option is on,
  // and otherwise keep what an earlier build left.
  gameManager* gm = nullptr;
  EquestrainLife* lives = nullptr;
  std::vector<GameObject*> lifeImages;
  Popup popup;

  explicit Launch(std::string_view settings = {}) {
    world.system<PrefsService>().setStore(&store);
    std::string error;
    EXPECT_TRUE(config.applyAll(settings, error)) << error;
    config.applyTo(world);
    world.addObserver(&scenes);
    auto source = std::make_shared<CodeSceneSource>();
    // This scene has to stay at index 0, because startUp() takes any other index as the sign that
    // start-up is over.
    source->add("00_Start", [this](World& w) {
      GameObject* o = w.createObject("AdManager");
      o->setActive(false);
      auto* m = o->addComponent<MobAdsNetwork>();
      if (configure) configure(*m);
      o->setActive(true);
      if (startExtras) startExtras(w);
    });
    for (const char* name : {"01_Loading", "02_MainMenu", "03_ModeSelection", "04_Horse Selection",
                             "05_Horse Customize", "06_Player Selection", "07_LevelSelection",
                             "08_GamePlay"})
      source->add(name, [](World&) {});
    // Both modes share one builder. The manager's mode comes from gameplay.mode and not from the
    // scene name, so loading 10_EquestrainMode with the default options still gives StoryMode.
    source->add("09_StoryMode", [this](World&) { buildGameplay(); });
    source->add("10_EquestrainMode", [this](World&) { buildGameplay(); });
    world.setSceneSource(source);
  }
  ~Launch() { world.removeObserver(&scenes); }
  // The scene builders capture this and the world points at members, so a copy would go on acting
  // on the original.
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  MobAdsNetwork* ads() const { return MobAdsNetwork::instance.get(); }
  CallRecord& record() { return world.system<CallRecord>(); }
  double now() const { return world.time().realtime; }

  void start() {
    log::clear();
    world.loadSceneNow("00_Start");
  }
  // Stops at the first frame at or past the target. The 1e-9 absorbs rounding in the summed frame
  // times, which could otherwise cost an extra frame; a target already reached steps nothing.
  void runUntilReal(double realSeconds) {
    while (world.time().realtime < realSeconds - 1e-9) world.step();
  }
  // Tests the condition again after the wait, so a timeout returns false. The condition should
  // therefore have no side effects.
  bool runUntil(const std::function<bool()>& condition, double maxSeconds = 20.0) {
    world.runUntil(condition, maxSeconds);
    return condition();
  }
  // Start-up with its hand-over done: the main menu is up and the first adverts loaded.
  void startUp() {
    start();
    runUntil([this] { return world.activeSceneIndex() != 0; });
    world.run(1.0);
  }
  // The keys are stored before the load so that they are there when the scene is built.
  // levelNumber is stored as given, without a check against gameplay.levels.
  void play(int levelNumber, const char* scene = "09_StoryMode") {
    store.setInt("FirstPlay", 1);
    store.setInt("Level_Number", levelNumber);
    world.loadSceneNow(scene);
    world.step();
  }

 private:
  GameObject* panel(const char* name, GameObject* parent, bool active) {
    GameObject* p = world.createObject(name, parent);
    p->setActive(active);
    return p;
  }

  void buildGameplay() {
    GameObject* canvas = world.createObject("Canvas");
    GameObject* dialogs[5];
    // The order gives the dialogs their index in gm->Dialogs, and index 1, Complete, is also the
    // parent of the reward popup.
    const char* names[5] = {"Pause", "Complete", "LastLevel", "Failed", "Revive"};
    for (int i = 0; i < 5; ++i) dialogs[i] = panel(names[i], canvas, false);
    GameObject* levelParent = world.createObject("Levels");
    for (int l = 0; l < gameplay.levels; ++l) panel(("Level" + std::to_string(l)).c_str(), levelParent, false);

    GameObject* managerObject = world.createObject("GameManager");
    // The manager stays inactive until its references, its level table and the optional lives and
    // popup are complete; activating it earlier would bring it up with empty fields.
    managerObject->setActive(false);
    gm = managerObject->addComponent<gameManager>();
    gm->gameMode = gameplay.mode;
    gm->hud = Ref<GameObject>(panel("HUD", canvas, true));
    gm->Story = Ref<GameObject>(panel("Story", canvas, false));
    gm->Loading = Ref<GameObject>(panel("Loading", canvas, false));
    gm->LevelParent = Ref<GameObject>(levelParent);
    for (auto* d : dialogs) gm->Dialogs.emplace_back(d);
    for (int l = 0; l < gameplay.levels; ++l) {
      game::LevelsData data;
      data.horseType = game::HorseType::horseWithinLevel;
      // A levelTime of 30 sets this flag and a LevelsTime of 30 on every level; 0 or less leaves
      // the flag off.
      data.IfLevelConsistTime = gameplay.levelTime > 0.0f;
      data.LevelsTime = gameplay.levelTime;
      gm->AllLevelsData.push_back(data);
    }

    if (gameplay.lives) buildLives(canvas);
    if (gameplay.popup) buildPopup(dialogs[1]);
    managerObject->setActive(true);
  }

  void buildLives(GameObject* canvas) {
    GameObject* o = world.createObject("Lives", canvas);
    o->setActive(false);
    lives = o->addComponent<EquestrainLife>();
    lives->TotalLives = 3;
    // A second gameplay build would otherwise leave the old scene's pointers ahead of the three
    // new ones.
    lifeImages.clear();
    for (int i = 0; i < 3; ++i) {
      lifeImages.push_back(panel(("Life" + std::to_string(i + 1)).c_str(), o, true));
      lives->LifeImages.emplace_back(lifeImages.back());
    }
    lives->WatchVideoBtn = Ref<GameObject>(panel("WatchVideoBtn", o, false));
    lives->PermissionForAd = Ref<GameObject>(panel("PermissionForAd", o, false));
    lives->CheckInternet = Ref<GameObject>(panel("CheckInternet", o, false));
    lives->youAreRewarded = Ref<GameObject>(panel("youAreRewarded", o, false));
    o->setActive(true);
  }

  void buildPopup(GameObject* dialog) {
    GameObject* o = world.createObject("RewardPopup", dialog);
    Popup& p = popup;
    p.popup = o->addComponent<LevelCompletePopup>();
    p.coins = panel("Coins", o, true)->addComponent<Text>();
    p.noAd = panel("NoAdAvaliable", o, false);
    p.claimBtn = panel("ClaimBtn", o, false);
    p.rewardBtn = panel("ClaimWithRewardBtn", o, true);
    p.leaveButtons = panel("UI_Buttons", o, false);
    p.bar = panel("Bar", o, true);
    p.pointerObject = panel("Pointer", p.bar, true);
    auto* sweep = p.pointerObject->addComponent<Animation>();
    sweep->playAutomatically = false;
    p.pointer = p.pointerObject->addComponent<game::MovingPointer>();
    p.popup->movingPointer = Ref<game::MovingPointer>(p.pointer);
    p.popup->Pointer = Ref<GameObject>(p.pointerObject);
    p.popup->TotalCoinsTxt = Ref<Text>(p.coins);
    p.popup->NoAdAvaliable = Ref<GameObject>(p.noAd);
    p.popup->ClaimBtn = Ref<GameObject>(p.claimBtn);
    p.popup->ClaimWithRewardBtn = Ref<GameObject>(p.rewardBtn);
    p.popup->UI_Buttons = Ref<GameObject>(p.leaveButtons);
    // Called last, so that a test can override any state or reference wired above.
    if (configurePopup) configurePopup(p);
  }
};

// Counts the answers one rewarded request got.
struct Answers {
  int success = 0;
  int failure = 0;
  // The callback holds this, so the Answers object must stay in place until the request has been
  // answered.
  MobAdsNetwork::Action onSuccess() {
    return [this] { ++success; };
  }
  MobAdsNetwork::Action onFailure() {
    return [this] { ++failure; };
  }
};

inline std::vector<std::string> designEvents(World& world) {
  std::vector<std::string> out;
  // The prefix is seven characters long, so "design level:3" comes out as "level:3". Other kinds
  // of event are skipped and the order is kept.
  for (const std::string& e : world.system<ProgressAnalytics>().events())
    if (e.rfind("design ", 0) == 0) out.push_back(e.substr(7));
  return out;
}

}  // namespace money
