/*
 * Keeps one manager alive across scene loads and drives music, effects, vibration and the settings
 * panel from stored preferences. MusicSource points at the current track, picked from the scene's
 * music kind, and the music methods act through it. Each switch has two directions: the Behaviour
 * method applies the stored value to the game and its toggle, while the Controller method stores
 * what the toggle shows and applies that. Since setting a toggle from code calls back into the
 * Controller, the Behaviour methods hold an ApplyingStored guard. The track has to be chosen
 * before any music call.
 */
#include "audio/SoundsManager.h"

#include "common/FirstInstance.h"
#include "common/ProgressKeys.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Catalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game {

using platform::AudioSource;

namespace {
// Float levels taken from the sliders, kept apart from the integer on/off switches under
// keys::kSound and keys::kMusic.
constexpr const char* kSoundLevelKey = "G_Sound";
constexpr const char* kMusicLevelKey = "G_Music";
}  // namespace

void SoundsManager::reflect(platform::Reflector<SoundsManager>& r) {
  r.describe(
      "The sound manager that survives scene loads: the music, interface and outcome sounds by slot, and the settings "
      "panel.");
  r.instance(&SoundsManager::instance)
      .field("Settings", &SoundsManager::Settings)
      .field("SoundsSlider", &SoundsManager::SoundsSlider)
      .field("MusicSlider", &SoundsManager::MusicSlider)
      .field("Audio_Mixer", &SoundsManager::Audio_Mixer)
      .field("MainMenuMusic", &SoundsManager::MainMenuMusic)
      .field("GamePlayMusic", &SoundsManager::GamePlayMusic)
      .field("MusicSource", &SoundsManager::MusicSource)
      .field("ButtonSound", &SoundsManager::ButtonSound)
      .field("PlayButtonSound", &SoundsManager::PlayButtonSound)
      .field("N_P_ButtonSound", &SoundsManager::N_P_ButtonSound)
      .field("LevelComplete_DS", &SoundsManager::LevelComplete_DS)
      .field("LevelFail_DS", &SoundsManager::LevelFail_DS)
      .field("PickupSound", &SoundsManager::PickupSound)
      .field("WolfHowl", &SoundsManager::WolfHowl)
      .field("WolfScratch", &SoundsManager::WolfScratch)
      .field("WolfBark", &SoundsManager::WolfBark)
      .field("WolfDeath", &SoundsManager::WolfDeath)
      .field("MusicToggle", &SoundsManager::MusicToggle)
      .field("SoundToggle", &SoundsManager::SoundToggle)
      .field("VibrationToggle", &SoundsManager::VibrationToggle)
      .op("Play_Sound", &SoundsManager::Play_Sound)
      .op("OnMusicSource", &SoundsManager::OnMusicSource)
      .op("MusicBehaviour", &SoundsManager::MusicBehaviour)
      .op("SoundBehaviour", &SoundsManager::SoundBehaviour)
      .op("VibrationBehaviour", &SoundsManager::VibrationBehaviour)
      .op("MusicController", &SoundsManager::MusicController)
      .op("SoundController", &SoundsManager::SoundController)
      .op("VibrationController", &SoundsManager::VibrationController)
      .op("SetSoundsLevel", &SoundsManager::SetSoundsLevel)
      .op("SetMusicLevel", &SoundsManager::SetMusicLevel)
      .op("SettingsPanel", &SoundsManager::SettingsPanel)
      .op("SettingsPanelOk", &SoundsManager::SettingsPanelOk)
      .op("PlayVibration", &SoundsManager::PlayVibration);
}

// Decided at creation, so that onStart and onSceneLoaded can both leave a duplicate idle and only
// the first instance touches the audio and the preferences.
void SoundsManager::onCreate() { duplicate_ = !keepFirstInstance(*this, instance); }

void SoundsManager::onStart() {
  if (duplicate_) return;
  // The track comes first because MusicBehaviour below plays or pauses whatever MusicSource holds
  // at that moment.
  chooseTrackForScene();
  keepMusicAudible();
  platform::Prefs& store = prefs();
  // The defaults are written once, before the three calls below read them. Setting kFirstTime to 1
  // keeps later starts from overwriting the player's choices.
  if (store.getInt(keys::kFirstTime) == 0) {
    store.setInt(keys::kMusic, 1);
    store.setInt(keys::kSound, 1);
    store.setInt(keys::kVibration, 1);
    store.setInt(keys::kFirstTime, 1);
  }
  MusicBehaviour();
  SoundBehaviour();
  VibrationBehaviour();
}

