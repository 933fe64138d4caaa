#include "play/gameManager.h"

#include "audio/SoundsManager.h"
#include "common/Online.h"
#include "common/ProgressKeys.h"
#include "common/TypeLetters.h"
#include "frontend/LoadingSequence.h"
#include "frontend/RateUs.h"
#include "monetisation/G_Analytics.h"
#include "monetisation/MobAdsNetwork.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Catalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

using platform::GameObject;
using platform::setActive;

void gameManager::reflect(platform::Reflector<gameManager>& r) {
  r.describe(
      "The gameplay scene's manager: the level table, the story panel, the clock, the HUD buttons and the outcomes; "
      "one per gameplay scene.");
  r.instance(&gameManager::instance)
      .field("AdFailScenerio", &gameManager::AdFailScenerio)
      .marksGameplayScene("gameMode", 1)  // mode numbers count from 1
      .field("gameMode", &gameManager::gameMode)
      .field("gameStatus", &gameManager::gameStatus)
      .field("mountStatus", &gameManager::mountStatus)
      .field("gamePlayTime", &gameManager::gamePlayTime)
      .field("TimeOverSprite", &gameManager::TimeOverSprite)
      .field("LoadingAd", &gameManager::LoadingAd)
      .field("GameOverTitile", &gameManager::GameOverTitile)
      .field("LoadingTitile", &gameManager::LoadingTitile)
      .field("HealthFillImg", &gameManager::HealthFillImg)
      .field("ControlHuds", &gameManager::ControlHuds)
      .field("gameTime", &gameManager::gameTime)
      .field("LevelNumber", &gameManager::LevelNumber)
      .field("CurrentCoinsCount", &gameManager::CurrentCoinsCount)
      .field("TotalCoinsCount", &gameManager::TotalCoinsCount)
      .field("speedMultiplier", &gameManager::speedMultiplier)
      .field("IsGameStart", &gameManager::IsGameStart)
      .field("FirstTimeOnLoad", &gameManager::FirstTimeOnLoad)
      .field("letterPause", &gameManager::letterPause)
      .field("sound", &gameManager::sound)
      .field("textComp", &gameManager::textComp)
      .field("StoryTxt", &gameManager::StoryTxt)
      .field("HorseRidinfTxt", &gameManager::HorseRidinfTxt)
      .field("MissionText", &gameManager::MissionText)
      .field("hud", &gameManager::hud)
      .field("Player", &gameManager::Player)
      .field("PlayerHorse", &gameManager::PlayerHorse)
      .field("PlayerHorseWithCart", &gameManager::PlayerHorseWithCart)
      .field("Story", &gameManager::Story)
      .field("AdScreen", &gameManager::AdScreen)
      .field("timeAlarm", &gameManager::timeAlarm)
      .field("LevelParent", &gameManager::LevelParent)
      .field("LevelPositionsParent", &gameManager::LevelPositionsParent)
      .field("CheckPointFx", &gameManager::CheckPointFx)
      .field("TimeUi", &gameManager::TimeUi)
      .field("sky", &gameManager::sky)
      .field("Dialogs", &gameManager::Dialogs)
      .field("Players", &gameManager::Players)
      .field("Loading", &gameManager::Loading)
      .field("swimingSound", &gameManager::swimingSound)
      .field("AllLevelsData", &gameManager::AllLevelsData)
      .op("OnSetPlayerPosition", &gameManager::OnSetPlayerPosition)
      .op("OK_Objective", &gameManager::OK_Objective)
      .op("StartObjective", &gameManager::StartObjective)
      .op("OnMountStats", &gameManager::OnMountStats)
      .op("CustomTimeScale", &gameManager::CustomTimeScale)
      .op("onControlsHud", &gameManager::onControlsHud)
      .op("Pause", &gameManager::Pause)
      .op("Resume", &gameManager::Resume)
      .op("Setting", &gameManager::Setting)
      .op("buttonClick", &gameManager::buttonClick)
      .op("OpenUrl", &gameManager::OpenUrl)
      .checkArg([](const platform::Arg& a) -> std::string {
        std::string scheme;
        if (a.kind != platform::ArgKind::String || platform::Device::isWebAddress(a.s, scheme)) return {};
        return scheme.empty() ? "OpenUrl: the link is not an http or https address, and would be refused"
                              : fmt::format("OpenUrl: the link's scheme \"{}\" would be refused: only http and https open",
                                            scheme);
      })
      .op("OnLevelComplete", &gameManager::OnLevelComplete)
      .op("OnLevelFail", &gameManager::OnLevelFail)
      .op("OnRevivePopup", &gameManager::OnRevivePopup)
      .op("OnFailAndRewardComplete", &gameManager::OnFailAndRewardComplete)
      .op("Next", &gameManager::Next)
      .op("Retry", &gameManager::Retry)
      .op("Menu", &gameManager::Menu)
      .base<WatchVideoScreen>()
      .op("SetLoadingText", &gameManager::SetLoadingText)
      .op("LoadingScreen", &gameManager::LoadingScreen)
      .namesScene()
      .rule("LevelParent has a level tree for every entry of the level table",
            [](const gameManager& m, std::vector<platform::RuleFinding>& out) {
              const std::size_t levels = m.AllLevelsData.size();
              if (GameObject* parent = m.LevelParent.get(); parent && parent->childCount() < levels)
                out.push_back({"LevelParent", fmt::format("has {} children but the level table has {} entries",
                                                          parent->childCount(), levels)});
            })
      .rule("StoryTxt and MissionText, when given, have an entry for every level",
            [](const gameManager& m, std::vector<platform::RuleFinding>& out) {
              const std::size_t levels = m.AllLevelsData.size();
              if (!m.StoryTxt.empty() && m.StoryTxt.size() < levels)
                out.push_back({"StoryTxt", fmt::format("has {} entries but the level table has {}",
                                                       m.StoryTxt.size(), levels)});
              if (!m.MissionText.empty() && m.MissionText.size() < levels)
                out.push_back({"MissionText", fmt::format("has {} entries but the level table has {}",
                                                          m.MissionText.size(), levels)});
            })
      .rule("Dialogs lists the five panels: pause, level complete, last level complete, level failed, revive",
            [](const gameManager& m, std::vector<platform::RuleFinding>& out) {
              if (m.Dialogs.size() < 5)
                out.push_back({"Dialogs", fmt::format("needs 5 entries (pause, complete, last level, failed, "
                                                      "revive), has {}", m.Dialogs.size())});
            })
      .rule("a level against the clock (IfLevelConsistTime) has a LevelsTime above 0",
            [](const gameManager& m, std::vector<platform::RuleFinding>& out) {
              for (std::size_t i = 0; i < m.AllLevelsData.size(); ++i) {
                const LevelsData& level = m.AllLevelsData[i];
                if (level.IfLevelConsistTime && !(level.LevelsTime > 0.0f))
                  out.push_back({fmt::format("AllLevelsData[{}].LevelsTime", i),
                                 fmt::format("level {} runs against the clock but its time is {}: it fails as soon as "
                                             "it starts", i + 1, level.LevelsTime)});
              }
            });
}

