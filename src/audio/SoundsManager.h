#pragma once

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <string>

namespace platform {
class AudioSource;
class Slider;
class Toggle;
}  // namespace platform

namespace game {

HG_ENUM(SoundsLocation, MainMenu, GamePlayMusic, Pause, LevelComplete, LevelFail, pickup, ButtonSound,
        PlayBtnSoun, N_P_BtnSoun, Resume);

// The one sound manager: the two music tracks, the interface and outcome sounds by
// slot, and the settings panel with its toggles and sliders. Survives scene loads.
class SoundsManager : public platform::Behaviour {
 public:
  template <class T>
  using Ref = platform::Ref<T>;

  static inline Ref<SoundsManager> instance;
  Ref<platform::GameObject> Settings;
  Ref<platform::Slider> SoundsSlider;
  Ref<platform::Slider> MusicSlider;
  std::string Audio_Mixer;  // the mixer's name in the scene content
  Ref<platform::AudioSource> MainMenuMusic;
  Ref<platform::AudioSource> GamePlayMusic;
  Ref<platform::AudioSource> MusicSource;
  Ref<platform::AudioSource> ButtonSound;
  Ref<platform::AudioSource> PlayButtonSound;
  Ref<platform::AudioSource> N_P_ButtonSound;
  Ref<platform::AudioSource> LevelComplete_DS;
  Ref<platform::AudioSource> LevelFail_DS;
  Ref<platform::AudioSource> PickupSound;
  Ref<platform::AudioSource> WolfHowl;
  Ref<platform::AudioSource> WolfScratch;
  Ref<platform::AudioSource> WolfBark;
  Ref<platform::AudioSource> WolfDeath;
  Ref<platform::Toggle> MusicToggle;
  Ref<platform::Toggle> SoundToggle;
  Ref<platform::Toggle> VibrationToggle;

  void onCreate() override;
  void onStart() override;
  void onSceneLoaded() override;

  void Play_Sound(SoundsLocation Soundss);
  void OnMusicSource(bool IsPlay);
  void MusicBehaviour();
  void SoundBehaviour();
  void VibrationBehaviour();
  void MusicController();
  void SoundController();
  void VibrationController();
  void SetSoundsLevel(float SoundsLevel);
  void SetMusicLevel(float MusicLevel);
  void SettingsPanel();
  void SettingsPanelOk();
  void PlayVibration();

  static void reflect(platform::Reflector<SoundsManager>& r);

 private:
  void chooseTrackForScene();
  void keepMusicAudible();
  void playSlot(const Ref<platform::AudioSource>& source);

  // Setting a toggle from code fires its change handler. While a stored setting is
  // being applied the handlers have nothing to do: the value is already stored and
  // applied, and the vibration handler would buzz.
  class ApplyingStored {
   public:
    explicit ApplyingStored(SoundsManager& m) : m_(m), was_(m.applyingStored_) {
      m_.applyingStored_ = true;
    }
    ~ApplyingStored() { m_.applyingStored_ = was_; }
    ApplyingStored(const ApplyingStored&) = delete;
    ApplyingStored& operator=(const ApplyingStored&) = delete;

   private:
    SoundsManager& m_;
    bool was_;
  };

  bool duplicate_ = false;
  bool applyingStored_ = false;
};

}  // namespace game
