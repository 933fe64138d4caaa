/*
 * Holds the cameras and observers and, at each frame's end, reports changed settings before it
 * counts an image on each active camera. A hook may detach a camera during that pass, so slots are
 * emptied while it runs and compacted afterwards.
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
  // Erasing during endFrame would shift later cameras under its index loop and let it read past
  // the end.
  if (!rendering_)
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), nullptr), cameras_.end());
}

// Observers are not owned: each must be removed before it is destroyed, or notify would call
// through a dangling pointer.
void RenderSystem::addObserver(RenderObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void RenderSystem::removeObserver(RenderObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void RenderSystem::reportSettings() {
  auto check = [this](auto RenderSettings::*member, std::string_view name) {
    if (settings_.*member == reported_.*member) return;
    // Copied before the observers run, so a change one of them makes to this setting is caught at
    // the next frame's end.
    reported_.*member = settings_.*member;
    notify([&](RenderObserver& o) { o.settingsChanged(settings_, name); });
  };
  check(&RenderSettings::fog, "fog");
  check(&RenderSettings::fogMode, "fogMode");
  check(&RenderSettings::fogColor, "fogColor");
  check(&RenderSettings::fogDensity, "fogDensity");
  check(&RenderSettings::fogStartDistance, "fogStartDistance");
  check(&RenderSettings::fogEndDistance, "fogEndDistance");
  check(&RenderSettings::skybox, "skybox");
  check(&RenderSettings::ambientLight, "ambientLight");
}

void RenderSystem::endFrame(World& /*world*/) {
  reportSettings();
  rendering_ = true;
  // A post-render hook may switch cameras; those attached meanwhile render next frame.
  const std::size_t n = cameras_.size();
  // Indexed, as an attach from a hook may reallocate the vector.
  for (std::size_t i = 0; i < n; ++i)
    if (Camera* c = cameras_[i].get(); c && c->isActiveAndEnabled()) c->noteRendered();
  rendering_ = false;
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), nullptr), cameras_.end());
}

void RenderSystem::sceneUnloading(World& /*world*/, Scene& /*scene*/) {
  settings_ = RenderSettings{};
  reported_ = settings_;  // the next scene's look is reported from the defaults
}

}  // namespace platform