// ---------------------------------------------------------------------------------
// Set-up

LevelsData* gameManager::currentLevel() {
  // Callers test for null, which covers an empty table as well as a bad index. The pointer refers
  // into AllLevelsData and must not be kept across a change of its size.
  if (LevelNumber < 0 || LevelNumber >= static_cast<int>(AllLevelsData.size())) return nullptr;
  return &AllLevelsData[static_cast<std::size_t>(LevelNumber)];
}

// Returns null for a missing entry, so a short Dialogs list leaves a dialog unshown instead of
// reading past the end.
GameObject* gameManager::dialog(std::size_t index) {
  return index < Dialogs.size() ? Dialogs[index].get() : nullptr;
}

void gameManager::onCreate() {
  gameStatus = GameStatus::Start;
  platform::Prefs& store = prefs();
  // The first run stores level 1, which becomes index 0 below. FirstPlay is set along with it so
  // that later runs keep their progress.
  if (store.getInt(keys::kFirstPlay) == 0) {
    store.setInt(keys::kLevelNumber, 1);
    store.setInt(keys::kFirstPlay, 1);
    store.flush();
  }
  world().setTimeScale(1.0f);
  platform::Device& device = world().system<platform::Device>();
  device.setTargetFrameRate(60);
  // Stored 1 means index 0. With platform code 0 the level set in the scene is kept instead.
  if (device.platformCode() != 0) LevelNumber = store.getInt(keys::kLevelNumber) - 1;
  const int levels = static_cast<int>(AllLevelsData.size());
  // With 10 levels, a stored 11 gives index 10 and is brought back to 9. The stored number itself
  // is not corrected. An empty table has no valid index, so it is left to currentLevel to return
  // null.
  if (levels > 0 && (LevelNumber < 0 || LevelNumber >= levels)) {
    const int clamped = LevelNumber < 0 ? 0 : levels - 1;
    platform::log::warningf("Level index {} is outside the level table of {} levels; playing index {}",
                            LevelNumber, levels, clamped);
    LevelNumber = clamped;
  }
  // An instance that is already set stays in place.
  if (!instance) instance = Ref<gameManager>(this);
}

