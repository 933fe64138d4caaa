#pragma once

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/render/Renderers.h"

#include <memory>
#include <vector>

namespace game {

HG_ENUM(FadeType, FadeIn, FadeOut);
HG_ENUM(SkinType, MeshRenderer, SkinMeshRenderer);
HG_ENUM(ExtraMeshes, NotUseable, HaveExtraMeshes);

struct CustomMeshes {
  static constexpr const char* kRecordName = "CustomMeshes";
  platform::Ref<platform::MeshRenderer> CustomMesh;
  std::vector<std::shared_ptr<platform::Material>> CustomMeshMaterials;  // the renderer's own, at start

  static void reflect(platform::Reflector<CustomMeshes>& r);
};

// Fades a whole model in or out over 5 seconds: the first material of every renderer of
// the chosen kind below it, and every material of the extra meshes. The colour is applied
// every frame, also after the fade has finished.
class SetAlpha : public platform::Behaviour {
 public:
  FadeType fadeType = FadeType::FadeIn;
  SkinType skinType = SkinType::MeshRenderer;
  ExtraMeshes extraMeshes = ExtraMeshes::NotUseable;
  std::vector<platform::Ref<platform::SkinnedMeshRenderer>> SkinMeshColor;
  std::vector<platform::Ref<platform::MeshRenderer>> MeshRendererColor;
  std::vector<CustomMeshes> customMeshes;
  platform::Color Color_RunTime;
  float Offset = 0.0f;

  void onStart() override;
  void onUpdate() override;
  static void reflect(platform::Reflector<SetAlpha>& r);
};

}  // namespace game
