#pragma once
// Scenes from content files. A scene is read and checked as a whole before anything is
// built: a file with any error is refused with every error logged (file, JSON path,
// reason), and the running scene stays. content/README.md describes the format.
//
// Templates (the "templates" list of a scene) are built too, as inactive objects under
// an inactive root named "__Templates", so that fields can reference them; copy them
// with instantiate(). Code that searches the scene including inactive objects sees
// them.

#include "platform/content/Catalogue.h"
#include "platform/content/Finding.h"
#include "platform/core/World.h"

#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Registry;

inline constexpr std::string_view kTemplatesRoot = "__Templates";

namespace content {
class FileCache;
}

class ContentSceneSource final : public SceneSource, public CatalogueSource {
 public:
  // Reads the catalogue of contentDir; its errors are logged and leave no scenes. Entries
  // that leave out their kind and mode get them from their scene's content.
  ContentSceneSource(std::filesystem::path contentDir, const Registry& registry);
  ContentSceneSource(std::filesystem::path contentDir, const Registry& registry, Catalogue catalogue);
  ~ContentSceneSource() override;
  ContentSceneSource(const ContentSceneSource&) = delete;
  ContentSceneSource& operator=(const ContentSceneSource&) = delete;

  int sceneCount() const override;
  std::string sceneName(int index) const override;
  int sceneIndex(std::string_view name) const override;  // by name or alias
  std::unique_ptr<SceneBuild> prepare(int index) override;

  // Every error of one scene (and the asset files it sees), without building it.
  std::vector<Finding> check(int index);
  // The findings that kept the last scene refused by prepare() from loading.
  const std::vector<Finding>& refusal() const { return refusal_; }

  const Catalogue& catalogue() const override { return catalogue_; }
  const std::vector<Finding>& catalogueFindings() const { return catalogueFindings_; }
  const std::filesystem::path& contentDir() const { return dir_; }
  // Parsed files are kept while their modification time and size are unchanged.
  void clearCache();

 private:
  std::filesystem::path dir_;
  const Registry& registry_;
  Catalogue catalogue_;
  std::vector<Finding> catalogueFindings_;
  std::unique_ptr<content::FileCache> cache_;
  std::vector<Finding> refusal_;
  // What the content rules find (the checks of `validate` beyond a scene's own form),
  // run once over the folder on the first load: a scene with any such error is refused.
  // Only for a catalogue read from the folder; one handed in lists scenes made in code.
  bool rulesFromFolder_ = false;
  std::optional<std::vector<Finding>> ruleErrors_;
};

// Checks a scene file (relative to contentDir) and the asset files it sees.
std::vector<Finding> checkSceneFile(const std::filesystem::path& contentDir, std::string_view file,
                                    const Registry& registry, const Catalogue& catalogue = Catalogue{});

// The same for scene text in memory; `file` names it in findings, included asset files
// are read from contentDir. On success returns a build for World::Assembly-wrapped use
// (a world's scene load, a tool); on any error nullptr, with the errors in `findings`.
std::unique_ptr<SceneBuild> prepareSceneText(const std::filesystem::path& contentDir, std::string_view file,
                                             std::string_view text, const Registry& registry,
                                             const Catalogue& catalogue, std::vector<Finding>& findings);

}  // namespace platform