void gameManager::onStart() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) AdFailScenerio = ads->AdFailScenerio;
  world().setTimeScale(1.0f);
  IsCompleted = false;
  for (auto& d : Dialogs) setActive(d, false);
  setActive(TimeUi, false);

  GameObject* parent = LevelParent.get();
  // Children are matched to table entries by position, so reordering the children of LevelParent
  // changes which content a level gets.
  for (std::size_t i = 0; i < AllLevelsData.size(); ++i)
    AllLevelsData[i].Levels = ObjectRef(parent ? parent->child(i) : nullptr);

  const int rider = prefs().getInt(keys::kEquipedHuman);
  // An index outside the list leaves Player as the scene set it; the warning is skipped when there
  // are no riders at all.
  if (rider >= 0 && rider < static_cast<int>(Players.size())) {
    Player = Players[static_cast<std::size_t>(rider)];
  } else if (!Players.empty()) {
    platform::log::warningf("Stored rider index {} is outside the {} riders; no rider chosen", rider,
                            Players.size());
  }
  setActive(Player, true);
  if (Player) OnSetPlayerPosition();

  // The clock does not start yet: onUpdate also asks for GamePlaying, which OK_Objective sets.
  IsGameStart = true;
  world().setTimeScale(1.0f);
  OnInitialStory();
  world().system<platform::AudioSystem>().setListenerVolume(1.0f);
  if (SoundsManager* sm = SoundsManager::instance.get()) {
    sm->Play_Sound(SoundsLocation::GamePlayMusic);
    sm->SoundBehaviour();
    sm->MusicBehaviour();
  }
  // This mode skips the story: the panel OnInitialStory has just opened is closed again and play
  // begins. The order matters, since OnInitialStory would otherwise hide the HUD after the start.
  if (gameMode == GameMode::Equestrain) OK_Objective();
}

void gameManager::OnSetPlayerPosition() {
  LevelsData* level = currentLevel();
  if (!level) return;
  if (GameObject* p = Player.get(); p && level->LevelsPosition) {
    p->transform().setLocalPosition(level->LevelsPosition->transform().position());
    p->transform().setLocalRotation(level->LevelsPosition->transform().rotation());
  }
  if (GameObject* marker = level->LevelsPositionHorse.get()) {
    // Both horses are placed, whichever one the switch below shows.
    for (GameObject* horse : {PlayerHorse.get(), PlayerHorseWithCart.get()}) {
      if (!horse) continue;
      horse->transform().setLocalPosition(marker->transform().position());
      horse->transform().setLocalRotation(marker->transform().rotation());
    }
  }
  switch (level->horseType) {
    case HorseType::SimpleHorse:
      setActive(PlayerHorse, true);
      setActive(PlayerHorseWithCart, false);
      break;
    case HorseType::HorseWithCart:
      setActive(PlayerHorse, false);
      setActive(PlayerHorseWithCart, true);
      break;
    // These two types leave both horses switched on or off as they were.
    case HorseType::horseWithinLevel:
    case HorseType::ThirdPersonOnly:
      break;
  }
}