void SoundsManager::onSceneLoaded() {
  // A load before the manager's first frame (two loads in one frame) comes ahead of
  // onStart, which still has the first-run defaults to write and the track to choose.
  if (duplicate_ || !started()) return;
  // Switching tracks stops the other one, so the two never overlap and the stopped one starts over
  // when next played. The chosen track is not started here. A scene of any other music kind leaves
  // both tracks and MusicSource as they were.
  const platform::SceneMusic music = platform::activeSceneMusic(world());
  if (music == platform::SceneMusic::Menu) {
    MusicSource = MainMenuMusic;
    if (AudioSource* g = GamePlayMusic.get()) g->stop();
  } else if (music == platform::SceneMusic::Gameplay) {
    MusicSource = GamePlayMusic;
    if (AudioSource* m = MainMenuMusic.get()) m->stop();
  }
  keepMusicAudible();
  SoundBehaviour();
  VibrationBehaviour();
}

// For a scene that is neither Menu nor Gameplay, MusicSource keeps the value it already had.
void SoundsManager::chooseTrackForScene() {
  const platform::SceneMusic music = platform::activeSceneMusic(world());
  if (music == platform::SceneMusic::Menu)
    MusicSource = MainMenuMusic;
  else if (music == platform::SceneMusic::Gameplay)
    MusicSource = GamePlayMusic;
}

// SoundBehaviour turns sound off by setting the listener volume to 0, which would silence the
// music too. Ignoring the listener keeps the music switch independent of the sound switch, so this
// has to be repeated whenever MusicSource changes.
void SoundsManager::keepMusicAudible() {
  if (AudioSource* m = MusicSource.get()) {
    m->ignoreListenerPause = true;
    m->ignoreListenerVolume = true;
  }
}

void SoundsManager::playSlot(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->play();
}

void SoundsManager::Play_Sound(SoundsLocation Soundss) {
  switch (Soundss) {
    case SoundsLocation::MainMenu:
    case SoundsLocation::GamePlayMusic:
    case SoundsLocation::Resume: OnMusicSource(true); break;
    case SoundsLocation::Pause: OnMusicSource(false); break;
    case SoundsLocation::LevelComplete:
      // The outcome sound plays from its own slot, while OnMusicSource acts on MusicSource alone.
      // The music is paused rather than stopped, so a later Resume continues it from where it was.
      playSlot(LevelComplete_DS);
      OnMusicSource(false);
      break;
    case SoundsLocation::LevelFail:
      playSlot(LevelFail_DS);
      OnMusicSource(false);
      break;
    case SoundsLocation::pickup: playSlot(PickupSound); break;
    case SoundsLocation::ButtonSound: playSlot(ButtonSound); break;
    case SoundsLocation::PlayBtnSoun: playSlot(PlayButtonSound); break;
    case SoundsLocation::N_P_BtnSoun: playSlot(N_P_ButtonSound); break;
  }
}

// Playing needs both the request and a stored setting of 1, whereas a request to pause is honoured
// whatever the setting.
void SoundsManager::OnMusicSource(bool IsPlay) {
  AudioSource* m = MusicSource.get();
  if (!m) return;
  const int music = prefs().getInt(keys::kMusic);
  if (music == 1 && IsPlay) {
    // Resuming a paused track continues it; a stopped one starts over.
    if (m->isPaused())
      m->unPause();
    else if (!m->isPlaying())
      m->play();
  } else if (!IsPlay) {
    m->pause();
  }
  // With music at 0 and IsPlay true, neither branch above runs, and this line still holds the
  // track paused.
  if (music == 0) m->pause();
}

// Applies only a stored 0 or 1; any other value leaves track and toggle alone. A track already
// playing is not restarted.
void SoundsManager::MusicBehaviour() {
  const ApplyingStored applying(*this);
  const int music = prefs().getInt(keys::kMusic);
  AudioSource* m = MusicSource.get();
  if (music == 1) {
    if (m && !m->isPlaying()) {
      if (m->isPaused())
        m->unPause();
      else
        m->play();
    }
    if (auto* t = MusicToggle.get()) t->setIsOn(true);
  } else if (music == 0) {
    if (m) m->pause();
    if (auto* t = MusicToggle.get()) t->setIsOn(false);
  }
}

