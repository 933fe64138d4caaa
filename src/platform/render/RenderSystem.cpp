/*
 * Keeps the list of attached cameras and notifies the active ones at the end of each frame. Hooks
 * run inside that loop and may attach or detach cameras, so removal is deferred until it ends.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera.h"

namespace platform {

RenderSystem::RenderSystem(World& /*world*/) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::attach(Camera& camera) {
  for (auto& c : cameras_)
    if (c.get() == &camera) return;
  cameras_.emplace_back(&camera);
}

void RenderSystem::detach(Camera& camera) {
  for (auto& c : cameras_)
    if (c.get() == &camera) c.reset();
  // During endFrame() the slot is only emptied: erasing it would shift later cameras and make the
  // loop skip one.
  if (!rendering_)
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), nullptr), cameras_.end());
}

void RenderSystem::endFrame(World& /*world*/) {
  rendering_ = true;
  // A post-render hook may switch cameras; those attached meanwhile render next frame.
  const std::size_t n = cameras_.size();
  // Goes by index because attach() may grow the list during a hook.
  for (std::size_t i = 0; i < n; ++i)
    if (Camera* c = cameras_[i].get(); c && c->isActiveAndEnabled()) c->noteRendered();
  rendering_ = false;
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), nullptr), cameras_.end());
}

void RenderSystem::sceneUnloading(World& /*world*/, Scene& /*scene*/) {
  settings_ = RenderSettings{};
}

}  // namespace platform
