/*
 * Owns what one run of the game needs: the type registry, the scene content, the preference store
 * and the current world with its timeline. The store and content outlive worlds, while start()
 * throws away the old world and builds a new one around them, so progress carries over from scene
 * to scene. Observers and a recorder feed the timeline, and printNewEntries() writes out what has
 * been added since its last call. The world holds plain pointers to the store and observers, so it
 * has to be destroyed before either of them is replaced.
 */
#include "horse-game/Session.h"

#include "register_game.h"

#include "platform/RegisterPlatform.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/physics/Layers.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PrefsService.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/timeline/PresentationRecorder.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObserver.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

#include <charconv>
#include <ostream>

namespace app {

using platform::Timeline;

// Routes what the presentation layers observe into the timeline.
struct Session::Observers final : platform::UiObserver, platform::AudioObserver {
  // Not owned; start() sets it before registering the observers, and the handlers do nothing while
  // it is null.
  Timeline* timeline = nullptr;

  void textChanged(const platform::Text& t) override {
    if (timeline) timeline->textSet(t.gameObject().path(), t.text);
  }
  void spriteChanged(const platform::Image& i) override {
    if (timeline) timeline->spriteSet(i.gameObject().path(), i.sprite ? i.sprite->name : "none");
  }
  void clicked(const platform::Selectable& s) override {
    if (timeline) timeline->clicked(s.gameObject().path());
  }
  void soundChanged(const platform::SoundNote& n) override {
    if (!timeline) return;
    switch (n.action) {
      case platform::SoundAction::Start:
      case platform::SoundAction::OneShot:
      case platform::SoundAction::Resume: timeline->soundStarted(n.source, n.clip, n.volume); break;
      case platform::SoundAction::Pause: timeline->soundPaused(n.source, n.clip); break;
      case platform::SoundAction::Stop: timeline->soundStopped(n.source, n.clip); break;
      // A sound that runs out by itself leaves no entry; only one that is stopped does.
      case platform::SoundAction::Ended: break;
    }
  }
  // A slider dragged sets its level every frame: the run's last value is what counts.
  void mixerChanged(const platform::AudioMixer& mixer, const std::string& parameter, float value) override {
    if (timeline)
      timeline->change(platform::timeline_kind::mixer, mixer.name() + "/" + parameter,
                       fmt::format("{} {} = {:.1f} dB", mixer.name(), parameter, value));
  }
};

Session::Session(SessionSettings settings) : settings_(std::move(settings)) {
  // Before the store opens: its first warnings come while it opens, long before any
  // timeline or console could show them.
  storeListener_ = platform::log::addListener([this](const platform::LogLine& line) {
    if (line.level != platform::LogLevel::Info && line.text.starts_with("prefs:")) storeNotices_.push_back(line.text);
  });
  platform::register_platform(registry_);
  game::register_game(registry_);
  // The listed contents go into a memory store only; a store on disk keeps what it already has.
  if (settings_.memoryStore) {
    prefs_ = std::make_unique<platform::MemoryPrefs>();
    for (const auto& item : settings_.memoryStoreContents) {
      if (item.isFloat)
        prefs_->setFloat(item.key, item.floatValue);
      else
        prefs_->setInt(item.key, item.intValue);
    }
  } else {
    const auto path = settings_.dataDir.empty() ? platform::SqlitePrefs::defaultPath()
                                                : settings_.dataDir / "prefs.db";
    prefs_ = std::make_unique<platform::SqlitePrefs>(path);
  }
  content_ = std::make_shared<platform::ContentSceneSource>(settings_.contentDir, registry_);
}

// The recorder is built on the world and its timeline, so it goes first. Flushing after the world
// is gone includes anything written while it came down, and the listener goes last because it
// captures this object.
Session::~Session() {
  recorder_.reset();
  world_.reset();
  if (prefs_) prefs_->flush();
  platform::log::removeListener(storeListener_);
}

// The swap empties the list, so each notice is handed out once.
std::vector<std::string> Session::takeStoreNotices() {
  std::vector<std::string> out;
  out.swap(storeNotices_);
  return out;
}

// Flushes, then reports whether the progress is really on disk. A memory store has nothing to lose
// and counts as saved. `problem` is written only when the result is false.
bool Session::saveProgress(std::string& problem) {
  if (!prefs_) return true;
  prefs_->flush();
  auto* sql = dynamic_cast<platform::SqlitePrefs*>(prefs_.get());
  if (!sql) return true;
  if (sql->openState() == platform::SqliteOpenState::ReadOnlyNewerSchema ||
      sql->openState() == platform::SqliteOpenState::MemoryOnlyAfterError) {
    problem = fmt::format("progress was not saved: the store {} was not written this run ({})", sql->path().string(),
                          platform::toString(sql->openState()));
    return false;
  }
  // Counted after the flush, so whatever is left could not be written.
  if (sql->pendingWrites() > 0) {
    problem = fmt::format("progress was not saved: {} change(s) could not be written to the store {}",
                          sql->pendingWrites(), sql->path().string());
    return false;
  }
  return true;
}

// The world goes before the store it points to. Afterwards there is no world, so start() must run
// before timeline() is used again. The new store is empty and does not receive the settings'
// listed contents.
void Session::resetStore() {
  recorder_.reset();
  world_.reset();
  prefs_ = std::make_unique<platform::MemoryPrefs>();
}

std::string Session::storeDescription() const {
  if (auto* sql = dynamic_cast<const platform::SqlitePrefs*>(prefs_.get())) {
    // Absolute: with no home folder to go by, the default is relative to where the game runs.
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::absolute(sql->path(), ec);
    return fmt::format("{} ({})", (ec ? sql->path() : where).string(), platform::toString(sql->openState()));
  }
  return "in memory";
}

Timeline& Session::timeline() { return world_->system<Timeline>(); }

// Replaces the current world with a new one running the given scene. The store, registry, services
// and observers are all in place before the scene loads, so its objects find them from their first
// moment. An unknown scene is noticed only after the old world has gone.
bool Session::start(std::string_view scene) {
  // Progress of the run that is ending is written before its world is torn down.
  if (world_) prefs_->flush();
  recorder_.reset();
  world_.reset();
  game::start_run();
  observers_.reset();
  // The new timeline counts from its beginning, so the print position and held text of the old one
  // no longer apply.
  printed_ = 0;
  heldText_.reset();
  platform::World::Settings ws;
  ws.seed = settings_.seed;
  // 50 frames a second gives steps of 0.02 s; zero or a negative rate falls back to 1/60 s.
  ws.realDelta = settings_.fps > 0.0f ? 1.0f / settings_.fps : 1.0f / 60.0f;
  world_ = std::make_unique<platform::World>(ws);
  platform::World& w = *world_;
  w.system<platform::PrefsService>().setStore(prefs_.get());
  w.setRegistry(&registry_);
  w.setSceneSource(content_);
  Timeline& tl = w.addSystem<Timeline>();
  tl.attachPrefs(*prefs_);
  settings_.services.applyTo(w);
  platform::Layers::of(w) = content_->catalogue().layers;
  observers_ = std::make_unique<Observers>();
  observers_->timeline = &tl;
  w.system<platform::UiSystem>().addObserver(observers_.get());
  w.system<platform::AudioSystem>().addObserver(observers_.get());
  recorder_ = std::make_unique<platform::PresentationRecorder>(w, tl);
  // The caller's last chance to change the world before any scene object exists.
  if (settings_.onWorldStart) settings_.onWorldStart(w);

  const int index = sceneIndex(scene);
  if (index < 0) {
    platform::log::errorf("Scene '{}' is not in the scene list", scene);
    return false;
  }
  return w.loadSceneNow(index);
}

// A scene's name wins over a number, so a scene whose name is all digits is found by name.
// Otherwise "007" means index 7, while "7a" is treated as an unknown name.
int sceneIndexIn(const platform::ContentSceneSource& content, std::string_view scene) {
  const int named = content.sceneIndex(scene);
  if (named >= 0 || scene.empty() || scene.find_first_not_of("0123456789") != std::string_view::npos)
    return named;
  // Any number of digits: one past the int range is as unknown as one past the list.
  int index = -1;
  const auto r = std::from_chars(scene.data(), scene.data() + scene.size(), index);
  if (r.ec != std::errc() || r.ptr != scene.data() + scene.size()) return -1;
  return index < content.sceneCount() ? index : -1;
}

int Session::sceneIndex(std::string_view scene) const { return sceneIndexIn(*content_, scene); }

bool Session::quitRequested() const {
  return world_ && world_->system<platform::Device>().quitRequested();
}

// Chooses and stores the mode and level, then starts the scene. `usage` is true when the request
// itself was wrong (an unknown scene, or a mode that does not fit it) and false when the scene
// failed to start. `point.mode` is filled in for the caller.
bool Session::startAt(StartPoint& point, std::string& error, bool& usage) {
  usage = false;
  const platform::Catalogue& catalogue = content_->catalogue();
  const int index = point.scene.empty() ? 0 : sceneIndex(point.scene);
  if (index < 0) {
    usage = true;
    error = fmt::format("the scene list has no scene '{}' ({} scenes, by name or index 0 to {})", point.scene,
                        catalogue.scenes.size(), static_cast<int>(catalogue.scenes.size()) - 1);
    return false;
  }
  // Starting straight at a gameplay scene: the mode the mode selection would have stored.
  if (const int sceneMode = catalogue.mode(index); sceneMode > 0) {
    if (point.mode > 0 && point.mode != sceneMode) {
      usage = true;
      error = fmt::format("mode {} is not the mode of {}", point.mode, catalogue.sceneName(index));
      return false;
    }
    point.mode = sceneMode;
    // Stored before start(), because the scene reads its mode and level from the store as it
    // loads.
    prefs_->setInt("SceneNumber", sceneMode);
    if (point.level > 0) {
      prefs_->setInt("FirstPlay", 1);
      prefs_->setInt("Level_Number", point.level);
    }
  } else if (index > 0 && (point.mode > 0 || prefs_->getInt("SceneNumber") <= 0)) {
    // A menu past the start: the screens after the mode selection show the stored mode's
    // horses and levels, so it stores the mode asked for (story when none is asked or kept).
    prefs_->setInt("SceneNumber", point.mode > 0 ? point.mode : 2);
  }
  // Only tells the caller which mode applies; nothing is stored here, so the first scene begins
  // with the store as it was.
  if (point.mode <= 0) point.mode = 2;
  if (!start(std::to_string(index))) {
    error = fmt::format("scene '{}' could not be started", catalogue.sceneName(index));
    return false;
  }
  return true;
}

// A text typed letter by letter would give one entry per letter, so the latest text entry is held
// back and replaced while the same object keeps changing. "H", "He", "Hel" print only the last,
// once another object's text or another kind of entry arrives.
void Session::printNewEntries(std::ostream& out) {
  if (!world_) return;
  Timeline& tl = timeline();
  for (const auto& e : tl.since(printed_)) {
    if (e.kind == platform::timeline_kind::text) {
      // The entry's text starts with the object's path up to the first colon.
      const std::string path = e.text.substr(0, e.text.find(':'));
      if (heldText_ && heldText_->second != path) out << heldText_->first << '\n';
      heldText_ = std::make_pair(Timeline::format(e), path);
      continue;
    }
    // A repeated typing sound would otherwise release the held text at each letter. The first one
    // prints, and the same sound is then dropped while a text is held.
    if (e.kind == platform::timeline_kind::sound && heldText_ && e.text == lastSound_) continue;
    if (heldText_) {
      out << heldText_->first << '\n';
      heldText_.reset();
    }
    if (e.kind == platform::timeline_kind::sound) lastSound_ = e.text;
    out << Timeline::format(e) << '\n';
  }
  printed_ = tl.endIndex();
}

// Call at the end of a run: changes the timeline still holds back are flushed first so that they
// print too, and then the held text, which no later entry will release.
void Session::finishPrinting(std::ostream& out) {
  if (world_) timeline().flushChanges();
  printNewEntries(out);
  if (heldText_) out << heldText_->first << '\n';
  heldText_.reset();
}

}  // namespace app
