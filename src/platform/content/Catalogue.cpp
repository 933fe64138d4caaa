/*
 * Turns the JSON text of the catalogue into a Catalogue and answers questions about its scenes.
 * Loading reads the text, parses it to a document, then hands each top-level key to a reader
 * function; these share one Reader, which gathers findings and remembers whether an error
 * occurred. Reading goes on after an error so that one pass reports several, but a single error
 * discards the whole result. The query methods work on the finished list, or on the entries read
 * so far while parsing checks for duplicates, and fill in defaults for what an entry left out. The
 * free functions reach the catalogue through the world's scene source and fall back to neutral
 * answers.
 */
#include "platform/content/Catalogue.h"

#include "platform/content/ContentJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace platform {

using content::Member;
using content::Value;
using content::Pointer;

int Catalogue::sceneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == name) return static_cast<int>(i);
  // Aliases are searched only after every name has failed, so a scene's own name wins even over an
  // alias of an earlier scene.
  for (std::size_t i = 0; i < scenes.size(); ++i)
    for (const std::string& alias : scenes[i].aliases)
      if (alias == name) return static_cast<int>(i);
  return -1;
}

// Defaults for what an entry leaves out follow the game's start: scene 0 is the start-up
// scene and scene 1 the one the advert manager moves to when adverts may not be
// requested, so a catalogue written before kinds existed finds its main menu at 2.
SceneKind Catalogue::kind(int index) const {
  if (index < 0 || index >= static_cast<int>(scenes.size())) return SceneKind::Menu;
  const SceneEntry& e = scenes[static_cast<std::size_t>(index)];
  if (e.kind) return *e.kind;
  return index < 2 ? SceneKind::StartUp : SceneKind::Menu;
}

int Catalogue::mode(int index) const {
  // This also guards the indexing below: kind() answers Menu for an index out of range, so such an
  // index returns here.
  if (kind(index) != SceneKind::Gameplay) return 0;
  return scenes[static_cast<std::size_t>(index)].mode;
}

SceneMusic Catalogue::music(int index) const {
  if (index < 0 || index >= static_cast<int>(scenes.size())) return SceneMusic::Keep;
  if (const auto& m = scenes[static_cast<std::size_t>(index)].music) return *m;
  switch (kind(index)) {
    case SceneKind::Menu: return SceneMusic::Menu;
    case SceneKind::Gameplay: return SceneMusic::Gameplay;
    case SceneKind::StartUp: break;
  }
  return SceneMusic::Keep;
}

SceneMusic Catalogue::persistentMusic(int index) const {
  if (index < 0 || index >= static_cast<int>(scenes.size())) return SceneMusic::Keep;
  if (const auto& m = scenes[static_cast<std::size_t>(index)].persistentMusic) return *m;
  // Only the first menu scene defaults to Menu here, while music() does so for every menu scene.
  // With four entries that give no kind, 0 and 1 are start-up and 2 is the main menu, so scene 3
  // gets Keep here and Menu from music().
  return index == mainMenu() ? SceneMusic::Menu : SceneMusic::Keep;
}

// Compares through kind(), so a scene whose kind was left out is found by its default.
int Catalogue::firstScene(SceneKind k) const {
  for (int i = 0; i < static_cast<int>(scenes.size()); ++i)
    if (kind(i) == k) return i;
  return -1;
}

int Catalogue::gameplayScene(int m) const {
  // mode() answers 0 for scenes that are not gameplay, so a search for 0 would otherwise match the
  // first of those.
  if (m <= 0) return -1;
  for (int i = 0; i < static_cast<int>(scenes.size()); ++i)
    if (mode(i) == m) return i;
  return -1;
}

const std::string& Catalogue::sceneName(int index) const {
  // A static empty string gives the returned reference something to refer to when there is no
  // entry. For a listed scene the reference points into `scenes` and lasts only until that list
  // changes.
  static const std::string none;
  if (index < 0 || index >= static_cast<int>(scenes.size())) return none;
  return scenes[static_cast<std::size_t>(index)].name;
}

const Catalogue* sceneCatalogue(const World& world) {
  // The cast gives null both for a null source and for one that does not also implement
  // CatalogueSource.
  const auto* source = dynamic_cast<const CatalogueSource*>(world.sceneSource());
  return source ? &source->catalogue() : nullptr;
}

