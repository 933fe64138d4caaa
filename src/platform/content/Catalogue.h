#pragma once
// The catalogue: the ordered scene list (a scene's index is its position), the layer
// names and the asset files every scene shares. Read from `catalogue.json` in the
// content folder; content/README.md describes the format.
//
// It is also the one place that knows scenes by name: code asks it for "the main menu"
// or "the gameplay scene of mode 2" and what a scene is (its kind, its music), never
// for a name.

#include "platform/content/Finding.h"
#include "platform/core/LayerTable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

inline constexpr std::string_view kCatalogueFile = "catalogue.json";

class World;

enum class SceneKind : std::uint8_t { StartUp, Menu, Gameplay };
// What a music player does when a scene arrives.
enum class SceneMusic : std::uint8_t { Keep, Menu, Gameplay };

struct SceneEntry {
  SceneEntry() = default;
  explicit SceneEntry(std::string sceneName) : name(std::move(sceneName)) {}
  static SceneEntry gameplay(std::string sceneName, int modeNumber) {
    SceneEntry e(std::move(sceneName));
    e.kind = SceneKind::Gameplay;
    e.mode = modeNumber;
    return e;
  }

  std::string name;
  std::string file;  // relative to the content folder
  std::vector<std::string> aliases;  // more names the scene is loaded by
  // As written; for what is left out, Catalogue::kind(), music(), ... give the defaults.
  // A scene whose content holds a gameplay manager gets its kind and mode from there
  // when the scene source opens the catalogue.
  std::optional<SceneKind> kind;
  int mode = 0;  // gameplay scenes: the mode number, 1 and up; 0 when not known
  std::optional<SceneMusic> music;            // the sound manager's track
  std::optional<SceneMusic> persistentMusic;  // the persistent music player's clip
  int line = 0;  // where the entry is written, for findings
  int column = 0;
};

struct Catalogue {
  std::vector<SceneEntry> scenes;
  LayerTable layers;                    // the built-in names and the catalogue's
  std::vector<std::string> assetFiles;  // shared by every scene

  int sceneIndex(std::string_view name) const;     // by name or alias; -1 when not listed

  // Scene facts by index; out of range: a menu scene with music Keep.
  SceneKind kind(int index) const;
  int mode(int index) const;  // 0 unless a gameplay scene
  SceneMusic music(int index) const;
  SceneMusic persistentMusic(int index) const;
  int firstScene(SceneKind kind) const;  // -1 when there is none
  int mainMenu() const { return firstScene(SceneKind::Menu); }
  int gameplayScene(int mode) const;  // -1 when no gameplay scene has that mode
  const std::string& sceneName(int index) const;  // "" when out of range
};

// A scene source that has a catalogue (the content folder's, or scenes written in code
// with catalogue entries).
class CatalogueSource {
 public:
  virtual ~CatalogueSource() = default;
  virtual const Catalogue& catalogue() const = 0;
};

// The catalogue of a world's scenes; nullptr when its scene source has none, and code
// that asks then skips what needed the answer.
const Catalogue* sceneCatalogue(const World& world);
// Shortcuts over it. Without a catalogue there is no main menu (-1, "") and no gameplay
// scene, and music players keep what they play.
int mainMenuScene(const World& world);
std::string mainMenuName(const World& world);
bool isGameplayScene(const World& world, std::string_view name);
SceneMusic activeSceneMusic(const World& world);
SceneMusic activePersistentMusic(const World& world);

// The catalogue's name of a kind ("start-up", "menu", "gameplay").
std::string_view sceneKindName(SceneKind kind);

// Any error leaves the returned catalogue without scenes: a half-read list would shift
// scene indices onto the wrong scenes.
Catalogue loadCatalogue(const std::filesystem::path& contentDir, std::vector<Finding>& findings);
// The same for text in memory; `file` names it in findings.
Catalogue parseCatalogue(std::string_view text, std::vector<Finding>& findings,
                         std::string_view file = kCatalogueFile);

}  // namespace platform
