#pragma once
// The game's scene list built in code, with a sound manager rig that a scene can hold:
// the manager, its tracks and slot sources, the settings panel with its toggles bound
// to the manager's handlers the way scene content binds them, and the two sliders.

#include "support/GameScenes.h"

#include "audio/RegisterAudio.h"
#include "audio/SoundsManager.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/CataloguedScenes.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace audio_test {

using namespace platform;
using game::SoundsLocation;
using game::SoundsManager;

// Fills in a name and a length and no sample data, which is enough for tests that compare clips
// and measure play time.
inline std::shared_ptr<AudioClip> clip(const std::string& name, float length) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->length = length;
  return c;
}

// Every start, pause and stop the audio layer reports, by source object name.
struct SoundLog : AudioObserver {
  std::vector<std::pair<SoundAction, std::string>> notes;
  void soundChanged(const SoundNote& n) override {
    const auto slash = n.source.rfind('/');
    // Keeps what follows the last slash: "Systems/SecondClick" is noted as "SecondClick", and a
    // name without a slash is kept whole. Sources with equal last names are counted together.
    notes.emplace_back(n.action, slash == std::string::npos ? n.source : n.source.substr(slash + 1));
  }
  // Counts from the creation of the log, which has no reset. Tests that need the starts of one
  // action take the count before and after it.
  int starts(const std::string& source) const {
    int k = 0;
    // The comparison binds tighter than +=, so each note adds 0 or 1.
    for (auto& [a, s] : notes) k += a == SoundAction::Start && s == source;
    return k;
  }
  int startsTotal() const {
    int k = 0;
    for (auto& [a, s] : notes) k += a == SoundAction::Start;
    return k;
  }
};

// Raw pointers to objects that the world owns. They hold only while those objects exist, so a rig
// whose manager has been removed must not be read.
struct ManagerRig {
  GameObject* root = nullptr;
  SoundsManager* sm = nullptr;
  AudioSource *menu = nullptr, *ride = nullptr, *click = nullptr, *playClick = nullptr,
              *npClick = nullptr, *win = nullptr, *lose = nullptr, *pickup = nullptr;
  AudioSource *howl = nullptr, *scratch = nullptr, *bark = nullptr, *death = nullptr;
  GameObject* settings = nullptr;
  Toggle *music = nullptr, *sound = nullptr, *vibration = nullptr;
  Slider *soundsSlider = nullptr, *musicSlider = nullptr;
};

struct RigOptions {
  bool togglesOn = true;  // the toggles' state in the scene content
  std::string mixer = "Master";
  std::string prefix;  // object names, to tell two rigs apart
};

class Game {
 public:
  MemoryPrefs store;
  Registry registry;
  World world;
  SoundLog sounds;
  game_test::SceneBuilders scenes;  // what each named scene holds; others are empty

