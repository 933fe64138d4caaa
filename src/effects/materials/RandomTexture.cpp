/*
 * Draws one entry from a list at start and puts it on the first material slot of the mesh.
 * Failures end in one log line and leave the texture alone.
 */
#include "effects/materials/RandomTexture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Renderers.h"

namespace game {

void RandomTexture::reflect(platform::Reflector<RandomTexture>& r) {
  r.describe("Gives its material one texture picked at random when the scene starts."); r.field("textures", &RandomTexture::textures); }

void RandomTexture::onStart() {
  // An empty list has no index to draw: a draw in [0, 0) gives 0, one past the end.
  if (textures.empty()) return;
  // The upper end is excluded, so three textures give 0, 1 or 2. Unset entries take part in the
  // draw too.
  const int i = random().range(0, static_cast<int>(textures.size()));
  const std::shared_ptr<platform::Texture>& picked = textures[static_cast<std::size_t>(i)];
  platform::MeshRenderer* mesh = gameObject().getComponent<platform::MeshRenderer>();
  // The order matters: the mesh is tested before it is used, and the message repeats the same
  // order to name the first cause.
  if (!picked || !mesh || !mesh->setMainTexture(0, picked))
    platform::log::warningf("RandomTexture on '{}': {}; the texture stays as it was", gameObject().path(),
                            !picked ? "the texture drawn is not set"
                            : !mesh ? "no mesh on the object"
                                    : "the mesh has no material");
}

}  // namespace game