int mainMenuScene(const World& world) {
  const Catalogue* c = sceneCatalogue(world);
  return c ? c->mainMenu() : -1;
}

std::string mainMenuName(const World& world) {
  const Catalogue* c = sceneCatalogue(world);
  // With a catalogue but no menu scene, mainMenu() is -1 and sceneName() turns that into the same
  // empty string.
  return c ? c->sceneName(c->mainMenu()) : std::string();
}

bool isGameplayScene(const World& world, std::string_view name) {
  const Catalogue* c = sceneCatalogue(world);
  if (!c) return false;
  const int index = c->sceneIndex(name);
  return index >= 0 && c->kind(index) == SceneKind::Gameplay;
}

SceneMusic activeSceneMusic(const World& world) {
  const Catalogue* c = sceneCatalogue(world);
  return c ? c->music(world.activeSceneIndex()) : SceneMusic::Keep;
}

SceneMusic activePersistentMusic(const World& world) {
  const Catalogue* c = sceneCatalogue(world);
  return c ? c->persistentMusic(world.activeSceneIndex()) : SceneMusic::Keep;
}

namespace {

// The accepted spellings. The same table serves reading, the list of choices in error messages and
// sceneKindName(), so a new kind needs a row here.
constexpr std::array<std::pair<SceneKind, std::string_view>, 3> kKindNames{{
    {SceneKind::StartUp, "start-up"}, {SceneKind::Menu, "menu"}, {SceneKind::Gameplay, "gameplay"}}};
constexpr std::array<std::pair<SceneMusic, std::string_view>, 3> kMusicNames{{
    {SceneMusic::Menu, "menu"}, {SceneMusic::Gameplay, "gameplay"}, {SceneMusic::Keep, "keep"}}};

// An exact, case-sensitive match: "Menu" is not "menu" and gives no value.
template <class E, std::size_t N>
std::optional<E> fromName(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
  for (const auto& [value, n] : table)
    if (n == name) return value;
  return std::nullopt;
}

template <class E, std::size_t N>
std::string nameList(const std::array<std::pair<E, std::string_view>, N>& table) {
  std::string s;
  for (const auto& [value, n] : table) s += (s.empty() ? "" : ", ") + std::string(n);
  return s;
}

}  // namespace

std::string_view sceneKindName(SceneKind kind) {
  for (const auto& [value, n] : kKindNames)
    if (value == kind) return n;
  return {};
}

namespace {

// State shared by the read functions during one parse. `at` is the place in the document being
// read; error() turns it into text at once, so a Pointer::Scope must be open before the check that
// may fail. `failed` is never reset.
struct Reader {
  std::string file;
  std::vector<Finding>& out;
  Pointer at;
  bool failed = false;

