/*
 * Keeps the state of a level attempt in one component and declares the operations that act on it.
 * The platform drives it through the onCreate, onStart and onUpdate overrides, and the static
 * `instance` gives other code a way to reach it. Public fields carry references, settings and
 * counters, while the private outcome flags can be read from outside only through const accessors.
 * Work that can span several frames is returned as a platform::Sequence, apart from the plain void
 * operations.
 */
#pragma once

#include "monetisation/WatchVideoScreen.h"
#include "play/LevelsData.h"

#include "platform/content/Assets.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
// Forward declarations are enough here because the class holds these types only through Ref. Code
// that calls into them must include their full headers.
class Text;
class Image;
class Canvas;
class AudioSource;
}  // namespace platform

namespace game {

// Runs one attempt at one level of a gameplay scene: set-up for the stored level,
// the story panel, the clock, the HUD buttons, the outcomes and the scene-leaving
// buttons, and the watch-video prompt of the gameplay screen.
class gameManager : public WatchVideoScreen {
 public:
  // With a connection the gameplay screen's Yes asks for no video itself; its outcome
  // operations are reached from outside.
  static constexpr Rules kPrompt{.freezesGame = true, .requestsAdvert = false,
                                 .whileWaiting = WhileWaiting::KeepQuestion};

  template <class T>
  using Ref = platform::Ref<T>;
  using ObjectRef = platform::Ref<platform::GameObject>;

  bool AdFailScenerio = false;
  GameMode gameMode = GameMode::FreMode;
  GameStatus gameStatus = GameStatus::Start;
  MountStats mountStatus = MountStats::Mounted;
  Ref<platform::Text> gamePlayTime;
  // Shared ownership: each sprite stays loaded at least as long as this component holds its
  // pointer. Both are null until something assigns them.
  std::shared_ptr<platform::Sprite> TimeOverSprite;
  std::shared_ptr<platform::Sprite> LoadingAd;
  Ref<platform::Image> GameOverTitile;
  Ref<platform::Image> LoadingTitile;
  Ref<platform::Image> HealthFillImg;
  std::vector<Ref<platform::Canvas>> ControlHuds;
  float gameTime = 0.0f;
  int LevelNumber = 0;
  int CurrentCoinsCount = 0;
  int TotalCoinsCount = 0;
  float speedMultiplier = 1.0f;
  bool IsGameStart = false;
  bool FirstTimeOnLoad = false;
  float letterPause = 0.1f;
  Ref<platform::AudioSource> sound;
  Ref<platform::Text> textComp;
  std::vector<std::string> StoryTxt;
  ObjectRef HorseRidinfTxt;
  std::vector<ObjectRef> MissionText;
  ObjectRef hud;
  ObjectRef Player;
  ObjectRef PlayerHorse;
  ObjectRef PlayerHorseWithCart;
  ObjectRef Story;
  ObjectRef AdScreen;
  ObjectRef timeAlarm;
  ObjectRef LevelParent;
  ObjectRef LevelPositionsParent;
  ObjectRef CheckPointFx;
  ObjectRef TimeUi;
  std::vector<std::shared_ptr<platform::Material>> sky;
  std::vector<ObjectRef> Dialogs;
  std::vector<ObjectRef> Players;
  // One slot for the whole program, not one per scene or object. It keeps its value across scene
  // changes until it is assigned again, and `inline` lets the header define it without a separate
  // definition.
  static inline Ref<gameManager> instance;
  ObjectRef Loading;
  Ref<platform::AudioSource> swimingSound;
  std::vector<LevelsData> AllLevelsData;

  // Dialog slots of `Dialogs`.
  static constexpr std::size_t kPauseDialog = 0;
  // The slots run from 0 to 4, so `Dialogs` needs at least five entries, in this order, for each
  // of them to be in range. Reordering the list in the content changes which dialog a slot names.
  static constexpr std::size_t kCompleteDialog = 1;
  static constexpr std::size_t kLastLevelDialog = 2;
  static constexpr std::size_t kFailDialog = 3;
  static constexpr std::size_t kReviveDialog = 4;

  // The base is constructed before any member of this class, which is fine for kPrompt because it
  // is a static constant and not part of the object.
  gameManager() : WatchVideoScreen(kPrompt) {}

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  void OnSetPlayerPosition();
  void OnInitialStory();
  void OK_Objective();
  void StartObjective();
  void OnMountStats(bool mountStats);
  void CustomTimeScale(float timeScale);

  void GameTimer();
  platform::Sequence TypeText();
  void onControlsHud(bool IsActive);
  void Pause();
  void Resume();
  void Setting();
  void buttonClick();
  void OpenUrl(std::string UrlToBeLoaded);

  void OnLevelComplete();
  void OnLevelFail();
  void OnRevivePopup();
  void OnFailAndRewardComplete();
  void Next();
  void Retry();
  void Menu();
  void AdReward() override;

  void LoadingScreen(std::string SceneName, float TimeToLoad);
  // The name is taken by value because a coroutine copies such parameters into its own frame. A
  // reference could dangle once the caller's string is gone and the sequence resumes.
  platform::Sequence LoadingWait(std::string SceneName, float TimeToLoad);
  void SetLoadingText();

  // completed() and gameOverProcessed() read two separate flags, so one can be true while the
  // other is false.
  bool completed() const { return IsCompleted; }
  bool gameOverProcessed() const { return isGameOver; }
  bool lastLevel() const { return IsLastLevel; }
  bool timeOver() const { return IsTimeOver; }

  static void reflect(platform::Reflector<gameManager>& r);

 private:
  LevelsData* currentLevel();
  platform::GameObject* dialog(std::size_t index);
  void updateClockText();
  platform::Sequence successSequence();
  platform::Sequence failureSequence();
  platform::Sequence reviveSequence();
  void writeLevelNumber(int value);
  void unlockLevel(int levelIndex);

  float miliseconds = 0.0f;
  float seconds = 0.0f;
  float minutes = 0.0f;
  bool isGameOver = false;
  bool IsTimeStart = false;
  bool IsTimeOver = false;
  bool IsTimeLess = false;
  bool isLevelCompButRetry = false;
  bool IsLastLevel = false;
  std::string objective_text;
  std::string message;
  bool IsCompleted = false;
  bool IsRewardedBtn = false;
  bool retryUndone_ = false;
};

}  // namespace game
