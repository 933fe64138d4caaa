/*
 * Writes a white colour with a growing alpha to the first material slot of its skinned mesh on
 * each update. Without a mesh the start logs a warning and updates change only fadetime.
 */
#include "effects/materials/MaterialAlpha.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Materials.h"

namespace game {

void MaterialAlpha::reflect(platform::Reflector<MaterialAlpha>& r) {
  r.describe("Raises the alpha of its renderer's material a little every frame.");
  r.field("enemyAlpha", &MaterialAlpha::enemyAlpha).field("fadetime", &MaterialAlpha::fadetime);
}

void MaterialAlpha::onStart() {
  platform::SkinnedMeshRenderer* mesh = gameObject().getComponent<platform::SkinnedMeshRenderer>();
  mesh_ = platform::Ref<platform::SkinnedMeshRenderer>(mesh);
  enemyAlpha = mesh ? mesh->material() : nullptr;
  if (!enemyAlpha)
    platform::log::warningf("MaterialAlpha on '{}': no skinned mesh with a material on the object; nothing fades",
                            gameObject().path());
}

void MaterialAlpha::onUpdate() {
  // Taken from the clock rather than added up, so a value set beforehand is lost: 0.5 at 1 s, 1 at
  // 2 s, 1.5 at 3 s.
  fadetime = time() * 0.5f;
  if (platform::SkinnedMeshRenderer* mesh = mesh_.get())
    mesh->setColor(0, platform::materials::kMainColor, platform::Color{1.0f, 1.0f, 1.0f, fadetime});
}

}  // namespace game