  void error(std::string message) {
    out.push_back(Finding{Finding::Severity::Error, file, at.str(), std::move(message)});
    failed = true;
  }
  // On a wrong or empty value the finding is already recorded, so callers just skip the value.
  // They copy the view into a std::string before keeping it.
  std::optional<std::string_view> string(const Value& v, const char* what) {
    if (!v.isString() || v.str().empty()) {
      error(fmt::format("{} must be a non-empty string, got {}", what, content::jsonKind(v)));
      return std::nullopt;
    }
    return v.str();
  }
  std::optional<std::string_view> contentPath(const Value& v, const char* what) {
    auto s = string(v, what);
    if (s && !content::isSafeContentPath(*s)) {
      error(fmt::format("'{}' must be a path inside the content folder ('scenes/Menu.json')", *s));
      return std::nullopt;
    }
    return s;
  }
};

void readAliases(Reader& r, const Value& list, const Catalogue& cat, SceneEntry& entry) {
  if (!list.isArray()) {
    r.error(fmt::format("expected an array of names, got {}", content::jsonKind(list)));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    Pointer::Scope s(r.at, i);
    auto n = r.string(list[i], "an alias");
    if (!n) continue;
    // The entry being read is not in `cat` yet. sceneIndex() covers the names and aliases of
    // earlier scenes; the entry's own name and aliases need the separate checks below.
    const int other = cat.sceneIndex(*n);
    if (other >= 0 || *n == entry.name ||
        std::find(entry.aliases.begin(), entry.aliases.end(), *n) != entry.aliases.end())
      r.error(fmt::format("'{}' already names scene '{}'", *n, other >= 0 ? cat.sceneName(other) : entry.name));
    else
      entry.aliases.emplace_back(*n);
  }
}

void readScenes(Reader& r, const Value& list, Catalogue& cat) {
  if (!list.isArray()) {
    r.error(fmt::format("expected an array of scenes, got {}", content::jsonKind(list)));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    Pointer::Scope s(r.at, i);
    const Value& e = list[i];
    if (!e.isObject()) {
      r.error(fmt::format("expected {{\"name\": ..., \"file\": ...}}, got {}", content::jsonKind(e)));
      continue;
    }
    SceneEntry entry;
    for (const Member& m : e.members()) {
      const std::string_view key = m.key;
      const Value& value = *m.value;
      Pointer::Scope k(r.at, key);
      if (key == "name") {
        if (auto n = r.string(value, "a scene name")) {
          // Three clashes are told apart: with an earlier scene's name, with an earlier scene's
          // alias, and with an alias of this same entry. The last arises when "aliases" is read
          // before "name": readAliases() then saw an empty name and could not notice it.
          const int other = cat.sceneIndex(*n);
          if (other >= 0 && cat.scenes[static_cast<std::size_t>(other)].name == *n)
            r.error(fmt::format("scene '{}' is listed twice", *n));
          else if (other >= 0 || std::find(entry.aliases.begin(), entry.aliases.end(), *n) != entry.aliases.end())
            r.error(fmt::format("'{}' is already an alias of scene '{}'", *n,
                                other >= 0 ? cat.sceneName(other) : std::string(*n)));
          // Stored even after a clash, so later messages about this entry can name it.
          entry.name = std::string(*n);
        }
      } else if (key == "file") {
        if (auto f = r.contentPath(value, "a scene file")) entry.file = std::string(*f);
      } else if (key == "kind") {
        if (auto n = r.string(value, "a scene kind")) {
          entry.kind = fromName(kKindNames, *n);
          if (!entry.kind) r.error(fmt::format("unknown kind '{}' (kinds: {})", *n, nameList(kKindNames)));
        }
      } else if (key == "mode") {
        // The range is checked before the cast to int, so a large number is refused rather than
        // cut down. 0 is refused because it stands for "not known" in SceneEntry.
        if (!value.isInteger() || value.asInt() < 1 || value.asInt() > std::numeric_limits<int>::max())
          r.error("a mode is a whole number from 1 (the mode selection's number)");
        else
          entry.mode = static_cast<int>(value.asInt());
      } else if (key == "music" || key == "persistentMusic") {
        if (auto n = r.string(value, "a music choice")) {
          auto music = fromName(kMusicNames, *n);
          // Both branches are fields of the entry, so the assignment goes to the one the key
          // names. An unknown choice leaves it without a value.
          if (!music) r.error(fmt::format("unknown music '{}' (choices: {})", *n, nameList(kMusicNames)));
          (key == "music" ? entry.music : entry.persistentMusic) = music;
        }
      } else if (key == "aliases") {
        readAliases(r, value, cat, entry);
      } else {
        r.error(fmt::format(
            "unknown key '{}' (a scene has: name, file, kind, mode, music, persistentMusic, aliases)", key));
      }
    }
    // Tests for the key, not the stored text: a name of the wrong type was reported already and
    // gets no second finding.
    if (!e.contains("name")) r.error("a scene needs a name");
    if (!e.contains("file")) r.error("a scene needs a file");
    // Done after the loop because "kind" and "mode" may come in either order.
    if (entry.mode > 0) {
      Pointer::Scope k(r.at, "mode");
      if (entry.kind && *entry.kind != SceneKind::Gameplay)
        r.error(fmt::format("only a gameplay scene has a mode; this one is a {} scene", sceneKindName(*entry.kind)));
      // A mode alone makes the scene a gameplay scene. Without this, an entry with mode 2 and no
      // kind at index 1 would default to start-up, mode() would answer 0, and a later entry with
      // mode 2 would not be seen as a duplicate.
      entry.kind = SceneKind::Gameplay;
      const int other = cat.gameplayScene(entry.mode);
      if (other >= 0) r.error(fmt::format("mode {} is already scene '{}'", entry.mode, cat.sceneName(other)));
    }
    entry.line = static_cast<int>(e.line());
    entry.column = static_cast<int>(e.column());
    // An entry with errors is added too, so later entries are still checked against it;
    // parseCatalogue() drops the list in that case.
    cat.scenes.push_back(std::move(entry));
  }
}

void readLayers(Reader& r, const Value& layers, Catalogue& cat) {
  if (!layers.isObject()) {
    r.error(fmt::format("expected an object of layer number to name, got {}", content::jsonKind(layers)));
    return;
  }
  for (const Member& m : layers.members()) {
    const std::string_view key = m.key;
    const Value& value = *m.value;
    Pointer::Scope k(r.at, key);
    int n = -1;
    auto res = std::from_chars(key.data(), key.data() + key.size(), n);
    // The whole key must be the number: for "3x" the conversion succeeds with 3 but stops before
    // the "x", so the end pointer gives it away. An empty key fails the conversion, and "-1" fails
    // the range.
    if (res.ec != std::errc() || res.ptr != key.data() + key.size() || n < 0 || n >= kLayerCount) {
      r.error(fmt::format("layer '{}' is not a number from 0 to {}", key, kLayerCount - 1));
      continue;
    }
    auto name = r.string(value, "a layer name");
    if (!name) continue;
    // An empty answer means the table accepts the name; otherwise the text is the reason and
    // becomes the finding.
    if (const std::string why = cat.layers.refusal(n, *name); !why.empty())
      r.error(why);
    else
      cat.layers.setLayerName(n, std::string(*name));
  }
}

void readAssets(Reader& r, const Value& files, Catalogue& cat) {
  if (!files.isArray()) {
    r.error(fmt::format("expected an array of asset files, got {}", content::jsonKind(files)));
    return;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    Pointer::Scope s(r.at, i);
    auto f = r.contentPath(files[i], "an asset file");
    if (!f) continue;
    bool seen = false;
    // Paths are compared as written, so only identical text counts as a repeat.
    for (auto& existing : cat.assetFiles) seen = seen || existing == *f;
    if (seen)
      r.error(fmt::format("asset file '{}' is listed twice", *f));
    else
      cat.assetFiles.emplace_back(*f);
  }
}

}  // namespace

