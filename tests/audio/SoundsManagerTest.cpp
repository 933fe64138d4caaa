/*
 * Drives the SoundsManager of the rig through play requests, its settings widgets, stored settings
 * and scene changes. Settings are stored before startInMenu, because the manager applies them when
 * it starts, and are changed later through a toggle or directly in the store. Results are read
 * from the sources, the SoundLog, the store and the vibration count. Paused and stopped are kept
 * apart throughout: a paused track continues where it was, a stopped one does not.
 */
#include "AudioRig.h"

#include "play/gameManager.h"

#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <utility>

using namespace audio_test;

namespace {

// What the main menu does when it starts: asks for its music.
struct MenuStarter : Behaviour {
  // onStart runs in the first frame after the load, so the request comes after the manager has
  // already chosen the track for the scene.
  void onStart() override {
    if (SoundsManager* sm = SoundsManager::instance.get()) sm->Play_Sound(SoundsLocation::MainMenu);
  }
};

// Records the store's writes in order, duplicates included, with integers turned into double.
struct Writes {
  std::vector<std::pair<std::string, double>> list;
  void attach(MemoryPrefs& store) {
    // The listener captures `this`, so the object must stay where it is and outlive the last write
    // to the store.
    store.setWriteListener([this](std::string_view key, double value, bool) { list.emplace_back(key, value); });
  }
};

TEST(SoundsManager, EachSlotPlaysItsSourceAndMovesTheMusic) {
  struct Case {
    // A plain int, so that the table can hold values outside the enum.
    int slot;
    bool startPaused;
    const char* plays;  // the source started, or "" for none
    bool musicPlaying;  // afterwards
  };
  // Slot 2 pauses the music, 3 and 4 pause it and start a jingle, and 5 to 8 start an effect while
  // it plays on. The two unknown slots begin in opposite states: 10 shows that playing music is
  // not paused, -1 that paused music is not resumed.
  const Case cases[] = {
      {0, true, "", true},  // MainMenu resumes whatever track is current
      {1, true, "", true},  // GamePlayMusic too
      {9, true, "", true},  // Resume
      {2, false, "", false},
      {3, false, "Victory", false},
      {4, false, "Defeat", false},
      {5, false, "Pickup", true},
      {6, false, "Click", true},
      {7, false, "PlayClick", true},
      {8, false, "NextPrevClick", true},
      {10, false, "", true},  // not a slot
      {-1, true, "", false},
  };
  for (const Case& c : cases) {
    Game g;
    g.storeSettings(1, 1, 1);
    ManagerRig r = g.startInMenu();
    // Moves the track to about 1.0, so the check for more than 0.9 below can tell a resumed track
    // from a restarted one.
    g.world.run(1.0);
    if (c.startPaused) r.sm->Play_Sound(SoundsLocation::Pause);
    ASSERT_EQ(r.menu->isPaused(), c.startPaused) << c.slot;
    const int startsBefore = g.sounds.startsTotal();

    r.sm->Play_Sound(static_cast<SoundsLocation>(c.slot));

    const std::string plays = c.plays;
    // The total catches any source that starts, and the next check says which one. Each row has
    // its own Game, so the expected effect has not started before.
    EXPECT_EQ(g.sounds.startsTotal() - startsBefore, plays.empty() ? 0 : 1) << c.slot;
    if (!plays.empty()) {
      EXPECT_EQ(g.sounds.starts(plays), 1) << c.slot;
    }
    EXPECT_EQ(r.menu->isPlaying(), c.musicPlaying) << c.slot;
    // Resuming continues the track where it was held; it does not start it over.
    if (c.musicPlaying) {
      EXPECT_GT(r.menu->time(), 0.9f) << c.slot;
    }
  }
}

TEST(SoundsManager, AJingleHoldsTheMusicUntilResume) {
  Game g;
  g.storeSettings(1, 1, 1);
  ManagerRig r = g.startInMenu();
  g.world.run(2.0);
  r.sm->Play_Sound(SoundsLocation::LevelComplete);
  EXPECT_TRUE(r.win->isPlaying());
  EXPECT_TRUE(r.menu->isPaused());
  // The music is held during this second, so it must resume near 2.0; had it run on under the
  // jingle it would be near 3.0. The jingle lasts 3 seconds and is still playing when Resume
  // comes.
  g.world.run(1.0);
  r.sm->Play_Sound(SoundsLocation::Resume);
  EXPECT_TRUE(r.menu->isPlaying());
  EXPECT_NEAR(r.menu->time(), 2.0f, 0.1f);
}

TEST(SoundsManager, MusicSourceRule) {
  struct Case {
    int music;  // stored "Music"
    bool isPlay;
    bool startPaused;
    bool playingAfter;
  };
  // The track ends up playing where the stored value is 1 and isPlay is true. Row {0, true, false}
  // is a play request that pauses a running track, since music is off. The 2 rows show that an odd
  // value does not resume a paused track, while a request to stop still works.
  const Case cases[] = {
      {1, true, true, true},    {1, false, false, false}, {0, true, false, false},
      {0, true, true, false},   {0, false, false, false}, {2, true, true, false},
      {2, false, false, false},
  };
  for (const Case& c : cases) {
    Game g;
    g.storeSettings(1, 1, 1);
    ManagerRig r = g.startInMenu();
    if (c.startPaused) r.menu->pause();
    // Changed in the store behind the toggle's back, so OnMusicSource has to read the setting at
    // each call and cannot rely on what it saw at start.
    g.store.setInt("Music", c.music);
    r.sm->OnMusicSource(c.isPlay);
    EXPECT_EQ(r.menu->isPlaying(), c.playingAfter) << c.music << " " << c.isPlay;
  }
}

TEST(SoundsManager, MusicToggleStoresAndHoldsTheTrackAgainstEveryPlayRequest) {
  Game g;
  g.storeSettings(1, 1, 1);
  ManagerRig r = g.startInMenu();
  g.world.run(1.0);

  // setIsOn raises the change event and so calls the bound handler; a plain write to isOn, as in
  // the rig, does not.
  r.music->setIsOn(false);
  EXPECT_EQ(g.store.getInt("Music"), 0);
  EXPECT_TRUE(r.menu->isPaused());
  // Three different ways to ask for music, none of which may override the stored 0.
  r.sm->Play_Sound(SoundsLocation::Resume);
  r.sm->Play_Sound(SoundsLocation::GamePlayMusic);
  r.sm->MusicBehaviour();
  EXPECT_TRUE(r.menu->isPaused());
  EXPECT_FALSE(r.music->isOn);

  // Compared again after switching on: an unchanged count means the track was unpaused and not
  // played from the beginning.
  const int starts = g.sounds.starts("MenuMusic");
  r.music->setIsOn(true);
  EXPECT_EQ(g.store.getInt("Music"), 1);
  EXPECT_TRUE(r.menu->isPlaying());
  EXPECT_EQ(g.sounds.starts("MenuMusic"), starts) << "switched back on, the track continues";
}

TEST(SoundsManager, SoundOffMutesEffectsButNotTheMusic) {
  Game g;
  g.storeSettings(1, 1, 1);
  ManagerRig r = g.startInMenu();
  EXPECT_TRUE(r.menu->ignoreListenerVolume);
  EXPECT_TRUE(r.menu->ignoreListenerPause);

  r.sound->setIsOn(false);
  EXPECT_EQ(g.store.getInt("Sound"), 0);
  EXPECT_EQ(g.listenerVolume(), 0.0f);
  r.sm->Play_Sound(SoundsLocation::ButtonSound);
  r.sm->Play_Sound(SoundsLocation::pickup);
  // Sound off does not block or stop an effect. The source runs, and the listener volume of 0
  // takes its effective volume to 0. The music ignores the listener volume and stays at 1.
  EXPECT_TRUE(r.click->isPlaying());
  EXPECT_EQ(r.click->effectiveVolume(), 0.0f);
  EXPECT_EQ(r.pickup->effectiveVolume(), 0.0f);
  EXPECT_TRUE(r.menu->isPlaying());
  EXPECT_EQ(r.menu->effectiveVolume(), 1.0f);

  // A listener pause (an advert covering the game) does not hold the music either.
  g.world.system<AudioSystem>().setListenerPause(true);
  // The track must advance by nearly the whole 0.5 seconds; the 0.4 leaves room for frame
  // rounding.
  const float at = r.menu->time();
  g.world.run(0.5);
  EXPECT_GT(r.menu->time(), at + 0.4f);
  g.world.system<AudioSystem>().setListenerPause(false);

  r.sound->setIsOn(true);
  EXPECT_EQ(g.store.getInt("Sound"), 1);
  EXPECT_EQ(g.listenerVolume(), 1.0f);
  // The mute lies in the listener and not in the source, so the click regains its effective volume
  // without another play request.
  EXPECT_EQ(r.click->effectiveVolume(), 1.0f);
}

TEST(SoundsManager, VibrationToggleBuzzesOnceWhenSwitchedOn) {
  Game g;
  g.storeSettings(1, 1, 1);
  ManagerRig r = g.startInMenu();
  ASSERT_EQ(g.vibrations(), 0);

  r.vibration->setIsOn(false);
  EXPECT_EQ(g.store.getInt("Vibration"), 0);
  EXPECT_EQ(g.vibrations(), 0);
  // With vibration stored as 0 a direct request is dropped too, not just the one from the toggle.
  r.sm->PlayVibration();
  EXPECT_EQ(g.vibrations(), 0);

  r.vibration->setIsOn(true);
  EXPECT_EQ(g.store.getInt("Vibration"), 1);
  EXPECT_EQ(g.vibrations(), 1);
  r.sm->VibrationBehaviour();  // the toggle already agrees: nothing fires
  EXPECT_EQ(g.vibrations(), 1);
  r.sm->PlayVibration();
  EXPECT_EQ(g.vibrations(), 2);
}

TEST(SoundsManager, SlidersDriveTheMixerAndStoreTheirValues) {
  struct Case {
    bool music;
    const char* parameter;
    const char* key;
  };
  // Mixer parameter and store key differ: the sounds slider drives BG_Sound and is stored as
  // G_Sound, the music slider drives Music and is stored as G_Music.
  for (Case c : {Case{false, "BG_Sound", "G_Sound"}, Case{true, "Music", "G_Music"}}) {
    Game g;
    g.storeSettings(1, 1, 1);
    ManagerRig r = g.startInMenu();
    Slider* s = c.music ? r.musicSlider : r.soundsSlider;
    // setValue raises the event that reaches the manager, which must pass -12.5 on to both mixer
    // and store.
    s->setValue(-12.5f);
    AudioMixer* mixer = g.world.system<AudioSystem>().findMixer("Master");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->getFloat(c.parameter), -12.5f) << c.parameter;
    EXPECT_EQ(g.store.getFloat(c.key), -12.5f) << c.key;
    const char* other = c.music ? "BG_Sound" : "Music";
    EXPECT_EQ(mixer->getFloat(other), 0.0f) << "one slider, one parameter";
  }
}