void gameManager::OnInitialStory() {
  onControlsHud(false);
  const auto index = static_cast<std::size_t>(LevelNumber);
  // Without a matching entry objective_text keeps its value and is typed out as it stands.
  if (LevelNumber >= 0 && index < StoryTxt.size()) objective_text = StoryTxt[index];
  setActive(Story, true);
  // The HUD stays hidden behind the story until OK_Objective brings it back.
  setActive(hud, false);
  startSequence(TypeText());
}

void gameManager::OK_Objective() {
  // Loads the level's full time, so calling this again restarts the countdown.
  if (LevelsData* level = currentLevel()) gameTime = level->LevelsTime;
  IsGameStart = true;
  setActive(Story, false);
  setActive(hud, true);
  onControlsHud(true);
  if (LevelsData* level = currentLevel()) setActive(level->Levels, true);
  // From here on GameTimer runs on timed levels, and OnLevelComplete and OnLevelFail stop turning
  // calls away.
  gameStatus = GameStatus::GamePlaying;
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    ads->ShowBanner();
    ads->HideCustomBanner();
  }
  G_Analytics::LogLevelStart(world(), std::string(platform::enumName(gameMode)), LevelNumber);
  buttonClick();
}

void gameManager::StartObjective() { world().setTimeScale(1.0f); }

void gameManager::OnMountStats(bool mountStats) {
  // Stored for others to poll; MountDismountLinkedWithObjectives reads it on update.
  mountStatus = mountStats ? MountStats::Mounted : MountStats::DisMounted;
}

void gameManager::CustomTimeScale(float timeScale) { world().setTimeScale(timeScale); }

// ---------------------------------------------------------------------------------
// Clock and HUD

void gameManager::onUpdate() {
  // Pause clears IsGameStart and changes the status, so either condition stops the clock.
  if (LevelsData* level = currentLevel();
      level && level->IfLevelConsistTime && IsGameStart && gameStatus == GameStatus::GamePlaying)
    GameTimer();
  // AdReward clears this flag, and the next update brings the video button back once.
  if (!IsRewardedBtn) {
    setActive(WatchVideoBtn, true);
    IsRewardedBtn = true;
  }
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) AdFailScenerio = ads->AdFailScenerio;
}

void gameManager::updateClockText() {
  if (platform::Text* t = gamePlayTime.get()) {
    // Minutes and seconds arrive already floored, so rounding matters for the hundredths alone.
    auto part = [](float v) { return platform::math::roundToInt(v); };
    t->setText(fmt::format("{:02}:{:02}:{:02}", part(minutes), part(seconds), part(miliseconds)));
  }
}

void gameManager::GameTimer() {
  if (!IsTimeStart) setActive(TimeUi, true);
  const float dt = deltaTime();
  if (gameTime > 0.0f) {
    gameTime -= dt;
    // With 125.4 seconds left, minutes become 2 and seconds floor(125.4 - 120) = 5.
    minutes = std::floor(gameTime / 60.0f);
    seconds = std::floor(gameTime - minutes * 60.0f);
    // The last two digits are a display effect: they count upwards by the frame time and start
    // again above 90, independent of the fraction left in gameTime.
    miliseconds += dt * 100.0f;
    updateClockText();
    if (miliseconds > 90.0f) miliseconds = 0.0f;
  }
  if (gameTime <= 0.0f && !isGameOver && !IsCompleted) {
    seconds = minutes = miliseconds = 0.0f;
    if (platform::Text* t = gamePlayTime.get()) t->setText("00:00:00");
    // Set before OnLevelFail, because failureSequence reads it to choose the time-over title.
    IsTimeOver = true;
    OnLevelFail();
    setActive(timeAlarm, false);
    // Must follow OnLevelFail, which returns early when this is already set; the level would then
    // run out of time without failing.
    isGameOver = true;
  }
  // IsTimeLess lets the alarm and the text animation start once; without it the animation would be
  // started again on the following frames.
  if (gameTime <= 10.0f && !IsTimeLess && !IsCompleted) {
    setActive(timeAlarm, true);
    if (platform::Text* t = gamePlayTime.get())
      if (auto* anim = t->gameObject().getComponent<platform::Animation>()) anim->play("Timer Txt Anim");
    IsTimeLess = true;
  } else if (gameTime > 10.0f) {
    setActive(timeAlarm, false);
  }
  // Silences the alarm if the level is completed within the last ten seconds.
  if (IsCompleted) setActive(timeAlarm, false);
}