Catalogue parseCatalogue(std::string_view text, std::vector<Finding>& findings, std::string_view file) {
  // `parsed` holds the document that `doc` and the views taken from it refer to, so it must live
  // until reading is done.
  content::ParsedFile parsed = content::parseJson(text, std::string(file));
  if (!parsed.doc || !parsed.errors.empty()) {
    findings.insert(findings.end(), parsed.errors.begin(), parsed.errors.end());
    return Catalogue{};
  }
  Reader r{std::string(file), findings, {}};
  Catalogue cat;
  const Value& doc = parsed.doc->root();
  // The caller's list may already hold findings. This marks where the ones from this read begin,
  // so that placeFindings() starts there.
  const std::size_t first = findings.size();
  if (!doc.isObject()) {
    r.error(fmt::format("the catalogue must be an object, got {}", content::jsonKind(doc)));
    return Catalogue{};
  }
  for (const Member& m : doc.members()) {
    const std::string_view key = m.key;
    const Value& value = *m.value;
    Pointer::Scope k(r.at, key);
    if (key == "scenes")
      readScenes(r, value, cat);
    else if (key == "layers")
      readLayers(r, value, cat);
    else if (key == "assets")
      readAssets(r, value, cat);
    else
      r.error(fmt::format("unknown key '{}' (the catalogue has: scenes, layers, assets)", key));
  }
  if (!doc.contains("scenes")) r.error("the catalogue needs a \"scenes\" list");
  content::placeFindings(findings, first, r.file, doc);
  // An error in the layers or assets discards the scenes as well. This comes after
  // placeFindings(), so the findings of a failed read go through it too.
  if (r.failed) return Catalogue{};
  return cat;
}

Catalogue loadCatalogue(const std::filesystem::path& contentDir, std::vector<Finding>& findings) {
  auto text = content::readFile(contentDir / kCatalogueFile);
  if (!text) {
    findings.push_back(Finding{Finding::Severity::Error, std::string(kCatalogueFile), "",
                               "file not found or not readable"});
    return Catalogue{};
  }
  return parseCatalogue(*text, findings);
}

}  // namespace platform
