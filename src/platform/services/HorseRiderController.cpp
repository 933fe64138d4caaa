/*
 * Moves a horse from player input or a scripted caller and keeps a rider placed on it while
 * mounted. setSteering() and steerTowards() store a request that the next onUpdate() takes in
 * place of the input axes, so a script must steer again before each update. onUpdate() turns
 * first, then moves along the new heading, then places the rider at the final pose. mount() and
 * dismount() switch the mounted state, the rider's placement and the collision between the two.
 */
#include "platform/services/HorseRiderController.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/HorseRiderInput.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Yaw in degrees from +z toward +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float yawOf(const Vec3& direction) { return std::atan2(direction.x, direction.z) * math::kRad2Deg; }

bool isAncestorOrSelf(const GameObject* candidate, const GameObject& of) {
  for (const GameObject* o = &of; o; o = o->parent())
    if (o == candidate) return true;
  return false;
}

}  // namespace

void AnimalInput::reflect(Reflector<AnimalInput>& r) {
  r.describe("The player's hold on the horse: while enabled, the AnimalController on the same object takes input.");
}

void AnimalController::reflect(Reflector<AnimalController>& r) {
  r.describe(
      "The horse and rider controller: walks, runs and turns from input or the scripted player, with mount and "
      "dismount events.");
  r.field("walkSpeed", &AnimalController::walkSpeed)
      .field("runSpeed", &AnimalController::runSpeed)
      .field("turnSpeed", &AnimalController::turnSpeed)
      .field("gravity", &AnimalController::gravity)
      .field("rider", &AnimalController::rider)
      .field("mountPoint", &AnimalController::mountPoint)
      .field("mounted", &AnimalController::mounted)
      .field("dismountOffset", &AnimalController::dismountOffset)
      .field("OnMount", &AnimalController::OnMount)
      .field("OnDismount", &AnimalController::OnDismount)
      .op("mount", &AnimalController::mount)
      .op("dismount", &AnimalController::dismount);
}

void AnimalController::onEnable() { noteMoverEnabled(gameObject()); }

void AnimalController::onStart() {
  // A horse that starts out mounted gets its rider placed and bound without OnMount firing.
  if (!mounted) return;
  holdRider();
  bindRider(true);
}

bool AnimalController::takesInput() const {
  if (!mounted) return false;
  const AnimalInput* input = gameObject().getComponent<AnimalInput>();
  // A missing AnimalInput counts as permission; only a present but disabled one blocks input, and
  // it blocks scripted steering too.
  return !input || input->enabled();
}

void AnimalController::setSteering(float forward, float turn, bool run) {
  // clamp() would let NaN through to the transform, so non-finite values become 0.
  steerForward_ = std::isfinite(forward) ? std::clamp(forward, -1.0f, 1.0f) : 0.0f;
  steerTurn_ = std::isfinite(turn) ? std::clamp(turn, -1.0f, 1.0f) : 0.0f;
  steerRun_ = run;
  steering_ = true;
}

float AnimalController::steerTowards(const Vec3& target, bool run, float arriveDistance) {
  const Vec3 here = transform().position();
  const Vec3 to(target.x - here.x, 0.0f, target.z - here.z);
  const float distance = std::hypot(to.x, to.z);
  if (!std::isfinite(distance) || distance <= arriveDistance) {
    setSteering(0.0f, 0.0f, false);
    return std::isfinite(distance) ? distance : 0.0f;
  }
  const float delta = math::deltaAngle(yawOf(transform().forward()), yawOf(to));
  const float dt = deltaTime();
  const float maxTurn = turnSpeed * dt;
  // Turns at the full rate unless less than one frame's turn remains: with turnSpeed 120 and dt
  // 0.02 the limit is 2.4 degrees, so 60 degrees left gives 1 and 1.2 left gives 0.5.
  const float turn = maxTurn > 0.0f ? std::clamp(delta / maxTurn, -1.0f, 1.0f) : 0.0f;
  // Walks only toward what lies ahead, so a target off to the side is turned to first
  // instead of circled.
  float forward = std::clamp((90.0f - std::abs(delta)) / 45.0f, 0.0f, 1.0f);
  // Forward is 1 within 45 degrees of the target and 0 from 90. The step is then cut so it does
  // not overshoot: at speed 5 and dt 0.02 it is 0.1, so with 0.05 to go forward is halved.
  const float step = forward * (run ? runSpeed : walkSpeed) * dt;
  if (step > distance && step > 0.0f) forward *= distance / step;
  setSteering(forward, turn, run);
  return distance;
}