TEST(SoundsManager, SettingsPanelShowsAndHides) {
  Game g;
  ManagerRig r = g.startInMenu();
  // The rig leaves the panel inactive, so the first check depends on this call opening it.
  r.sm->SettingsPanel();
  EXPECT_TRUE(r.settings->activeSelf());
  r.sm->SettingsPanelOk();
  EXPECT_FALSE(r.settings->activeSelf());
}

TEST(SoundsManager, FirstRunSwitchesEverythingOnWithoutABuzz) {
  // The toggles' state in the content must not matter: with them off, applying the
  // defaults flips each one and fires its handler.
  for (bool togglesOn : {true, false}) {
    Game g;
    Writes writes;
    // Attached before the manager exists, because the defaults are written while it starts.
    writes.attach(g.store);
    RigOptions o;
    o.togglesOn = togglesOn;
    ManagerRig r = g.startInMenu(o);

    // Equality fixes the order and the count: FirstTime comes last and no key is written twice,
    // even in the pass where the toggles flip and their handlers run.
    const std::vector<std::pair<std::string, double>> expected = {
        {"Music", 1.0}, {"Sound", 1.0}, {"Vibration", 1.0}, {"FirstTime", 1.0}};
    EXPECT_EQ(writes.list, expected) << togglesOn;
    EXPECT_TRUE(r.menu->isPlaying()) << togglesOn;
    EXPECT_EQ(g.sounds.starts("MenuMusic"), 1) << togglesOn;
    EXPECT_TRUE(r.music->isOn && r.sound->isOn && r.vibration->isOn) << togglesOn;
    EXPECT_EQ(g.listenerVolume(), 1.0f) << togglesOn;
    // In the second pass the vibration toggle goes from off to on, which buzzes when a player does
    // it; applying the defaults must not.
    EXPECT_EQ(g.vibrations(), 0) << togglesOn;
  }
}

