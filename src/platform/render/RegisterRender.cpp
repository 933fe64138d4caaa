/*
 * Adds the render components to the given registry, each under a string spelt like its class; the
 * string is separate, so renaming a class does not change the registered name.
 */
#include "platform/render/RegisterRender.h"

#include "platform/content/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderers.h"

namespace platform {

void register_render(Registry& registry) {
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.add<SpriteRenderer>("SpriteRenderer");
  registry.add<LineRenderer>("LineRenderer");
  registry.add<Light>("Light");
  registry.add<ParticleSystem>("ParticleSystem");
  registry.add<Camera>("Camera");
}

}  // namespace platform
