#pragma once

#include "frontend/PlayerSkins.h"

#include "platform/content/Assets.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace platform {
class SkinnedMeshRenderer;
}

namespace game {

// On the gameplay horse: before the first frame it puts on the parts chosen on the
// customization screen and the chosen horse's own coat, and the horn on horse 5.
class UpgradePlayerStat : public platform::Behaviour {
 public:
  using MeshRef = platform::Ref<platform::SkinnedMeshRenderer>;
  using Materials = std::vector<std::shared_ptr<platform::Material>>;

  static constexpr int kHornedHorse = 5;

  MeshRef HorseBody;
  MeshRef HairMesh;
  MeshRef SaddleMesh;
  MeshRef TailMesh;
  // By swatch number, in the order of the customization screen's lists.
  Materials MainBody;
  Materials Hair;
  Materials Saddle;
  Materials Tail;
  std::vector<PlayerSkins> playerSkins;  // by horse index
  platform::Ref<platform::GameObject> uniconHorn;
  int UpgradeValue = 0;  // the chosen horse

  void onStart() override;

  static void reflect(platform::Reflector<UpgradePlayerStat>& r);
};

}  // namespace game