platform::Sequence gameManager::TypeText() {
  return typeLetters(objective_text, message, textComp, sound, letterPause, 0.2f);
}

void gameManager::onControlsHud(bool IsActive) {
  // Disables the canvases and leaves their objects active, so components on them are not switched
  // off.
  for (auto& c : ControlHuds)
    if (platform::Canvas* canvas = c.get()) canvas->setEnabled(IsActive);
}

void gameManager::Pause() {
  // Resume sets GamePlaying, so pausing a finished level would bring it back into play; a second
  // pause has nothing to do.
  if (gameStatus == GameStatus::Pause || gameStatus == GameStatus::GameOver ||
      gameStatus == GameStatus::LevelComplete)
    return;
  buttonClick();
  gameStatus = GameStatus::Pause;
  world().setTimeScale(0.0f);
  // Together with the status this holds the level clock, and Resume sets it again.
  IsGameStart = false;
  if (GameObject* d = dialog(kPauseDialog)) d->setActive(true);
  setActive(hud, false);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    // The regular banner gives way to the custom one while the dialog is open; Resume swaps them
    // back.
    ads->HideBanner();
    ads->ShowCustomBanner();
  }
}

void gameManager::Resume() {
  // A stray call cannot undo GameOver or LevelComplete, nor skip the story.
  if (gameStatus != GameStatus::Pause) return;
  gameStatus = GameStatus::GamePlaying;
  buttonClick();
  world().setTimeScale(1.0f);
  if (GameObject* d = dialog(kPauseDialog)) d->setActive(false);
  setActive(hud, true);
  IsGameStart = true;
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    ads->ShowBanner();
    ads->HideCustomBanner();
  }
}

void gameManager::Setting() {
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->SettingsPanel();
}

void gameManager::buttonClick() {
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->Play_Sound(SoundsLocation::ButtonSound);
}

void gameManager::OpenUrl(std::string UrlToBeLoaded) {
  world().system<platform::Device>().openUrl(UrlToBeLoaded);
}

// ---------------------------------------------------------------------------------
// Outcomes

void gameManager::writeLevelNumber(int value) {
  // Takes the number counted from one, not the index. Flushed at once, because the next scene load
  // reads it in onCreate.
  prefs().setInt(keys::kLevelNumber, value);
  prefs().flush();
}

void gameManager::unlockLevel(int levelIndex) {
  // The stored scene number forms part of the key: scene number 2 and index 3 set levels_2_3 to 1.
  prefs().setInt(keys::levelUnlock(prefs().getInt(keys::kSceneNumber), levelIndex), 1);
  prefs().flush();
}

void gameManager::OnLevelComplete() {
  // A level that has failed, is paused or has not begun cannot be completed, and a repeated
  // trigger stops here too.
  if (gameStatus != GameStatus::GamePlaying) return;
  if (!IsCompleted) {
    gameStatus = GameStatus::LevelComplete;
    startSequence(successSequence());
    if (RateUs* rate = RateUs::instance.get()) rate->CheckForRateUs();
    IsCompleted = true;
  }
  // successSequence raises LevelNumber after its first wait, so the index logged is that of the
  // level just finished.
  G_Analytics::LogLevelComplete(world(), std::string(platform::enumName(gameMode)), LevelNumber);
}