TEST(SoundsManager, StoredSettingsAreAppliedAtStartAndOddValuesLeftAlone) {
  struct Case {
    int value;       // stored for all three keys
    bool togglesOn;  // in the content
    bool toggleAfter;
    float listener;
    bool musicPlays;
  };
  // 1 and 0 override the state in the content. With 7 each toggle keeps what the content gave it,
  // the listener stays at 1.0 and the music does not start.
  const Case cases[] = {
      {1, false, true, 1.0f, true},
      {0, true, false, 0.0f, false},
      {7, true, true, 1.0f, false},
      {7, false, false, 1.0f, false},
  };
  for (const Case& c : cases) {
    Game g;
    g.storeSettings(c.value, c.value, c.value);
    Writes writes;
    // Attached after storeSettings, so the list stays empty unless the manager writes back what it
    // has just read.
    writes.attach(g.store);
    RigOptions o;
    o.togglesOn = c.togglesOn;
    ManagerRig r = g.startInMenu(o);
    EXPECT_TRUE(writes.list.empty()) << c.value << " " << c.togglesOn;
    for (Toggle* t : {r.music, r.sound, r.vibration}) EXPECT_EQ(t->isOn, c.toggleAfter) << c.value;
    EXPECT_EQ(g.listenerVolume(), c.listener) << c.value;
    EXPECT_EQ(r.menu->isPlaying(), c.musicPlays) << c.value;
    EXPECT_EQ(g.vibrations(), 0) << c.value;
  }
}

