#pragma once
// The catalogue: the ordered scene list (a scene's index is its position), the layer
// names and the asset files every scene shares. Read from `catalogue.json` in the
// content folder; content/README.md describes the format.

#include "platform/content/Finding.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kLayerCount = 32;
inline constexpr std::string_view kCatalogueFile = "catalogue.json";

struct SceneEntry {
  std::string name;
  std::string file;  // relative to the content folder
};

struct Catalogue {
  std::vector<SceneEntry> scenes;
  std::array<std::string, kLayerCount> layers;  // "" where a layer has no name
  std::vector<std::string> assetFiles;          // shared by every scene

  Catalogue();  // no scenes; layers 0 "Default" and 2 "Ignore Raycast" only
  int layerIndex(std::string_view name) const;     // -1 when no layer has that name
  const std::string& layerName(int layer) const;   // "" when unnamed or out of range
  int sceneIndex(std::string_view name) const;     // -1 when not listed
};

// Any error leaves the returned catalogue without scenes: a half-read list would shift
// scene indices onto the wrong scenes.
Catalogue loadCatalogue(const std::filesystem::path& contentDir, std::vector<Finding>& findings);
// The same for text in memory; `file` names it in findings.
Catalogue parseCatalogue(std::string_view text, std::vector<Finding>& findings,
                         std::string_view file = kCatalogueFile);

}  // namespace platform