void SoundsManager::SoundBehaviour() {
  const ApplyingStored applying(*this);
  const int sound = prefs().getInt(keys::kSound);
  auto& audio = world().system<platform::AudioSystem>();
  if (sound == 1) {
    // The listener volume covers every source that does not ignore it, so effects need no switch
    // of their own.
    audio.setListenerVolume(1.0f);
    if (auto* t = SoundToggle.get()) t->setIsOn(true);
  } else if (sound == 0) {
    audio.setListenerVolume(0.0f);
    if (auto* t = SoundToggle.get()) t->setIsOn(false);
  }
}

void SoundsManager::VibrationBehaviour() {
  const ApplyingStored applying(*this);
  const int vibration = prefs().getInt(keys::kVibration);
  if (vibration == 1) {
    if (auto* t = VibrationToggle.get()) t->setIsOn(true);
  } else if (vibration == 0) {
    if (auto* t = VibrationToggle.get()) t->setIsOn(false);
  }
}

void SoundsManager::MusicController() {
  platform::Toggle* t = MusicToggle.get();
  // Without the guard check, a toggle set by MusicBehaviour would write the setting back and act
  // on the track a second time.
  if (!t || applyingStored_) return;
  AudioSource* m = MusicSource.get();
  if (t->isOn) {
    prefs().setInt(keys::kMusic, 1);
    if (m) {
      if (m->isPaused())
        m->unPause();
      else if (!m->isPlaying())
        m->play();
    }
  } else {
    prefs().setInt(keys::kMusic, 0);
    if (m) m->pause();
  }
}

void SoundsManager::SoundController() {
  platform::Toggle* t = SoundToggle.get();
  if (!t || applyingStored_) return;
  auto& audio = world().system<platform::AudioSystem>();
  // The toggle's state is applied at once and then stored as 1 or 0, the same values
  // SoundBehaviour reads back.
  audio.setListenerVolume(t->isOn ? 1.0f : 0.0f);
  prefs().setInt(keys::kSound, t->isOn ? 1 : 0);
}

// Switching vibration on buzzes once so the player feels the setting; a toggle moved
// by a stored setting being applied is not the player switching it, and must not buzz
// (a panel whose toggles start off would otherwise buzz at every app start).
void SoundsManager::VibrationController() {
  platform::Toggle* t = VibrationToggle.get();
  if (!t || applyingStored_) return;
  if (t->isOn) {
    world().system<platform::Device>().vibrate();
    prefs().setInt(keys::kVibration, 1);
  } else {
    prefs().setInt(keys::kVibration, 0);
  }
}

// The mixer takes the argument, but the stored level is read from the slider. With no slider the
// mixer still changes and nothing is stored; with no such mixer the level is still stored.
void SoundsManager::SetSoundsLevel(float SoundsLevel) {
  if (auto* mixer = world().system<platform::AudioSystem>().findMixer(Audio_Mixer))
    mixer->setFloat("BG_Sound", SoundsLevel);
  if (platform::Slider* s = SoundsSlider.get()) prefs().setFloat(kSoundLevelKey, s->value);
}

// Works like SetSoundsLevel, on the mixer's "Music" parameter and the music slider.
void SoundsManager::SetMusicLevel(float MusicLevel) {
  if (auto* mixer = world().system<platform::AudioSystem>().findMixer(Audio_Mixer))
    mixer->setFloat("Music", MusicLevel);
  if (platform::Slider* s = MusicSlider.get()) prefs().setFloat(kMusicLevelKey, s->value);
}

void SoundsManager::SettingsPanel() {
  if (platform::GameObject* s = Settings.get()) s->setActive(true);
}

void SoundsManager::SettingsPanelOk() {
  if (platform::GameObject* s = Settings.get()) s->setActive(false);
}

void SoundsManager::PlayVibration() {
  // Reads the stored setting rather than the toggle, so it works without a settings panel.
  if (prefs().getInt(keys::kVibration) == 1) world().system<platform::Device>().vibrate();
}

}  // namespace game