// Plays the win sound, waits, shows the interstitial, then advances the progress and opens a
// dialog. From its first wait on it runs across frames, so LevelNumber keeps the finished level
// for about two seconds and names the next one afterwards.
platform::Sequence gameManager::successSequence() {
  setActive(hud, false);
  onControlsHud(false);
  world().setTimeScale(1.0f);
  if (!AdFailScenerio) setActive(AdScreen, true);
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->Play_Sound(SoundsLocation::LevelComplete);
  co_await platform::wait(2.0f);
  // Index 0 in FreMode and index 4 in StoryMode wait 3.5 seconds instead of 2 before the advert.
  if ((gameMode == GameMode::FreMode && LevelNumber == 0) ||
      (gameMode == GameMode::StoryMode && LevelNumber == 4))
    co_await platform::wait(1.5f);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    ads->HideBanner();
    ads->ShowInterstitial();
    setActive(AdScreen, false);
  }
  co_await platform::wait(0.25f);
  const int levels = static_cast<int>(AllLevelsData.size());
  // With 10 levels, index 8 moves on to 9, while index 9 is the last and gets the other dialog
  // with no new unlock.
  if (LevelNumber < levels - 1) {
    if (GameObject* d = dialog(kCompleteDialog)) d->setActive(true);
    LevelNumber = LevelNumber + 1;
    unlockLevel(LevelNumber);
    // The stored number is raised from its own value, not set from LevelNumber. In step, index 0
    // with stored 1 becomes index 1 with stored 2.
    writeLevelNumber(prefs().getInt(keys::kLevelNumber) + 1);
  } else {
    if (GameObject* d = dialog(kLastLevelDialog)) d->setActive(true);
    IsLastLevel = true;
  }
  // Tells Retry that LevelNumber has moved past the level the player saw.
  isLevelCompButRetry = true;
  co_await platform::wait(0.25f);
  // Mutes the sound behind the dialog; onStart sets the volume back to 1 in the next scene.
  world().system<platform::AudioSystem>().setListenerVolume(0.0f);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowCustomBanner();
}

void gameManager::OnLevelFail() {
  // isGameOver follows the status a second later in failureSequence, so the status test is what
  // stops a second trigger during that wait.
  if (gameStatus != GameStatus::GamePlaying || IsCompleted || isGameOver) return;
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->PlayVibration();
  gameStatus = GameStatus::GameOver;
  startSequence(failureSequence());
  G_Analytics::LogLevelFail(world(), std::string(platform::enumName(gameMode)), LevelNumber);
}

// Leads from the failure to its dialog in about 7 seconds with adverts (1 + 2 + 2 + 2), or 5 when
// they are known to fail, since the AdScreen wait is then skipped.
platform::Sequence gameManager::failureSequence() {
  onControlsHud(false);
  world().setTimeScale(1.0f);
  if (IsTimeOver) {
    if (platform::Image* title = GameOverTitile.get()) {
      title->setSprite(TimeOverSprite);
      // The time-over sprite may differ in size from the one it replaces, so the image takes the
      // new sprite's own size.
      title->setNativeSize();
    }
  }
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->Play_Sound(SoundsLocation::LevelFail);
  co_await platform::wait(1.0f);
  isGameOver = true;
  setActive(hud, false);
  co_await platform::wait(2.0f);
  // Read at this point because onUpdate keeps refreshing AdFailScenerio while the sequence waits.
  const bool noAdverts = AdFailScenerio;
  if (!noAdverts) {
    setActive(AdScreen, true);
    co_await platform::wait(2.0f);
  }
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    ads->HideBanner();
    ads->ShowInterstitial();
    setActive(AdScreen, false);
  }
  co_await platform::wait(2.0f);
  world().system<platform::AudioSystem>().setListenerVolume(0.0f);
  if (GameObject* d = dialog(kFailDialog)) d->setActive(true);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowCustomBanner();
}

// Opens the revive dialog after a second and leaves gameStatus and the progress untouched.
void gameManager::OnRevivePopup() { startSequence(reviveSequence()); }

platform::Sequence gameManager::reviveSequence() {
  if (SoundsManager* sm = SoundsManager::instance.get()) sm->PlayVibration();
  world().setTimeScale(1.0f);
  co_await platform::wait(1.0f);
  setActive(hud, false);
  if (GameObject* d = dialog(kReviveDialog)) d->setActive(true);
  co_await platform::wait(0.25f);
}

