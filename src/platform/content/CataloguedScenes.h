#pragma once
// Scenes written in code with catalogue entries, for tests and tools whose game code
// picks scenes by kind or mode ("the main menu", "the gameplay scene of mode 2").

#include "platform/content/Catalogue.h"
#include "platform/core/World.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class CataloguedScenes final : public SceneSource, public CatalogueSource {
 public:
  using Builder = CodeSceneSource::Builder;
  // What the entry leaves out gets the catalogue's defaults; a mode makes it a gameplay
  // scene, as in catalogue.json.
  void add(SceneEntry entry, Builder builder);
  void add(std::string name, Builder builder);

  int sceneCount() const override { return code_.sceneCount(); }
  std::string sceneName(int index) const override { return code_.sceneName(index); }
  int sceneIndex(std::string_view name) const override { return catalogue_.sceneIndex(name); }
  std::unique_ptr<SceneBuild> prepare(int index) override { return code_.prepare(index); }
  const Catalogue& catalogue() const override { return catalogue_; }

 private:
  CodeSceneSource code_;
  Catalogue catalogue_;
};

}  // namespace platform