TEST(SoundsManager, TrackFollowsTheSceneAndStartsOnlyWhenTheScenesManagerAsks) {
  Game g;
  g.storeSettings(1, 1, 1);
  ManagerRig r = g.startInMenu();
  ASSERT_TRUE(r.menu->isPlaying());

  // Menu to menu: the track runs on.
  g.travel("03_ModeSelection");
  EXPECT_TRUE(r.menu->isPlaying());
  // Still the single start from the menu, so the track was neither stopped nor restarted by the
  // load.
  EXPECT_EQ(g.sounds.starts("MenuMusic"), 1);
  EXPECT_GT(r.menu->time(), 0.0f);

  // Into a gameplay scene with nothing to ask for music: the menu track is stopped and
  // the gameplay track is chosen but left silent.
  g.travel("09_StoryMode");
  EXPECT_FALSE(r.menu->isPlaying());
  // Neither playing nor paused means stopped: the menu track keeps no position to resume from.
  EXPECT_FALSE(r.menu->isPaused());
  EXPECT_FALSE(r.ride->isPlaying());
  EXPECT_EQ(r.sm->MusicSource.get(), r.ride);
  // The two flags must follow the current track; otherwise switching sound off would also silence
  // the gameplay music.
  EXPECT_TRUE(r.ride->ignoreListenerVolume);
  EXPECT_TRUE(r.ride->ignoreListenerPause);

  // Back through the menu into a gameplay scene whose manager asks in its set-up.
  g.travel("02_MainMenu");
  g.scenes["08_GamePlay"] = [](World& w) { w.createObject("GameManager")->addComponent<game::gameManager>(); };
  // Loaded and stepped by hand instead of with travel, to look at the state between the load and
  // the first frame of the new scene.
  g.world.loadScene("08_GamePlay");
  g.world.step();  // the load, at the end of this frame
  EXPECT_EQ(g.world.activeSceneName(), "08_GamePlay");
  EXPECT_EQ(r.sm->MusicSource.get(), r.ride);
  EXPECT_FALSE(r.ride->isPlaying()) << "not before the gameplay manager's set-up";
  g.world.step();
  EXPECT_TRUE(r.ride->isPlaying());
  EXPECT_FALSE(r.menu->isPlaying());

  // And back to the main menu, whose controller asks for the menu track.
  g.scenes["02_MainMenu"] = [](World& w) { w.createObject("MainMenu")->addComponent<MenuStarter>(); };
  g.world.loadScene("02_MainMenu");
  g.world.step();
  // The load alone stops the gameplay track and selects the menu track. The start waits for
  // MenuStarter in the next step.
  EXPECT_FALSE(r.ride->isPlaying());
  EXPECT_FALSE(r.ride->isPaused());
  EXPECT_FALSE(r.menu->isPlaying());
  EXPECT_EQ(r.sm->MusicSource.get(), r.menu);
  g.world.step();
  EXPECT_TRUE(r.menu->isPlaying());

  // A scene in neither group keeps the current track.
  g.travel("07_LevelSelection");
  EXPECT_EQ(r.sm->MusicSource.get(), r.menu);
  EXPECT_TRUE(r.menu->isPlaying());
}

