#pragma once

namespace platform {

class Registry;

// MeshRenderer, SkinnedMeshRenderer, SpriteRenderer, LineRenderer, Light,
// ParticleSystem, Camera.
void register_render(Registry& registry);

}  // namespace platform
