/*
 * Keeps a list of cameras of which one is meant to be active, and steps through it in a ring.
 * onStart brings the scene into that state by switching off all entries but the first; after that
 * changeCamera switches the current one off, moves the index and lets announce switch the new one
 * on. Both go through at, so an empty or vanished entry is skipped or logged instead of
 * dereferenced.
 */
#include "camera/CameraIndexChange.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace game {

void CameraIndexChange::reflect(platform::Reflector<CameraIndexChange>& r) {
  r.describe("Goes round its cameras, one on at a time: the key C or a button calling changeCamera.")
      .field("cameras", &CameraIndexChange::cameras)
      .field("currentCameraIndex", &CameraIndexChange::currentCameraIndex)
      .op("changeCamera", &CameraIndexChange::changeCamera)
      .rule("every entry of cameras names a camera (warning)", [](const CameraIndexChange& c, std::vector<platform::RuleFinding>& out) {
        for (std::size_t i = 0; i < c.cameras.size(); ++i)
          if (!c.cameras[i]) out.push_back({"cameras/" + std::to_string(i), "names no camera", true});
      });
}

platform::Camera* CameraIndexChange::at(int index) const {
  if (index < 0 || index >= static_cast<int>(cameras.size())) return nullptr;
  return cameras[static_cast<std::size_t>(index)].get();
}

void CameraIndexChange::announce(int index) const {
  if (platform::Camera* camera = at(index)) {
    camera->gameObject().setActive(true);
    platform::log::infof("Camera with name: {}, is now enabled", camera->gameObject().name());
  } else {
    platform::log::warningf("CameraIndexChange on \"{}\": camera {} is gone; no view is switched on", name(), index);
  }
}

void CameraIndexChange::onStart() {
  currentCameraIndex = 0;
  // The first camera is switched on after this loop, so it ends up active even if it is listed a
  // second time further down.
  for (int i = 1; i < static_cast<int>(cameras.size()); ++i)
    if (platform::Camera* camera = at(i)) camera->gameObject().setActive(false);
  if (!cameras.empty()) announce(0);
}

void CameraIndexChange::onUpdate() {
  if (world().system<platform::InputSystem>().keyPressed("C")) changeCamera();
}

void CameraIndexChange::changeCamera() {
  if (cameras.empty()) return;
  platform::log::info("C button has been pressed. Switching to the next camera");
  const int count = static_cast<int>(cameras.size());
  // The index may have been written from outside; the switch starts from a camera in the list.
  const int previous = currentCameraIndex >= 0 && currentCameraIndex < count ? currentCameraIndex : 0;
  // Off comes before on: in a list of one camera, previous and next are the same, and the reverse
  // order would leave it dark.
  if (platform::Camera* camera = at(previous)) camera->gameObject().setActive(false);
  // With three cameras, 2 becomes 3 and wraps to 0; an outside value of -1 counts as 0 and moves
  // on to 1.
  currentCameraIndex = previous + 1;
  if (currentCameraIndex >= count) currentCameraIndex = 0;
  announce(currentCameraIndex);
}

}  // namespace game
