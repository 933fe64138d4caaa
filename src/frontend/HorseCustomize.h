#pragma once

#include "platform/content/Assets.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>
#include <vector>

namespace platform {
class SkinnedMeshRenderer;
}

namespace game {

// The customization screen: body skin, mane, saddle and tail, each picked from a row of
// five swatches while the camera glides to the part being changed. A pick dresses the
// showroom horse at once and is stored; the gameplay horse reads the picks
// (UpgradePlayerStat).
class HorseCustomize : public platform::Behaviour {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;
  using MeshRef = platform::Ref<platform::SkinnedMeshRenderer>;
  using Materials = std::vector<std::shared_ptr<platform::Material>>;

  // Categories, in the order of MainBtnsHL.
  enum Category : int { Body = 0, Mane = 1, Saddle = 2, Tail = 3 };
  static constexpr int kCategories = 4;
  static constexpr int kSwatches = 5;  // per category; child 0 of a swatch is its mark

  ObjectRef Camera;
  std::vector<ObjectRef> MainBtnsHL;
  ObjectRef SkinTxt;
  ObjectRef HairColrTxt;
  ObjectRef SaddleTxt;
  ObjectRef TailColrTxt;
  Materials DefaultSkin;  // each horse's own coat, by horse index
  ObjectRef MainHorseMatContainer;
  ObjectRef HeadHorseMatContainer;
  ObjectRef SaddleHorseMatContainer;
  ObjectRef TailHorseMatContainer;
  platform::Vec3 MainHorsePosition{0.0f};
  platform::Vec3 MainHorseRotation{0.0f};
  platform::Vec3 HorseHeadPosition{0.0f};
  platform::Vec3 HorseHeadRotation{0.0f};
  platform::Vec3 HorseSeatPosition{0.0f};
  platform::Vec3 HorseSeatRotation{0.0f};
  platform::Vec3 HorseTailPosition{0.0f};
  platform::Vec3 HorseTailRotation{0.0f};
  MeshRef HorseBodyMesh;
  MeshRef HorseHeadHairMesh;
  MeshRef HorseSeatMesh;
  MeshRef HorseTailHairMesh;
  Materials SkinMaterials;
  Materials HeadHairMaterials;
  Materials SeatMaterials;
  Materials TailHairMaterials;

  void onStart() override;

  void MainHorse();
  void HorseHeadHair();
  void HorseSeat();
  void HorseTail();
  void Btn_MainHorse(int TextureNum);
  void Btn_HeadHorse(int TextureNum);
  void Btn_SaddleHorse(int TextureNum);
  void Btn_TailHorse(int TextureNum);
  void NextScene();
  void PreviousScene();

  static void reflect(platform::Reflector<HorseCustomize>& r);

 private:
  void show(Category k);
  void pick(Category k, int TextureNum);
  void click();
};

}  // namespace game
