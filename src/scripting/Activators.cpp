/*
 * Carries out delayed, one-shot or repeating actions on objects, renderers, the time scale and
 * sound. The switching components start a sequence in onEnable, wait for their Delay and then
 * apply the chosen state, so each new activation begins another wait. The others act from onStart
 * and therefore once per object. Targets are resolved after the wait, not before it, so the action
 * applies to what exists at that moment.
 */
#include "scripting/Activators.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Renderers.h"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Sequence;

void AutoActive::reflect(platform::Reflector<AutoActive>& r) {
  // The string is the name the field is registered under, separate from the C++ member name, so
  // the two have to be kept in step by hand.
  r.field("activeStatus", &AutoActive::activeStatus)
      .field("TargetObj", &AutoActive::TargetObj)
      .field("Delay", &AutoActive::Delay);
}
void AutoActive::onEnable() { startSequence(act()); }
Sequence AutoActive::act() {
  co_await platform::wait(Delay);
  // Both values are tested by name, so any other value leaves the targets as they are.
  if (activeStatus == Status::DeActive)
    platform::setActive(TargetObj, false);
  else if (activeStatus == Status::Active)
    platform::setActive(TargetObj, true);
}

void SetActiveStatusMultiObj::reflect(platform::Reflector<SetActiveStatusMultiObj>& r) {
  r.field("activeStatus", &SetActiveStatusMultiObj::activeStatus)
      .field("Delay", &SetActiveStatusMultiObj::Delay)
      .field("Obj", &SetActiveStatusMultiObj::Obj);
}
void SetActiveStatusMultiObj::onEnable() { startSequence(act()); }
Sequence SetActiveStatusMultiObj::act() {
  co_await platform::wait(Delay);
  if (activeStatus == ObjActiveStatus::DeActive)
    platform::setActive(Obj, false);
  else if (activeStatus == ObjActiveStatus::Active)
    platform::setActive(Obj, true);
}

void SetActiveStatus::reflect(platform::Reflector<SetActiveStatus>& r) {
  r.field("activeStatus", &SetActiveStatus::activeStatus).field("Delay", &SetActiveStatus::Delay);
}
void SetActiveStatus::onEnable() { startSequence(act()); }
Sequence SetActiveStatus::act() {
  co_await platform::wait(Delay);
  // The target is the component's own object: with DeActive and a Delay of 2, it switches itself
  // off 2 seconds after being enabled, and does so again after the next activation.
  if (activeStatus == ActiveStatus::DeActive)
    gameObject().setActive(false);
  else if (activeStatus == ActiveStatus::Active)
    gameObject().setActive(true);
}

void AutoSkinnedMesh::reflect(platform::Reflector<AutoSkinnedMesh>& r) {
  r.field("activeStatus", &AutoSkinnedMesh::activeStatus)
      .field("TargetObj", &AutoSkinnedMesh::TargetObj)
      .field("Delay", &AutoSkinnedMesh::Delay);
}
void AutoSkinnedMesh::onEnable() { startSequence(act()); }
Sequence AutoSkinnedMesh::act() {
  co_await platform::wait(Delay);
  // This guard is needed because the loop below turns everything other than Active into
  // "disabled"; without it an unexpected value would hide the meshes.
  if (activeStatus != Status::Active && activeStatus != Status::DeActive) co_return;
  // Only the renderer is switched, so the object and its other components stay active. Empty
  // references are skipped.
  for (const auto& r : TargetObj)
    if (platform::SkinnedMeshRenderer* m = r.get()) m->setEnabled(activeStatus == Status::Active);
}

void AutoDeActiveObjects::reflect(platform::Reflector<AutoDeActiveObjects>& r) {
  r.field("ObjectsToActive", &AutoDeActiveObjects::ObjectsToActive)
      .field("Delay", &AutoDeActiveObjects::Delay);
}
void AutoDeActiveObjects::onEnable() { startSequence(act()); }
Sequence AutoDeActiveObjects::act() {
  co_await platform::wait(Delay);
  platform::setActive(ObjectsToActive, false);
}

void AutoTimeScale::reflect(platform::Reflector<AutoTimeScale>& r) {
  r.field("TimeScale", &AutoTimeScale::TimeScale);
}
// The scale belongs to the world, so it affects more than this object, and it is set once, at the
// first activation.
void AutoTimeScale::onStart() { world().setTimeScale(TimeScale); }

void AutoDestroy::onStart() { startSequence(act()); }
Sequence AutoDestroy::act() {
  // The delay is a constant and not a registered field, so it is the same for every object
  // carrying this component.
  co_await platform::wait(3.0f);
  world().destroy(&gameObject());
}

void Destroy::onStart() {
  invoke(2.0f, [this] { world().destroy(&gameObject()); });
}

void Invoke::onStart() {
  // First plays after 5 seconds and then every 15, that is at 5, 20 and 35. The source is looked
  // up on each turn, so an object without one is simply silent.
  invokeRepeating(5.0f, 15.0f, [this] {
    if (auto* source = gameObject().getComponent<platform::AudioSource>()) source->play();
  });
}

}  // namespace game