void AnimalController::onUpdate() {
  const float dt = deltaTime();
  float forward = 0.0f;
  float turn = 0.0f;
  bool run = false;
  if (takesInput()) {
    if (steering_) {
      forward = steerForward_;
      turn = steerTurn_;
      run = steerRun_;
    } else {
      const InputSystem& in = world().system<InputSystem>();
      forward = in.axis("Vertical");
      turn = in.axis("Horizontal");
      run = in.keyHeld("LeftShift");
    }
  }
  // Cleared whether or not it was used, so steering given while unmounted or in a frame with zero
  // delta time does not linger.
  steering_ = false;
  if (!(dt > 0.0f)) return;

  Transform& t = transform();
  if (turn != 0.0f) t.rotate(Vec3(0.0f, turn * turnSpeed * dt, 0.0f), true);
  Vec3 heading = t.forward();
  heading.y = 0.0f;
  heading = math::normalize(heading);
  const Vec3 horizontal = heading * (forward * (run ? runSpeed : walkSpeed) * dt);

  CharacterController* controller = gameObject().getComponent<CharacterController>();
  if (controller && controller->isActiveAndEnabled()) {
    // Fall speed builds up across frames and is zeroed by contact on the side it moves toward;
    // otherwise a standing horse would store up speed for its next drop.
    verticalSpeed_ -= gravity * dt;
    const CollisionFlags flags = controller->move(horizontal + Vec3(0.0f, verticalSpeed_ * dt, 0.0f));
    if (flags.below && verticalSpeed_ < 0.0f) verticalSpeed_ = 0.0f;
    if (flags.above && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
  } else {
    if (!warnedNoController_) {
      warnedNoController_ = true;
      log::warningf("AnimalController on '{}': no enabled CharacterController; moving without collisions",
                    gameObject().path());
    }
    t.translate(horizontal, true);
  }
  if (mounted) holdRider();
}

void AnimalController::holdRider() {
  GameObject* r = rider.get();
  if (!r) return;
  // Placing an ancestor of the horse would drag the horse along with it on every update.
  if (isAncestorOrSelf(r, gameObject())) {
    if (!warnedRider_) {
      warnedRider_ = true;
      log::warningf("AnimalController on '{}': the rider is the horse or holds it", gameObject().path());
    }
    return;
  }
  const GameObject* anchor = mountPoint.get();
  if (!anchor) anchor = &gameObject();
  r->transform().setPositionAndRotation(anchor->transform().position(), anchor->transform().rotation());
}

// While bound, horse and rider ignore each other's collisions, since they share a place. Callers
// pose the rider first, so dismount() has applied dismountOffset before collisions return.
void AnimalController::bindRider(bool bind) {
  GameObject* r = rider.get();
  PhysicsSystem* sys = world().findSystem<PhysicsSystem>();
  if (!r || !sys || isAncestorOrSelf(r, gameObject())) return;
  if (bind) sys->markMoved(*r);
  sys->ignoreCollision(gameObject(), *r, bind);
  sys->syncHierarchy(*r);
}

void AnimalController::mount() {
  if (mounted) return;
  mounted = true;
  holdRider();
  bindRider(true);
  OnMount.invoke();
}

void AnimalController::dismount() {
  if (!mounted) return;
  mounted = false;
  if (GameObject* r = rider.get(); r && !isAncestorOrSelf(r, gameObject())) {
    // A rider hanging below the horse would go on riding with it.
    if (isAncestorOrSelf(&gameObject(), *r)) r->setParent(gameObject().parent(), true);
    // The offset follows the horse's full rotation, but the rider is stood upright with only the
    // horse's yaw.
    const Transform& t = transform();
    Vec3 heading = t.forward();
    heading.y = 0.0f;
    const Quat upright = math::angleAxis(yawOf(heading), math::kUp);
    r->transform().setPositionAndRotation(t.position() + t.rotation() * dismountOffset, upright);
    bindRider(false);
  }
  OnDismount.invoke();
}

}  // namespace platform