TEST(SoundsManager, ALoadReappliesSoundAndVibrationWithoutABuzz) {
  Game g;
  g.storeSettings(1, 1, 1);
  ManagerRig r = g.startInMenu();
  // Written straight to the store, so the toggles and the listener keep their old state until the
  // load makes the manager read it again.
  g.store.setInt("Sound", 0);
  g.store.setInt("Vibration", 0);
  g.travel("03_ModeSelection");
  EXPECT_EQ(g.listenerVolume(), 0.0f);
  EXPECT_FALSE(r.sound->isOn);
  EXPECT_FALSE(r.vibration->isOn);

  g.store.setInt("Sound", 1);
  // Going from 0 to 1 is the change that buzzes once when made on the toggle. Arriving through a
  // load, it must leave the count at 0.
  g.store.setInt("Vibration", 1);
  g.travel("04_Horse Selection");
  EXPECT_EQ(g.listenerVolume(), 1.0f);
  EXPECT_TRUE(r.sound->isOn);
  EXPECT_TRUE(r.vibration->isOn);
  EXPECT_EQ(g.vibrations(), 0) << "a stored setting applied is not the player switching it on";
}

TEST(SoundsManager, ALaterCopyLeavesWithoutTouchingTheSettings) {
  Game g;
  // Music is off and the other two are on, while the copy's toggles are all off. If the copy took
  // part, sound or vibration would be the ones to change.
  g.storeSettings(0, 1, 1);
  ManagerRig first = g.startInMenu();
  ASSERT_EQ(SoundsManager::instance.get(), first.sm);

  // Filled by the builder but not to be read after the travel, when the copy's objects are gone.
  ManagerRig second;
  g.scenes["03_ModeSelection"] = [&g, &second](World& w) {
    // Under a shared root, beside an object of the scene.
    GameObject* systems = w.createObject("Systems");
    w.createObject("LocalThing", systems);
    RigOptions o;
    o.togglesOn = false;
    o.prefix = "Second";
    second = g.buildManager(w, o, systems);
  };
  Writes writes;
  writes.attach(g.store);
  g.travel("03_ModeSelection");

  EXPECT_EQ(SoundsManager::instance.get(), first.sm);
  // Just the manager object leaves; its neighbour under the same parent stays.
  EXPECT_EQ(g.world.find("Systems/SecondSoundsManager"), nullptr);
  EXPECT_NE(g.world.find("Systems/LocalThing"), nullptr);
  EXPECT_TRUE(writes.list.empty());
  EXPECT_EQ(g.vibrations(), 0);
  EXPECT_EQ(g.sounds.starts("SecondMenuMusic"), 0);
  // The first manager's toggles still match the stored 0, 1, 1.
  EXPECT_FALSE(first.music->isOn);
  EXPECT_TRUE(first.sound->isOn && first.vibration->isOn);

  // A further load shows whether the copy had made its root persistent on the way out; the first
  // manager must remain the instance.
  g.travel("04_Horse Selection");
  EXPECT_EQ(g.world.find("Systems"), nullptr) << "the copy's scene root stays with its scene";
  EXPECT_EQ(SoundsManager::instance.get(), first.sm);
}

}  // namespace
