/*
 * Adds a fixed amount to a running offset in the physics step and writes it to the first material
 * slot of the mesh found at start.
 */
#include "effects/materials/OffsetMaterial.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

void OffsetMaterial::reflect(platform::Reflector<OffsetMaterial>& r) {
  r.describe("Scrolls its material's texture by a speed per second.");
  r.field("material", &OffsetMaterial::material).field("ofset", &OffsetMaterial::ofset);
}

void OffsetMaterial::onStart() {
  platform::MeshRenderer* mesh = gameObject().getComponent<platform::MeshRenderer>();
  mesh_ = platform::Ref<platform::MeshRenderer>(mesh);
  material = mesh ? mesh->material() : nullptr;
  if (!material)
    platform::log::warningf("OffsetMaterial on '{}': no mesh with a material on the object; nothing scrolls",
                            gameObject().path());
}

void OffsetMaterial::onFixedUpdate() {
  // Counts steps, not seconds: 400 of them add 0.1. It goes on from the value the field held at
  // start and does not wrap.
  ofset += 0.00025f;
  if (platform::MeshRenderer* mesh = mesh_.get()) mesh->setMainTextureOffset(0, platform::Vec2(ofset, 0.0f));
}

}  // namespace game
