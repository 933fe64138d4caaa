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
};

struct ScenePlan {
  std::string file;
  std::vector<std::shared_ptr<const ParsedFile>> files;  // keeps every document alive
  const Value* doc = nullptr;
  // Parents before children: the scene's objects, then the template holder, then the
  // templates below it.
  std::vector<ObjectPlan> objects;
  std::vector<ComponentPlan> components;
  int firstRoot = -1;
  int lastRoot = -1;
  int templateHolder = -1;
  std::unordered_map<std::string_view, int> ids;
  std::vector<AssetDef> assets;
  std::vector<bool> assetUsed;
};

using FileSource = std::function<std::optional<std::shared_ptr<const ParsedFile>>(const std::string& file)>;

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

}  // namespace platform::content
