/*
 * Sets up a world whose scenes are built by code and drives it through start-up or straight into
 * gameplay. The constructor wires the store, the service settings and the scene source; loading a
 * scene then calls back into the builders, which fill the public pointers that tests read. Those
 * pointers belong to the gameplay scene built last and are replaced at the next gameplay load.
 * Objects that need wiring are kept inactive until their fields are set.
 */
#include "support/GameFixture.h"

#include "platform/prefs/PrefsService.h"

namespace game_test {

Launch::Launch(std::string_view settings) : Launch(GameplayOptions{}, settings) {}

// Store and settings are in place before any scene can load. The builders capture this object,
// which is why it cannot be copied.
Launch::Launch(GameplayOptions options, std::string_view settings) : gameplay(std::move(options)) {
  world.system<platform::PrefsService>().setStore(&store);
  std::string error;
  EXPECT_TRUE(config.applyAll(settings, error)) << error;
  config.applyTo(world);
  world.addObserver(&scenes);
  builders_[catalogueSceneNames().front()] = [this](World& w) { buildStartUp(w); };
  for (const char* name : {kStoryScene, kEquestrianScene}) builders_[name] = [this](World&) { buildGameplay(); };
  world.setSceneSource(catalogueScenes(builders_));
}

// Runs before the members are destroyed, so the journal hears nothing while the world is torn
// down.
Launch::~Launch() { world.removeObserver(&scenes); }

void Launch::launch() {
  log::clear();
  world.loadSceneNow(0);
}

void Launch::startUp() {
  launch();
  // The wait gives up after the default 20 s and its result is not checked, so a start-up that
  // hangs shows only in the test's own expectations.
  runUntil([this] { return world.activeSceneIndex() != 0; });
  world.run(1.0);
}

void Launch::start() {
  log::clear();
  world.loadSceneNow(kStoryScene);
}

// The store is written before the load, so the scene wakes with these values. Unlike launch and
// start, this leaves the log as it was.
void Launch::play(int levelNumber, const char* scene) {
  store.setInt("FirstPlay", 1);
  store.setInt("Level_Number", levelNumber);
  world.loadSceneNow(scene);
  world.step();
}

// The small tolerance absorbs rounding in the summed frame times; without it a clock that lands a
// hair below the target would run one frame too many.
void Launch::runUntilReal(double realSeconds) {
  while (world.time().realtime < realSeconds - 1e-9) world.step();
}

// The condition is asked once more at the end, so the result tells a met condition from a timeout.
bool Launch::runUntil(const std::function<bool()>& condition, double maxSeconds) {
  world.runUntil(condition, maxSeconds);
  return condition();
}

// Levels count from 0 here, and the index is not checked against the list.
TaskController* Launch::sequencer(int level) {
  return levels[static_cast<std::size_t>(level)]->getComponent<TaskController>();
}

// Tasks 0 and 2 active give 0 first and then -2, and any further active task keeps it at -2. Only
// each task's own flag is read, so the answer also holds for a level that is itself inactive.
int Launch::activeTask(int level) {
  int found = -1;
  const std::vector<GameObject*>& list = tasks[static_cast<std::size_t>(level)];
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->activeSelf()) found = found == -1 ? static_cast<int>(i) : -2;
  return found;
}

GameObject* Launch::panel(const char* name, GameObject* parent, bool active) {
  GameObject* p = world.createObject(name, parent);
  p->setActive(active);
  return p;
}

void Launch::buildStartUp(World& w) {
  GameObject* o = w.createObject("AdManager");
  // Keeps the component asleep until configure has run; activating the object below wakes it with
  // its final settings.
  o->setActive(false);
  auto* m = o->addComponent<MobAdsNetwork>();
  if (configure) configure(*m);
  o->setActive(true);
  if (startExtras) startExtras(w);
}

void Launch::buildGameplay() {
  const GameplayOptions& o = gameplay;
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
  fader->color.a = 0.0f;

  GameObject* levelParent = world.createObject("Levels");
  // The scene may be loaded more than once, so pointers from the previous build are dropped before
  // new ones are added.
  levels.clear();
  tasks.assign(static_cast<std::size_t>(o.levels), {});
  for (int l = 0; l < o.levels; ++l) {
    GameObject* level = panel(("Level" + std::to_string(l)).c_str(), levelParent, false);
    auto* seq = level->addComponent<TaskController>();
    seq->Fader = Ref<Image>(fader);
    for (int t = 0; t < o.tasks; ++t)
      tasks[static_cast<std::size_t>(l)].push_back(panel(("Task" + std::to_string(t)).c_str(), level, t == 0));
    levels.push_back(level);
  }

  GameObject* managerObject = world.createObject("GameManager");
  // The manager must not wake before its panels, dialogs and level table are filled in, so it is
  // activated as the very last step.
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
    const auto index = static_cast<std::size_t>(l);
    // With times {30, 0} and levelTime 60, level 0 gets 30 s, level 1 is untimed and level 2 falls
    // back to 60 s.
    const float t = index < o.times.size() ? o.times[index] : o.levelTime;
    data.IfLevelConsistTime = t > 0.0f;
    data.LevelsTime = t;
    data.horseType = game::HorseType::horseWithinLevel;
    gm->AllLevelsData.push_back(data);
    gm->StoryTxt.push_back("Ride to the farm " + std::to_string(l));
  }

  // Clears what an earlier build left, since the lives and the popup are optional and may not be
  // built this time.
  lives = nullptr;
  lifeImages.clear();
  popup = {};
  if (o.lives) buildLives(canvas);
  if (o.popup) buildPopup(dialogs[1]);
  managerObject->setActive(true);
}

void Launch::buildLives(GameObject* canvas) {
  GameObject* o = world.createObject("Lives", canvas);
  o->setActive(false);
  lives = o->addComponent<EquestrainLife>();
  lives->TotalLives = 3;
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

void Launch::buildPopup(GameObject* dialog) {
  // This object is created active and relies on its dialog being inactive: that keeps the popup
  // from waking until a test or the game opens the dialog, well after the fields below are set.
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
  // Comes last so that a test can override any of the wiring above.
  if (configurePopup) configurePopup(p);
}

}  // namespace game_test
