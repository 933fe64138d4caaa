#pragma once

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/render/Renderers.h"

namespace game {

HG_ENUM(MeshType, skinMesh, Mesh);

// Once a second, from one second on, sets the emission of one material of the renderer
// on its object from a triangle wave of game time: white while it is at 1 or above,
// fading to black below.
class Emission : public platform::Behaviour {
 public:
  MeshType meshType = MeshType::skinMesh;
  platform::Ref<platform::MeshRenderer> mesh;
  platform::Ref<platform::SkinnedMeshRenderer> ThisMesh;
  int MaterialNum = 0;

  void onStart() override;
  void OnMeshEmission();
  void OnSkinEmission();
  static void reflect(platform::Reflector<Emission>& r);

 private:
  void pulse(platform::Renderer* renderer);
  bool warned_ = false;
};

}  // namespace game
