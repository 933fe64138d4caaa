/*
 * Dresses the gameplay horse once, at start, from the choices held in the store. The chosen horse
 * number decides the horn and the own coat, while separate swatch numbers decide the mane, saddle
 * and tail. A lookup that finds no material logs a warning and leaves that mesh as the scene made
 * it, so a bad stored number does not stop the other parts from being put on.
 */
#include "frontend/UpgradePlayerStat.h"

#include "common/ProgressKeys.h"
#include "frontend/HorseCustomize.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderers.h"

#include <fmt/format.h>

namespace game {

namespace {

// Gives a pointer into the list, or null outside it: with 5 entries, 4 gives the last one, while 5
// and -1 give null. The pointer holds only until the list is resized.
template <class T>
const T* entry(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

void put(const UpgradePlayerStat::MeshRef& mesh, const std::shared_ptr<platform::Material>& material) {
  if (platform::SkinnedMeshRenderer* m = mesh.get()) m->setMaterial(material);
}

// Puts materials[index] on the mesh. An index the list does not hold (a store written
// with other content) keeps the scene's material, with one line.
void wear(const UpgradePlayerStat::MeshRef& mesh, const UpgradePlayerStat::Materials& materials, int index,
          const char* part) {
  const auto* material = entry(materials, index);
  // An index within the list can still name an empty slot, so the material itself is tested as
  // well.
  if (!material || !*material) {
    platform::log::warningf("No {} material {} ({} listed); the horse keeps its own", part, index, materials.size());
    return;
  }
  put(mesh, *material);
}

}  // namespace

void UpgradePlayerStat::reflect(platform::Reflector<UpgradePlayerStat>& r) {
  r.describe("On the gameplay horse: puts on the parts and the own coat chosen on the customization screen.");
  r.field("HorseBody", &UpgradePlayerStat::HorseBody)
      .field("HairMesh", &UpgradePlayerStat::HairMesh)
      .field("SaddleMesh", &UpgradePlayerStat::SaddleMesh)
      .field("TailMesh", &UpgradePlayerStat::TailMesh)
      .field("MainBody", &UpgradePlayerStat::MainBody)
      .field("Hair", &UpgradePlayerStat::Hair)
      .field("Saddle", &UpgradePlayerStat::Saddle)
      .field("Tail", &UpgradePlayerStat::Tail)
      .field("playerSkins", &UpgradePlayerStat::playerSkins)
      .field("uniconHorn", &UpgradePlayerStat::uniconHorn)
      .field("UpgradeValue", &UpgradePlayerStat::UpgradeValue)
      .rule("MainBody, Hair, Saddle and Tail hold a material for each of the five swatches",
            [](const UpgradePlayerStat& u, std::vector<platform::RuleFinding>& out) {
              // Only lists that are too short are reported; extra materials pass.
              const std::pair<const char*, const Materials*> lists[] = {
                  {"MainBody", &u.MainBody}, {"Hair", &u.Hair}, {"Saddle", &u.Saddle}, {"Tail", &u.Tail}};
              for (const auto& [name, list] : lists)
                if (list->size() < HorseCustomize::kSwatches)
                  out.push_back({name, fmt::format("holds {} materials; the customization screen offers {} swatches",
                                                   list->size(), HorseCustomize::kSwatches)});
            });
}

void UpgradePlayerStat::onStart() {
  platform::Prefs& store = prefs();
  UpgradeValue = store.getInt(keys::kEquipedHorse);
  // The horn is only switched on here; for other horses it stays as the scene has it.
  if (UpgradeValue == kHornedHorse) platform::setActive(uniconHorn, true);

  // kOwnSkin marks the horse's own coat; another value is a swatch index into MainBody.
  const int body = store.getInt(keys::kMainHorseSkin);
  if (body != keys::kOwnSkin) {
    wear(HorseBody, MainBody, body, "body");
  } else if (const PlayerSkins* own = entry(playerSkins, UpgradeValue); own && own->HorseBodyMaterial) {
    put(HorseBody, own->HorseBodyMaterial);
  } else {
    platform::log::warningf("No own coat for horse {} ({} listed); the horse keeps its skin", UpgradeValue,
                            playerSkins.size());
  }
  // These three have no own-coat choice, so the stored number goes straight in as a swatch index.
  wear(HairMesh, Hair, store.getInt(keys::kHeadHairHorse), "mane");
  wear(SaddleMesh, Saddle, store.getInt(keys::kSaddleHorse), "saddle");
  wear(TailMesh, Tail, store.getInt(keys::kTailHairHorse), "tail");
}

}  // namespace game
