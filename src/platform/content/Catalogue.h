#pragma once
// The catalogue: the ordered scene list (a scene's index is its position), the layer
// names and the asset files every scene shares. Read from `catalogue.json` in the
// content folder; content/README.md describes the format.

#include "platform/content/Finding.h"
#include "platform/core/LayerTable.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kCatalogueFile = "catalogue.json";

struct SceneEntry {
  std::string name;
  std::string file;  // relative to the content folder
};

struct Catalogue {
  std::vector<SceneEntry> scenes;
  LayerTable layers;                    // the built-in names and the catalogue's
  std::vector<std::string> assetFiles;  // shared by every scene

  int sceneIndex(std::string_view name) const;  // -1 when not listed
};

// Any error leaves the returned catalogue without scenes: a half-read list would shift
// scene indices onto the wrong scenes.
Catalogue loadCatalogue(const std::filesystem::path& contentDir, std::vector<Finding>& findings);
// The same for text in memory; `file` names it in findings.
Catalogue parseCatalogue(std::string_view text, std::vector<Finding>& findings,
                         std::string_view file = kCatalogueFile);

}  // namespace platform
