/*
 * Drives four parallel rows of swatches through one table, so showing a row and applying a pick
 * are each written once. The public buttons pass a Category either to show, which moves the camera
 * and switches containers, highlights and captions, or to pick, which sets the material, moves the
 * selection mark and stores the swatch number. onStart opens the body row and puts the equipped
 * horse's own coat on the model. The same table feeds the content rule in reflect, which reports
 * rows whose lists or children fall short.
 */
#include "frontend/HorseCustomize.h"

#include "audio/SoundsManager.h"
#include "common/ProgressKeys.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderers.h"
#include "platform/tween/Tween.h"

#include <fmt/format.h>

#include <array>

namespace game {

using platform::GameObject;
using platform::setActive;

namespace {

// One row of the screen's category table: where each category keeps its parts.
struct Part {
  // Used in log and rule messages; nothing is looked up by it.
  const char* name;
  // Pointers to members rather than values: the table is shared by all instances, and each use
  // binds a row to one screen with this->* or h.*.
  HorseCustomize::ObjectRef HorseCustomize::*container;
  platform::Vec3 HorseCustomize::*position;
  platform::Vec3 HorseCustomize::*rotation;
  HorseCustomize::MeshRef HorseCustomize::*mesh;
  HorseCustomize::Materials HorseCustomize::*materials;
  HorseCustomize::ObjectRef HorseCustomize::*caption;
  // Prefs key that receives the picked swatch number, 0 to 4.
  const char* key;
  // The two field names let a rule finding point at the field to correct, so they must match the
  // names given to field() in reflect.
  const char* containerField;
  const char* materialsField;
};

// Row order must follow the Category values, because show and pick index the table with them:
// Saddle is 2, so the saddle row has to be the third. A row out of place would dress one part
// while storing another part's key.
const std::array<Part, HorseCustomize::kCategories>& parts() {
  using H = HorseCustomize;
  // Static, so every call returns the same rows at the same addresses; show relies on this when it
  // compares row addresses.
  static const std::array<Part, H::kCategories> table{{
      {"body", &H::MainHorseMatContainer, &H::MainHorsePosition, &H::MainHorseRotation, &H::HorseBodyMesh,
       &H::SkinMaterials, &H::SkinTxt, keys::kMainHorseSkin, "MainHorseMatContainer", "SkinMaterials"},
      {"mane", &H::HeadHorseMatContainer, &H::HorseHeadPosition, &H::HorseHeadRotation, &H::HorseHeadHairMesh,
       &H::HeadHairMaterials, &H::HairColrTxt, keys::kHeadHairHorse, "HeadHorseMatContainer", "HeadHairMaterials"},
      {"saddle", &H::SaddleHorseMatContainer, &H::HorseSeatPosition, &H::HorseSeatRotation, &H::HorseSeatMesh,
       &H::SeatMaterials, &H::SaddleTxt, keys::kSaddleHorse, "SaddleHorseMatContainer", "SeatMaterials"},
      {"tail", &H::TailHorseMatContainer, &H::HorseTailPosition, &H::HorseTailRotation, &H::HorseTailHairMesh,
       &H::TailHairMaterials, &H::TailColrTxt, keys::kTailHairHorse, "TailHorseMatContainer", "TailHairMaterials"},
  }};
  return table;
}

// The selection mark of a swatch: child 0 of swatch `index` of the container.
GameObject* mark(GameObject* container, int index) {
  // A null container or a missing swatch gives null instead of a mark, so callers test the result
  // and simply skip it.
  GameObject* swatch = container ? container->child(static_cast<std::size_t>(index)) : nullptr;
  return swatch ? swatch->child(0) : nullptr;
}

}  // namespace

void HorseCustomize::reflect(platform::Reflector<HorseCustomize>& r) {
  r.describe("The customization screen: body skin, mane, saddle and tail, each picked from a row of five swatches.");
  r.field("Camera", &HorseCustomize::Camera)
      .field("MainBtnsHL", &HorseCustomize::MainBtnsHL)
      .field("SkinTxt", &HorseCustomize::SkinTxt)
      .field("HairColrTxt", &HorseCustomize::HairColrTxt)
      .field("SaddleTxt", &HorseCustomize::SaddleTxt)
      .field("TailColrTxt", &HorseCustomize::TailColrTxt)
      .field("DefaultSkin", &HorseCustomize::DefaultSkin)
      .field("MainHorseMatContainer", &HorseCustomize::MainHorseMatContainer)
      .field("HeadHorseMatContainer", &HorseCustomize::HeadHorseMatContainer)
      .field("SaddleHorseMatContainer", &HorseCustomize::SaddleHorseMatContainer)
      .field("TailHorseMatContainer", &HorseCustomize::TailHorseMatContainer)
      .field("MainHorsePosition", &HorseCustomize::MainHorsePosition)
      .field("MainHorseRotation", &HorseCustomize::MainHorseRotation)
      .field("HorseHeadPosition", &HorseCustomize::HorseHeadPosition)
      .field("HorseHeadRotation", &HorseCustomize::HorseHeadRotation)
      .field("HorseSeatPosition", &HorseCustomize::HorseSeatPosition)
      .field("HorseSeatRotation", &HorseCustomize::HorseSeatRotation)
      .field("HorseTailPosition", &HorseCustomize::HorseTailPosition)
      .field("HorseTailRotation", &HorseCustomize::HorseTailRotation)
      .field("HorseBodyMesh", &HorseCustomize::HorseBodyMesh)
      .field("HorseHeadHairMesh", &HorseCustomize::HorseHeadHairMesh)
      .field("HorseSeatMesh", &HorseCustomize::HorseSeatMesh)
      .field("HorseTailHairMesh", &HorseCustomize::HorseTailHairMesh)
      .field("SkinMaterials", &HorseCustomize::SkinMaterials)
      .field("HeadHairMaterials", &HorseCustomize::HeadHairMaterials)
      .field("SeatMaterials", &HorseCustomize::SeatMaterials)
      .field("TailHairMaterials", &HorseCustomize::TailHairMaterials)
      .op("MainHorse", &HorseCustomize::MainHorse)
      .op("HorseHeadHair", &HorseCustomize::HorseHeadHair)
      .op("HorseSeat", &HorseCustomize::HorseSeat)
      .op("HorseTail", &HorseCustomize::HorseTail)
      .op("Btn_MainHorse", &HorseCustomize::Btn_MainHorse)
      .op("Btn_HeadHorse", &HorseCustomize::Btn_HeadHorse)
      .op("Btn_SaddleHorse", &HorseCustomize::Btn_SaddleHorse)
      .op("Btn_TailHorse", &HorseCustomize::Btn_TailHorse)
      .op("NextScene", &HorseCustomize::NextScene)
      .op("PreviousScene", &HorseCustomize::PreviousScene)
      .rule("four category highlights, five materials per row, and five swatches with a selection mark per container",
            [](const HorseCustomize& h, std::vector<platform::RuleFinding>& out) {
              // An exact match is required here, while the material and swatch counts below are
              // only lower limits.
              if (h.MainBtnsHL.size() != kCategories)
                out.push_back({"MainBtnsHL", fmt::format("holds {} highlights; the screen has {} categories (body, "
                                                         "mane, saddle, tail)",
                                                         h.MainBtnsHL.size(), kCategories)});
              // Each row is checked by itself, so one pass can report shortcomings in several
              // categories.
              for (const Part& p : parts()) {
                const Materials& materials = h.*p.materials;
                if (materials.size() < kSwatches)
                  out.push_back({p.materialsField, fmt::format("holds {} materials; the {} row has {} swatches",
                                                               materials.size(), p.name, kSwatches)});
                const GameObject* container = (h.*p.container).get();
                // Without a container there are no children to count, so the remaining checks of
                // this row are skipped.
                if (!container) continue;
                if (container->childCount() < kSwatches)
                  out.push_back({p.containerField, fmt::format("{} has {} swatches, the screen needs {}",
                                                               container->path(), container->childCount(), kSwatches)});
                // Looks at the first five children only, the ones pick can reach. A swatch that is
                // absent is passed over here, since the count check above has already reported it.
                for (int i = 0; i < kSwatches; ++i)
                  if (const GameObject* swatch = container->child(static_cast<std::size_t>(i));
                      swatch && !swatch->child(0))
                    out.push_back({p.containerField,
                                   fmt::format("swatch {} has no selection mark (its first child)", swatch->path())});
              }
            });
}

// Plays the button sound if both the sound manager and its source exist; otherwise the screen
// works on silently.
void HorseCustomize::click() {
  if (SoundsManager* sounds = SoundsManager::instance.get())
    if (platform::AudioSource* s = sounds->ButtonSound.get()) s->play();
}

// Opening goes through show, so the camera starts its glide and the click sounds just as if the
// body button had been pressed.
void HorseCustomize::onStart() {
  show(Body);
  // The body choice goes back to the own-skin value on every visit, before the horse index is
  // checked, so it holds even when no coat is found. The stored mane, saddle and tail picks are
  // left alone.
  prefs().setInt(keys::kMainHorseSkin, keys::kOwnSkin);
  const int horse = prefs().getInt(keys::kEquipedHorse);
  // The negative test comes first because the cast would turn -1 into a huge index. With three
  // coats, horses 0 to 2 pass and horse 3 is refused; an empty slot in the list is refused as
  // well.
  if (horse < 0 || static_cast<std::size_t>(horse) >= DefaultSkin.size() || !DefaultSkin[static_cast<std::size_t>(horse)]) {
    platform::log::warningf("No own coat for horse {} (DefaultSkin holds {}); the showroom horse keeps its skin",
                            horse, DefaultSkin.size());
    return;
  }
  if (platform::SkinnedMeshRenderer* body = HorseBodyMesh.get())
    body->setMaterial(DefaultSkin[static_cast<std::size_t>(horse)]);
}

// Brings one category to the front and puts the other three back. It changes only what is seen,
// never the materials or the stored picks.
void HorseCustomize::show(Category k) {
  const Part& part = parts()[static_cast<std::size_t>(k)];
  // The camera is optional: without one the row still changes, just with no glide. Position and
  // rotation both take 1.0, so they finish together.
  if (GameObject* camera = Camera.get()) {
    auto& tweens = world().system<platform::TweenSystem>();
    tweens.move(*camera, this->*part.position, 1.0f);
    // The rotation is held as Euler angles in the scene data and converted here for the tween.
    tweens.rotate(*camera, platform::math::euler(this->*part.rotation), 1.0f);
  }
  // Comparing addresses picks out the one matching row, so a single pass turns on its container
  // and turns off the others. For Mane only the second row compares equal.
  for (const Part& p : parts()) setActive(this->*p.container, &p == &part);
  click();
  // All highlights go off before one comes on, so the previous category need not be remembered.
  for (const ObjectRef& highlight : MainBtnsHL) setActive(highlight, false);
  // The list is filled in the content and may be shorter than the categories; with three
  // highlights, Tail (3) lights none instead of reading past the end.
  if (static_cast<std::size_t>(k) < MainBtnsHL.size()) setActive(MainBtnsHL[static_cast<std::size_t>(k)], true);
  for (const Part& p : parts()) setActive(this->*p.caption, &p == &part);
}

// Applies a swatch to the model and stores it. Everything is checked first, so a refused pick
// changes no material, mark or stored value and makes no click.
void HorseCustomize::pick(Category k, int TextureNum) {
  // k must be one of the four Category values, as it is used as an index without a check.
  const Part& part = parts()[static_cast<std::size_t>(k)];
  // The row's own list can be the tighter limit: with four materials, swatch 4 is below kSwatches
  // but still refused, because 4 is not below the list size.
  const Materials& materials = this->*part.materials;
  // Only a swatch that exists is stored: the gameplay horse indexes its own lists by it.
  if (TextureNum < 0 || TextureNum >= kSwatches || static_cast<std::size_t>(TextureNum) >= materials.size() ||
      !materials[static_cast<std::size_t>(TextureNum)]) {
    platform::log::warningf("No {} swatch {} ({} materials); the pick is ignored", part.name, TextureNum,
                            materials.size());
    return;
  }
  // A missing mesh only skips the visible change; the mark and the stored number are still
  // updated.
  if (platform::SkinnedMeshRenderer* mesh = (this->*part.mesh).get())
    mesh->setMaterial(materials[static_cast<std::size_t>(TextureNum)]);
  click();
  GameObject* container = (this->*part.container).get();
  // Clears all five marks before setting one, so exactly the last pick stays marked whatever state
  // the scene started in.
  for (int i = 0; i < kSwatches; ++i)
    if (GameObject* m = mark(container, i)) m->setActive(false);
  if (GameObject* m = mark(container, TextureNum)) m->setActive(true);
  // Each category has its own key, so a pick here leaves the other three stored choices untouched.
  prefs().setInt(part.key, TextureNum);
}

// These wrappers give the scene's buttons one named operation per category; the names are
// registered in reflect, so a rename has to be made there too.
void HorseCustomize::MainHorse() { show(Body); }
void HorseCustomize::HorseHeadHair() { show(Mane); }
void HorseCustomize::HorseSeat() { show(Saddle); }
void HorseCustomize::HorseTail() { show(Tail); }
// TextureNum is the swatch position counted from 0 and is passed on unchecked, since pick does the
// checking.
void HorseCustomize::Btn_MainHorse(int TextureNum) { pick(Body, TextureNum); }
void HorseCustomize::Btn_HeadHorse(int TextureNum) { pick(Mane, TextureNum); }
void HorseCustomize::Btn_SaddleHorse(int TextureNum) { pick(Saddle, TextureNum); }
void HorseCustomize::Btn_TailHorse(int TextureNum) { pick(Tail, TextureNum); }

// The neighbouring screen is found by position in the scene list, so reordering that list changes
// where this leads.
void HorseCustomize::NextScene() {
  world().loadScene(world().activeSceneIndex() + 1);
  click();
}

void HorseCustomize::PreviousScene() {
  world().loadScene(world().activeSceneIndex() - 1);
  click();
}

}  // namespace game
