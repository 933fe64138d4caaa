#pragma once
// One run of the game: the registry, the preferences store, the content, and a world
// made fresh for each start, with its services and timeline wired up.

#include "platform/content/Registry.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/ServiceConfig.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class World;
class Timeline;
class Prefs;
class ContentSceneSource;
class PresentationRecorder;
}  // namespace platform

namespace app {

struct SessionSettings {
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;  // empty: the default data folder
  bool memoryStore = false;       // an empty store that is never written to disk
  std::vector<platform::PrefItem> memoryStoreContents;  // what that store starts with
  std::uint64_t seed = 1;
  float fps = 60.0f;
  platform::ServiceConfig services;
  // Called with each new world once its timeline is there, before its scene loads.
  std::function<void(platform::World&)> onWorldStart;
};

// Where a run starts: a scene by name or index, with the mode and level the menus would
// have stored on the way there.
struct StartPoint {
  std::string scene;  // "": the first scene of the list, where a player's game starts
  int mode = 0;       // 0: the mode of the gameplay scene named, else story missions (2)
  int level = 0;      // 0: whatever the store holds
};

// The catalogue's index of a scene given by name, alias or index; -1 when it has none,
// for any number past the list however many digits it has.
int sceneIndexIn(const platform::ContentSceneSource& content, std::string_view scene);

class Session {
 public:
  explicit Session(SessionSettings settings);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // A fresh world on the same store, then the scene by name or index. False (logged)
  // when the scene is unknown or its content is broken.
  bool start(std::string_view scene);
  // The scene list's index of a scene given by index or name; -1 when it has none.
  int sceneIndex(std::string_view scene) const;
  // The game asked the device to quit (Exit, then Yes): the run is over.
  bool quitRequested() const;
  // Resolves the start point against the catalogue, stores the mode and level as the
  // menus would have on the way there, then starts. False with the reason in `error`;
  // `usage` is set when the start point itself is wrong (an unknown scene, a mode that
  // is not the scene's), as opposed to a scene that could not be started.
  bool startAt(StartPoint& point, std::string& error, bool& usage);

  platform::World& world() { return *world_; }
  bool hasWorld() const { return world_ != nullptr; }
  platform::Timeline& timeline();
  platform::Prefs& prefs() { return *prefs_; }
  const platform::Registry& registry() const { return registry_; }
  platform::ContentSceneSource& content() { return *content_; }
  SessionSettings& settings() { return settings_; }
  // Replaces the store with an empty in-memory one (scenario `fresh`).
  void resetStore();
  std::string storeDescription() const;
  // What the store has warned of since the last call (it cannot be written, a corrupt
  // file was moved aside, ...), from the moment it was opened: one line each.
  std::vector<std::string> takeStoreNotices();
  // Writes what is kept and says whether every change reached the store: false (with
  // the reason) when progress would be lost at exit. An in-memory store is never saved,
  // which is what it is for: true.
  bool saveProgress(std::string& problem);

  // Prints timeline entries recorded since the last call. A text typed letter by letter
  // prints once it stops changing, and its per-letter click once per run.
  void printNewEntries(std::ostream& out);
  void finishPrinting(std::ostream& out);

 private:
  SessionSettings settings_;
  platform::Registry registry_;
  std::unique_ptr<platform::Prefs> prefs_;
  std::shared_ptr<platform::ContentSceneSource> content_;
  std::unique_ptr<platform::World> world_;
  struct Observers;
  std::unique_ptr<Observers> observers_;
  std::unique_ptr<platform::PresentationRecorder> recorder_;  // goes before its world
  std::size_t printed_ = 0;
  int storeListener_ = 0;
  std::vector<std::string> storeNotices_;
  std::optional<std::pair<std::string, std::string>> heldText_;  // formatted line, widget path
  std::string lastSound_;
};

}  // namespace app
