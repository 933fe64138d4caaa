#pragma once
// Private to content/: a checked scene, ready to be built any number of times.

#include "platform/content/Catalogue.h"
#include "platform/content/ContentJson.h"
#include "platform/content/Registry.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/World.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::content {

struct AssetDef {
  AssetKind kind = AssetKind::Texture;
  std::string_view name;
  std::string_view source;  // the optional "file" it is drawn from
  const Value* node = nullptr;
  std::string file;         // the content file that defines it
  std::string pointer;      // where in that file
};

struct ComponentPlan {
  const ComponentType* type = nullptr;  // null only in a plan that failed its check
  const Value* node = nullptr;
  bool enabled = true;
};

struct ObjectPlan {
  const Value* node = nullptr;  // null for the template holder
  std::string_view name;
  std::string_view tag = "Untagged";
  int layer = kLayerDefault;
  bool active = true;
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};  // Euler degrees
  Vec3 scale{1.0f};
  int parent = -1;
  int firstChild = -1;
  int lastChild = -1;
  int next = -1;  // next sibling (or next root)
  std::uint32_t firstComponent = 0;
  std::uint32_t componentCount = 0;
  const Value* children = nullptr;  // its "children" array, when it has one
};

// A scene file that extends another, as one document: the base (itself maybe extending
// a third) with the file's overrides applied and its own objects, templates, includes and
// assets added. Values still live in the files they were written in; only the objects
// and lists that changed are new.
class Composition {
 public:
  struct Origin {
    std::string file;
    std::string pointer;  // JSON pointer in that file
  };
  const Value& root() const { return *root_; }
  // Where the value at `pointer` of the composed document was written. A pointer that
  // runs past the values (a key that is missing) keeps its tail.
  Origin origin(std::string_view pointer) const;

 private:
  friend class Composer;
  const Value* root_ = nullptr;
  std::vector<std::string> files_;
  struct Place {
    int file;
    std::string pointer;
  };
  std::unordered_map<const Value*, Place> places_;  // the members of new objects and lists
  std::vector<std::unique_ptr<Value>> values_;
  std::vector<std::unique_ptr<Member[]>> members_;
};

using FileSource = std::function<std::optional<std::shared_ptr<const ParsedFile>>(const std::string& file)>;

// The scene as one document when it has "extends", else nullptr (read it as written).
// Problems of the chain and of the overrides go to `findings`; a chain that cannot be
// read at all (a missing or unreadable base, a cycle) also sets `failed`. Every file of
// the chain is added to `used`.
std::shared_ptr<const Composition> compose(const std::shared_ptr<const ParsedFile>& scene, const FileSource& files,
                                           std::vector<Finding>& findings,
                                           std::vector<std::shared_ptr<const ParsedFile>>& used, bool& failed);

// Object ids to plan indices. Open addressing over a power-of-two table of (hash, entry)
// slots, with the keys in insertion order beside it: a lookup reads one slot and, when the
// hash matches, one key, where a node-based map chases a bucket and a node per lookup and
// misses the cache on each once a scene has tens of thousands of ids.
class IdTable {
 public:
  // Adds `id` for plan object `index`; when the id is already there, keeps it and returns
  // the index it has, else returns -1.
  int insert(std::string_view id, int index);
  int find(std::string_view id) const;  // -1 when absent
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string_view id;
    int index;
    std::uint32_t hash;
  };
  struct Slot {
    std::uint32_t hash;
    std::uint32_t entry;  // kEmpty: unused
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static std::uint64_t hashOf(std::string_view id);
  void grow();
  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
};

struct ScenePlan {
  std::string file;
  std::vector<std::shared_ptr<const ParsedFile>> files;  // keeps every document alive
  std::shared_ptr<const Composition> composition;        // when the scene extends another
  const Value* doc = nullptr;
  // Parents before children: the scene's objects, then the template holder, then the
  // templates below it.
  std::vector<ObjectPlan> objects;
  std::vector<ComponentPlan> components;
  int firstRoot = -1;
  int lastRoot = -1;
  int templateHolder = -1;
  IdTable ids;
  std::size_t resolvedRefs = 0;  // references to objects the check resolved
  std::vector<AssetDef> assets;
  std::vector<bool> assetUsed;
};

struct CheckResult {
  std::vector<Finding> findings;
  std::shared_ptr<ScenePlan> plan;  // always set when the document parsed; build only without errors
};

CheckResult checkScene(const std::shared_ptr<const ParsedFile>& scene, const FileSource& files,
                       const Registry& registry, const Catalogue& catalogue);

// Fills in the kind and mode of catalogue entries that leave them out from the scene
// content (a component type that marks gameplay scenes), and reports entries whose
// stated kind or mode disagree with it.
void inferSceneFacts(Catalogue& catalogue, const FileSource& files, const Registry& registry,
                     std::vector<Finding>& findings);

// The plan must have been checked without errors.
std::unique_ptr<SceneBuild> makeBuild(std::shared_ptr<const ScenePlan> plan, const Registry& registry);

// What a build made, by plan index: objects[i] is plan object i, components[j] plan
// component j.
struct BuiltPlan {
  std::vector<GameObject*> objects;
  std::vector<Component*> components;
};
// Builds a checked plan into the world (inside the caller's World::Assembly).
void buildPlan(World& world, const ScenePlan& plan, const Registry& registry, BuiltPlan* made);

}  // namespace platform::content