  Game() {
    log::clear();
    game::register_audio(registry);
    world.setRegistry(&registry);
    world.system<PrefsService>().setStore(&store);
    world.system<AudioSystem>().addObserver(&sounds);
    // The music player also knows a gameplay scene the catalogue does not list, where it
    // is told to switch to its gameplay clip.
    SceneEntry extra("06_GamePlay");
    extra.music = SceneMusic::Keep;
    extra.persistentMusic = SceneMusic::Gameplay;
    world.setSceneSource(game_test::catalogueScenes(scenes, {extra}));
  }
  ~Game() { world.system<AudioSystem>().removeObserver(&sounds); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  int vibrations() { return world.system<Device>().vibrationCount(); }
  float listenerVolume() { return world.system<AudioSystem>().listener().volume; }

  // Loads as the game does (at the end of a frame) and runs the new scene's first frame.
  void travel(const std::string& scene) {
    // This is a request; the load happens at the end of the first step and the new scene starts in
    // the second. Tests that look between the two call loadScene and step themselves.
    world.loadScene(scene);
    world.step();
    world.step();
  }

  // Binds a widget event to a manager operation, as scene content does.
  void bind(Event& e, GameObject* target, const char* op, bool dynamic = false) {
    const ComponentType* type = registry.find("SoundsManager");
    EventTarget t;
    // The target is an object plus a type, not a component pointer, because buildManager binds the
    // widgets before it adds the SoundsManager.
    t.object = Ref<GameObject>(target);
    t.type = type;
    t.op = type ? type->op(op) : nullptr;
    // The sliders bind with true, as their handlers need the new value; the toggles keep false.
    t.dynamic = dynamic;
    e.targets.push_back(t);
  }

  ManagerRig buildManager(World& w, const RigOptions& o = {}, GameObject* parent = nullptr) {
    ManagerRig r;
    const std::string& p = o.prefix;
    // Assembled inactive so every field is in place before the manager's onCreate.
    r.root = w.createObject(p + "SoundsManager", parent);
    r.root->setActive(false);
    auto source = [&](const char* name, std::shared_ptr<AudioClip> c, bool loop) {
      auto* s = w.createObject(p + name, r.root)->addComponent<AudioSource>();
      // Off, so that activating the rig starts nothing by itself and a Start note comes from a
      // play request.
      s->playOnAwake = false;
      s->loop = loop;
      s->clip = std::move(c);
      return s;
    };
    r.menu = source("MenuMusic", clip("MenuTheme", 90.0f), true);
    r.ride = source("RideMusic", clip("RideTheme", 120.0f), true);
    r.click = source("Click", clip("Click", 0.2f), false);
    r.playClick = source("PlayClick", clip("PlayClick", 0.3f), false);
    r.npClick = source("NextPrevClick", clip("Swish", 0.3f), false);
    r.win = source("Victory", clip("Victory", 3.0f), false);
    r.lose = source("Defeat", clip("Defeat", 3.0f), false);
    r.pickup = source("Pickup", clip("Pickup", 0.5f), false);
    r.howl = source("Howl", clip("Howl", 4.0f), false);
    r.scratch = source("Scratch", clip("Scratch", 1.0f), false);
    r.bark = source("Bark", clip("Bark", 1.0f), false);
    r.death = source("WolfDeath", clip("Whimper", 1.0f), false);

    r.settings = w.createObject(p + "Settings", r.root);
    r.settings->setActive(false);
    auto toggle = [&](const char* name, const char* op) {
      auto* t = w.createObject(p + name, r.settings)->addComponent<Toggle>();
      // Written directly and before the handler is bound, so setting the initial state does not
      // call a manager that does not exist yet.
      t->isOn = o.togglesOn;
      bind(t->onValueChanged, r.root, op);
      return t;
    };
    r.music = toggle("MusicToggle", "MusicController");
    r.sound = toggle("SoundToggle", "SoundController");
    r.vibration = toggle("VibrationToggle", "VibrationController");
    auto slider = [&](const char* name, const char* op) {
      auto* s = w.createObject(p + name, r.settings)->addComponent<Slider>();
      s->minValue = -80.0f;
      s->maxValue = 0.0f;
      // Starts at the same 0.0 as the two mixer parameters, so slider and mixer agree before the
      // first change.
      s->value = 0.0f;
      bind(s->onValueChanged, r.root, op, true);
      return s;
    };
    r.soundsSlider = slider("SoundsSlider", "SetSoundsLevel");
    r.musicSlider = slider("MusicSlider", "SetMusicLevel");
    // The mixer must have the name given to Audio_Mixer below, and the two parameter names are the
    // ones the slider handlers drive.
    w.system<AudioSystem>().defineMixer(o.mixer, {MixerParameter{"BG_Sound", 0.0f}, MixerParameter{"Music", 0.0f}});

    // The root is still inactive, so the component can be added before its fields are filled.
    r.sm = r.root->addComponent<SoundsManager>();
    SoundsManager& m = *r.sm;
    m.Settings = Ref<GameObject>(r.settings);
    m.SoundsSlider = Ref<Slider>(r.soundsSlider);
    m.MusicSlider = Ref<Slider>(r.musicSlider);
    m.Audio_Mixer = o.mixer;
    m.MainMenuMusic = Ref<AudioSource>(r.menu);
    m.GamePlayMusic = Ref<AudioSource>(r.ride);
    // The current track, which starts as the menu track. The manager points it at one of the two
    // tracks above as scenes change.
    m.MusicSource = Ref<AudioSource>(r.menu);
    m.ButtonSound = Ref<AudioSource>(r.click);
    m.PlayButtonSound = Ref<AudioSource>(r.playClick);
    m.N_P_ButtonSound = Ref<AudioSource>(r.npClick);
    m.LevelComplete_DS = Ref<AudioSource>(r.win);
    m.LevelFail_DS = Ref<AudioSource>(r.lose);
    m.PickupSound = Ref<AudioSource>(r.pickup);
    m.WolfHowl = Ref<AudioSource>(r.howl);
    m.WolfScratch = Ref<AudioSource>(r.scratch);
    m.WolfBark = Ref<AudioSource>(r.bark);
    m.WolfDeath = Ref<AudioSource>(r.death);
    m.MusicToggle = Ref<Toggle>(r.music);
    m.SoundToggle = Ref<Toggle>(r.sound);
    m.VibrationToggle = Ref<Toggle>(r.vibration);
    // Has to be the last step: activation runs onCreate, which needs the references set above.
    r.root->setActive(true);
    return r;
  }

  // The manager in the main menu, started; the store as `setup` leaves it.
  ManagerRig startInMenu(const RigOptions& o = {}) {
    ManagerRig rig;
    // The builder captures the local `rig` by reference, so it must not outlive this call. Erasing
    // it below ensures that, and also makes a later trip to the menu load an empty scene instead
    // of building a second manager.
    scenes["02_MainMenu"] = [this, &rig, o](World& w) { rig = buildManager(w, o); };
    world.loadSceneNow("02_MainMenu");
    scenes.erase("02_MainMenu");
    world.step();
    return rig;
  }

  void storeSettings(int music, int sound, int vibration) {
    // Marks the first run as done. Without it the manager would write its defaults of 1 over the
    // three values at start.
    store.setInt("FirstTime", 1);
    store.setInt("Music", music);
    store.setInt("Sound", sound);
    store.setInt("Vibration", vibration);
  }
};

}  // namespace audio_test
