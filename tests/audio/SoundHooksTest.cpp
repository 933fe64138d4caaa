/*
 * Runs the game's sound components inside small worlds and checks what starts, stops and swaps. A
 * test puts a builder function under a scene name in the Game, loads or travels to that scene,
 * steps the world so the components act, then reads the sound counters or the AudioSource itself.
 * Settings have to be stored before the travel that is meant to read them. The last test needs no
 * world: it checks the names and enum numbers that content relies on.
 */
#include "AudioRig.h"

#include "audio/DemoSound.h"
#include "audio/DontDestroy.h"
#include "audio/stateMachineAudio.h"

#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

using namespace audio_test;
using game::DontDestroy;
using game::WolfSound;

namespace {

struct Player {
  DontDestroy* dd = nullptr;
  AudioSource* source = nullptr;
};

// One shared object per clip, held for the whole run, so comparing a source's clip with one of
// these compares identity and not name or length.
std::shared_ptr<AudioClip> menuClip = clip("MenuTheme", 90.0f);
std::shared_ptr<AudioClip> rideClip = clip("RideTheme", 90.0f);
std::shared_ptr<AudioClip> introClip = clip("Intro", 90.0f);

// Builds a player whose starting values differ from what the tests look for: the clip is neither
// the menu nor the ride clip, and 0.4 is neither 0 nor 1, so an untouched source can be told from
// a changed one. With playOnAwake off, a source that plays was started by other code.
Player addPlayer(World& w, const char* name = "MusicPlayer", GameObject* parent = nullptr) {
  Player p;
  GameObject* o = w.createObject(name, parent);
  p.source = o->addComponent<AudioSource>();
  p.source->playOnAwake = false;
  p.source->loop = true;
  p.source->clip = introClip;
  p.source->volume = 0.4f;
  p.dd = o->addComponent<DontDestroy>();
  p.dd->MainMenuClip = menuClip;
  p.dd->GamePlayClip = rideClip;
  return p;
}

TEST(DontDestroy, TheFirstPlayerStaysAndTakesTheMenuClipWithoutStarting) {
  Game g;
  Player p;
  // The builder runs during the load, not here, so p is captured by reference and is filled in
  // only once loadSceneNow has returned.
  g.scenes["02_MainMenu"] = [&p](World& w) { p = addPlayer(w); };
  g.world.loadSceneNow("02_MainMenu");
  g.world.step();
  EXPECT_EQ(DontDestroy::instance.get(), p.dd);
  EXPECT_EQ(p.dd->audioSource.get(), p.source);
  EXPECT_EQ(p.source->clip, menuClip);
  EXPECT_FALSE(p.source->isPlaying());
  EXPECT_TRUE(g.world.survivesLoads(p.dd->gameObject()));

  Player copy;
  // The second player hangs below a scene object, which lets the test tell apart three fates: the
  // first player stays, the copy goes at once, and the copy's root goes with its scene.
  g.scenes["03_ModeSelection"] = [&copy](World& w) {
    GameObject* menu = w.createObject("Menu");
    w.createObject("Buttons", menu);
    copy = addPlayer(w, "MusicPlayerCopy", menu);
  };
  // Music is switched on so that the zero starts of the copy cannot be put down to a silent
  // setting.
  g.store.setInt("Music", 1);
  g.travel("03_ModeSelection");
  EXPECT_EQ(DontDestroy::instance.get(), p.dd);
  EXPECT_EQ(g.world.find("Menu/MusicPlayerCopy"), nullptr);
  EXPECT_EQ(g.sounds.starts("MusicPlayerCopy"), 0);
  g.travel("04_Horse Selection");
  EXPECT_EQ(g.world.find("Menu"), nullptr) << "the copy's scene root stays with its scene";
  EXPECT_NE(g.world.find("MusicPlayer"), nullptr);
}

// Each row starts from the splash scene with the intro clip, stores a music value, travels once
// and reads the source.
TEST(DontDestroy, EachLoadAppliesMusicAndSwapsTheClipForItsScenes) {
  struct Case {
    int music;
    const char* scene;
    std::shared_ptr<AudioClip> clipAfter;
    bool playing;
    float volume;
    // Set for a source that is already running when the load happens, to show that music 0 mutes
    // it but does not stop it.
    bool playingBefore = false;
  };
  // Music 1 sets the volume to 1 and starts the source, 0 sets the volume to 0, and 3 leaves the
  // 0.4 from addPlayer. The main menu starts the source whatever the value: row {3, "02_MainMenu"}
  // ends playing at 0.4, while {3, "03_ModeSelection"} stays stopped with the intro clip.
  const Case cases[] = {
      {0, "02_MainMenu", menuClip, true, 0.0f},  // started, and nothing is heard
      {1, "02_MainMenu", menuClip, true, 1.0f},
      {1, "06_GamePlay", rideClip, true, 1.0f},
      {1, "03_ModeSelection", introClip, true, 1.0f},
      {0, "03_ModeSelection", introClip, false, 0.0f},
      {0, "03_ModeSelection", introClip, true, 0.0f, true},  // runs on silently
      {3, "03_ModeSelection", introClip, false, 0.4f},
      {3, "02_MainMenu", menuClip, true, 0.4f},
  };
  for (const Case& c : cases) {
    Game g;
    Player p;
    g.scenes["01_Splash"] = [&p](World& w) { p = addPlayer(w); };
    g.world.loadSceneNow("01_Splash");
    g.world.step();
    // Confirms that the splash load swapped nothing, so a clip change seen below comes from the
    // travel.
    ASSERT_EQ(p.source->clip, introClip);
    if (c.playingBefore) p.source->play();
    g.store.setInt("Music", c.music);
    g.travel(c.scene);
    EXPECT_EQ(p.source->clip, c.clipAfter) << c.music << " " << c.scene;
    EXPECT_EQ(p.source->isPlaying(), c.playing) << c.music << " " << c.scene;
    // Exact float comparison works here because the values are assigned and not calculated.
    EXPECT_EQ(p.source->volume, c.volume) << c.music << " " << c.scene;
    if (c.playing) {
      EXPECT_EQ(p.source->effectiveVolume(), c.volume) << c.music << " " << c.scene;
    }
  }
}

// With no AudioSource on its object the reference stays empty, and a load with music on must get
// through without using it. The player still becomes the instance.
TEST(DontDestroy, APlayerWithoutItsOwnSourceSkipsTheMusic) {
  Game g;
  DontDestroy* dd = nullptr;
  g.scenes["01_Splash"] = [&dd](World& w) { dd = w.createObject("MusicPlayer")->addComponent<DontDestroy>(); };
  g.world.loadSceneNow("01_Splash");
  g.world.step();
  g.store.setInt("Music", 1);
  g.travel("02_MainMenu");
  EXPECT_EQ(DontDestroy::instance.get(), dd);
  EXPECT_FALSE(dd->audioSource);
}

// A wolf with an animator and one sound hook per state.
struct Wolf {
  Animator* animator = nullptr;
};

// Keeps the object inactive while the states and hooks are filled in, so nothing wakes with a
// half-set animator or a hook without its state name. The three sound states exist for every wolf;
// only those named in hooks get a sound.
Wolf addWolf(World& w, const char* name, std::vector<std::pair<const char*, WolfSound>> hooks) {
  GameObject* o = w.createObject(name);
  o->setActive(false);
  auto* a = o->addComponent<Animator>();
  a->defaultState = "Idle";
  a->states.push_back({"Idle", "", 1.0f, true, ""});
  for (const char* s : {"Howl", "Scratch", "Bark"}) a->states.push_back({s, "", 5.0f, true, ""});
  for (auto& [state, sound] : hooks) {
    auto* h = o->addComponent<game::stateMachineAudio>();
    h->state = state;
    h->wolfSound = sound;
  }
  o->setActive(true);
  return Wolf{a};
}

TEST(StateMachineAudio, EnteringAStateStartsItsSoundAndLeavingStopsIt) {
  struct Case {
    WolfSound sound;
    const char* state;
    const char* source;
  };
  for (Case c : {Case{WolfSound::howl, "Howl", "Howl"}, Case{WolfSound::scratch, "Scratch", "Scratch"},
                 Case{WolfSound::bark, "Bark", "Bark"}}) {
    Game g;
    g.storeSettings(1, 1, 1);
    ManagerRig r = g.startInMenu();
    Wolf wolf;
    g.scenes["09_StoryMode"] = [&wolf, c](World& w) { wolf = addWolf(w, "Wolf", {{c.state, c.sound}}); };
    g.travel("09_StoryMode");
    // Loading the menu and the story scene may start sounds too, so the count is taken after the
    // travel and only the difference is checked.
    const int before = g.sounds.startsTotal();
    wolf.animator->play(c.state);
    g.world.step();
    EXPECT_EQ(g.sounds.starts(c.source), 1) << c.source;
    // The line above proves that the right source started; this one proves that no other did.
    EXPECT_EQ(g.sounds.startsTotal() - before, 1) << c.source;
    AudioSource* s = c.sound == WolfSound::howl ? r.howl : c.sound == WolfSound::scratch ? r.scratch : r.bark;
    EXPECT_TRUE(s->isPlaying()) << c.source;
    wolf.animator->play("Idle");
    g.world.step();
    EXPECT_FALSE(s->isPlaying()) << c.source;
  }
}

TEST(StateMachineAudio, SilentOnTheHorseSelectionWithoutAManagerAndForUnknownSounds) {
  struct Case {
    const char* scene;
    bool manager;
    int sound;
  };
  // Each row breaks one condition: the scene, then the manager, then the sound number. 7 is cast
  // to a WolfSound that no row of the test above uses.
  for (Case c : {Case{"04_Horse Selection", true, 0}, Case{"09_StoryMode", false, 0},
                 Case{"09_StoryMode", true, 7}}) {
    Game g;
    if (c.manager) g.startInMenu();
    Wolf wolf;
    g.scenes[c.scene] = [&wolf, c](World& w) {
      wolf = addWolf(w, "Wolf", {{"Howl", static_cast<WolfSound>(c.sound)}});
    };
    g.travel(c.scene);
    // If the travel failed, the silence below would prove nothing, so the test ends here in that
    // case.
    ASSERT_EQ(g.world.activeSceneName(), c.scene);
    const int before = g.sounds.startsTotal();
    wolf.animator->play("Howl");
    g.world.step();
    wolf.animator->play("Idle");
    g.world.step();
    EXPECT_EQ(g.sounds.startsTotal(), before) << c.scene << " " << c.sound;
  }
}

// Both wolves drive the manager's single howl source, and no count is kept of who is still
// howling.
TEST(StateMachineAudio, OverlappingHowlsShareOneSourceAndTheFirstExitSilencesBoth) {
  Game g;
  g.storeSettings(1, 1, 1);
  ManagerRig r = g.startInMenu();
  Wolf a, b;
  g.scenes["09_StoryMode"] = [&a, &b](World& w) {
    a = addWolf(w, "WolfA", {{"Howl", WolfSound::howl}});
    b = addWolf(w, "WolfB", {{"Howl", WolfSound::howl}});
  };
  g.travel("09_StoryMode");
  a.animator->play("Howl");
  g.world.step();
  // Moves the first howl about a second in, so a play time below 0.1 after the second start can
  // only mean a restart.
  g.world.run(1.0);
  b.animator->play("Howl");
  g.world.step();
  EXPECT_EQ(g.sounds.starts("Howl"), 2);
  EXPECT_LT(r.howl->time(), 0.1f) << "the second howl starts the one source over";

  // WolfA's exit stops the shared source although WolfB is still in its Howl state, and WolfB's
  // own exit later finds it already stopped.
  a.animator->play("Idle");
  g.world.step();
  EXPECT_TRUE(b.animator->isInState("Howl"));
  EXPECT_FALSE(r.howl->isPlaying());
  b.animator->play("Idle");
  g.world.step();
  EXPECT_FALSE(r.howl->isPlaying());
}

// The wait adds up as 1.9 s, then 3 s at time scale 0 that count for nothing, then 0.2 s, which
// makes 2.1 s and passes the mark. The last 5 s show that it does not repeat.
TEST(DemoSound, PlaysOnceTwoGameSecondsAfterItsObjectStarts) {
  Game g;
  g.world.loadSceneNow("08_GamePlay");
  GameObject* o = g.world.createObject("Demo");
  auto* s = o->addComponent<AudioSource>();
  s->playOnAwake = false;
  s->clip = clip("Neigh", 1.0f);
  auto* demo = o->addComponent<game::DemoSound>();
  demo->abc = Ref<AudioSource>(s);
  g.world.createObject("Unset")->addComponent<game::DemoSound>();  // no sound set: nothing to play

  g.world.run(1.9);
  EXPECT_EQ(g.sounds.starts("Demo"), 0);
  g.world.setTimeScale(0.0f);
  g.world.run(3.0);
  EXPECT_EQ(g.sounds.starts("Demo"), 0) << "game time holds the wait";
  g.world.setTimeScale(1.0f);
  g.world.run(0.2);
  EXPECT_EQ(g.sounds.starts("Demo"), 1);
  g.world.run(5.0);
  EXPECT_EQ(g.sounds.starts("Demo"), 1);
}

// The field lists are compared as vectors, so the order of registration counts as well as the
// names.
TEST(AudioRegistry, ContentNamesTheTypesFieldsAndOperations) {
  Registry registry;
  game::register_audio(registry);
  // An unregistered type gives an empty list, which fails as a plain mismatch and avoids reading
  // through a null pointer.
  auto fieldsOf = [&](const char* type) {
    std::vector<std::string> names;
    if (const ComponentType* t = registry.find(type))
      for (auto& f : t->fields) names.push_back(f.name);
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(fieldsOf("SoundsManager"),
            (Names{"Settings", "SoundsSlider", "MusicSlider", "Audio_Mixer", "MainMenuMusic", "GamePlayMusic",
                   "MusicSource", "ButtonSound", "PlayButtonSound", "N_P_ButtonSound", "LevelComplete_DS",
                   "LevelFail_DS", "PickupSound", "WolfHowl", "WolfScratch", "WolfBark", "WolfDeath",
                   "MusicToggle", "SoundToggle", "VibrationToggle"}));
  EXPECT_EQ(fieldsOf("DontDestroy"), (Names{"MainMenuClip", "GamePlayClip", "PlayBtnSound", "audioSource"}));
  EXPECT_EQ(fieldsOf("stateMachineAudio"), (Names{"state", "wolfSound"}));
  EXPECT_EQ(fieldsOf("DemoSound"), (Names{"abc"}));
  const ComponentType* sm = registry.find("SoundsManager");
  ASSERT_NE(sm, nullptr);
  for (const char* op : {"Play_Sound", "OnMusicSource", "MusicBehaviour", "SoundBehaviour", "VibrationBehaviour",
                         "MusicController", "SoundController", "VibrationController", "SetSoundsLevel",
                         "SetMusicLevel", "SettingsPanel", "SettingsPanelOk", "PlayVibration"})
    EXPECT_NE(sm->op(op), nullptr) << op;
  EXPECT_EQ(platform::enumFromName<WolfSound>("bark"), WolfSound::bark);
  // Pins the numbers behind the names, so a value inserted ahead of these two in its enum fails
  // here.
  EXPECT_EQ(static_cast<int>(WolfSound::bark), 2);
  EXPECT_EQ(static_cast<int>(SoundsLocation::Resume), 9);
}

}  // namespace