void gameManager::OnFailAndRewardComplete() {
  const int levels = static_cast<int>(AllLevelsData.size());
  // The last entry of a table shorter than ten is the last level too.
  const int lastIndex = levels > 0 && levels < 10 ? levels - 1 : 9;
  // A table of 6 levels gives lastIndex 5, and one of 12 gives 9. At that index no further level
  // is unlocked: 10 is stored and Retry is told to stay on the last level.
  if (LevelNumber >= lastIndex) {
    writeLevelNumber(10);
    IsLastLevel = true;
    return;
  }
  // Reached with an empty table, where lastIndex is 9 but there is no level to unlock. In a filled
  // table the test above has already caught the end.
  if (LevelNumber >= levels) return;
  LevelNumber = LevelNumber + 1;
  unlockLevel(LevelNumber);
  writeLevelNumber(prefs().getInt(keys::kLevelNumber) + 1);
}

void gameManager::Next() {
  buttonClick();
  // The same scene is loaded again, and onCreate picks the next level from the number
  // successSequence stored.
  LoadingScreen(world().activeSceneName(), 5.0f);
  world().setTimeScale(1.0f);
}

void gameManager::Retry() {
  // Tested first, because the last level also sets isLevelCompButRetry although LevelNumber was
  // not raised. In a table of 6, the stored 10 becomes index 9 and onCreate brings it back to 5.
  if (IsLastLevel) {
    writeLevelNumber(10);
  } else if (isLevelCompButRetry && !retryUndone_ &&
             LevelNumber < static_cast<int>(AllLevelsData.size())) {
    // Allows the step back once, so a second tap during the loading wait does not lose another
    // level. After finishing index 3, LevelNumber is 4 with stored 5; retrying gives 3 and 4.
    retryUndone_ = true;
    LevelNumber = LevelNumber - 1;
    unlockLevel(LevelNumber);
    writeLevelNumber(prefs().getInt(keys::kLevelNumber) - 1);
    world().setTimeScale(1.0f);
  }
  buttonClick();
  world().setTimeScale(1.0f);
  LoadingScreen(world().activeSceneName(), 5.0f);
}

void gameManager::Menu() {
  buttonClick();
  world().setTimeScale(1.0f);
  LoadingScreen(platform::mainMenuName(world()), 5.0f);
}

// ---------------------------------------------------------------------------------
// Watch-video prompt

void gameManager::AdReward() {
  IsRewardedBtn = false;
  world().setTimeScale(1.0f);
}

// ---------------------------------------------------------------------------------
// Loading screen

void gameManager::LoadingScreen(std::string SceneName, float TimeToLoad) {
  startSequence(LoadingWait(std::move(SceneName), TimeToLoad));
}

platform::Sequence gameManager::LoadingWait(std::string SceneName, float TimeToLoad) {
  LoadingPlan plan;
  plan.panel = Loading;
  plan.title = LoadingTitile;
  plan.adSprite = LoadingAd;
  plan.swapTitle = TitleSwap::OnlineWithoutAdFailure;
  plan.firstDelay = 2.0f;
  plan.timeToLoad = TimeToLoad;
  plan.sceneName = SceneName;
  plan.adverts.probeAnswered = &MobAdsNetwork::probeAnswered;
  const int level = LevelNumber;
  plan.adverts.beforeFirstWait = MobAdsNetwork::onManager([level](MobAdsNetwork& ads) {
    if (level > 2) ads.ShowSecondInterstitial();
  });
  plan.adverts.towardsLoad = MobAdsNetwork::onManager([](MobAdsNetwork& ads) {
    ads.HideBanner();
    ads.ShowCustomBanner();
  });
  const bool toGameplay = platform::isGameplayScene(world(), SceneName);
  plan.adverts.backAgain = MobAdsNetwork::onManager([toGameplay](MobAdsNetwork& ads) {
    if (toGameplay) return;
    ads.ShowBanner();
    ads.HideCustomBanner();
  });
  return runLoading(*this, std::move(plan));
}

void gameManager::SetLoadingText() {
  swapLoadingTitle(world(), LoadingTitile.get(), LoadingAd, TitleSwap::OnlineWithoutAdFailure,
                   &MobAdsNetwork::probeAnswered);
}

}  // namespace game
