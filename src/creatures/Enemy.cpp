/*
 * Wanders a creature on the ground with a character controller. Each frame may pick a new target,
 * then checks the ground, turns, sets a level moveDirection from the state, puts the fall speed
 * into its y and moves. The order matters, since turning also levels the target that the movement
 * step aims at. Contacts replace target and state between frames, and a separate sequence plays
 * the ambient sound.
 */
#include "creatures/Enemy.h"

#include "creatures/WanderCore.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

using platform::Vec3;
namespace math = platform::math;

namespace {
constexpr float kCrossFade = 0.3f;
}  // namespace

void Enemy::reflect(platform::Reflector<Enemy>& r) {
  r.describe("A wolf's wander: random points in the rectangle around its start, with its own gravity and ground check.");
  r.field("GravityMult", &Enemy::GravityMult)
      .field("Slip", &Enemy::Slip)
      .field("AnimationObject", &Enemy::AnimationObject)
      .field("Speed", &Enemy::Speed)
      .field("walkSpeed", &Enemy::walkSpeed)
      .field("RunSpeed", &Enemy::RunSpeed)
      .field("PatolDistance", &Enemy::PatolDistance)
      .field("AiDelayMax", &Enemy::AiDelayMax)
      .field("AiDelayMin", &Enemy::AiDelayMin)
      .field("targetPosition", &Enemy::targetPosition)
      .field("Idle", &Enemy::Idle)
      .field("Walk", &Enemy::Walk)
      .field("Run", &Enemy::Run)
      .field("minPositionX", &Enemy::minPositionX)
      .field("maxPostionX", &Enemy::maxPostionX)
      .field("minPositionZ", &Enemy::minPositionZ)
      .field("maxPositionZ", &Enemy::maxPositionZ)
      .field("state", &Enemy::state)
      .field("fallvelocity", &Enemy::fallvelocity)
      .field("moveDirection", &Enemy::moveDirection)
      .field("timethink", &Enemy::timethink)
      .field("characterController", &Enemy::characterController)
      .field("sound", &Enemy::sound)
      .field("timeSpent", &Enemy::timeSpent)
      .field("startPosition", &Enemy::startPosition)
      .field("targetX", &Enemy::targetX)
      .field("targetZ", &Enemy::targetZ)
      .field("direction", &Enemy::direction)
      .field("DistanceToGround", &Enemy::DistanceToGround)
      .field("isGrounded", &Enemy::isGrounded)
      // Where it will think to go: the rectangle around where it starts.
      .mapArea([](const Enemy& e, std::vector<platform::MapArea>& out) {
        // Uses the object's present position, which matches startPosition only until the creature
        // has moved.
        const Vec3 at = e.transform().position();
        out.push_back({"wanders", {at.x + e.minPositionX, at.y, at.z + e.minPositionZ},
                       {at.x + e.maxPostionX, at.y, at.z + e.maxPositionZ}});
      });
}

void Enemy::onStart() {
  // A clip player assigned in the scene is kept; the object's own is only the fallback. The
  // controller below is replaced in either case.
  if (!AnimationObject) AnimationObject = platform::Ref<platform::Animation>(gameObject().getComponent<platform::Animation>());
  characterController =
      platform::Ref<platform::CharacterController>(gameObject().getComponent<platform::CharacterController>());
  if (platform::Animation* clips = AnimationObject.get()) clips->playQueued(Idle);
  // think measures its rectangle from this point, so it has to be recorded before the first
  // update. Being fixed here, it keeps the creature from drifting away as it wanders.
  startPosition = transform().position();
  // Nothing else would ever sound the creature's own source; a wolf without one stays quiet.
  if (sound) startSequence(ambientSound());
}

void Enemy::think() {
  platform::Random& rng = random();
  // The limits are offsets: a start x of 100 with -20 and 30 gives targets between 80 and 130.
  targetX = rng.range(startPosition.x + minPositionX, startPosition.x + maxPostionX);
  targetZ = rng.range(startPosition.z + minPositionZ, startPosition.z + maxPositionZ);
  // The 0 is a placeholder; turnTowardTarget puts the creature's own height there before the point
  // is used.
  targetPosition = Vec3(targetX, 0.0f, targetZ);
  timethink = rng.range(AiDelayMin, AiDelayMax);
  state = rng.range(0, 3);
}

void Enemy::turnTowardTarget(float dt) {
  platform::Transform& t = transform();
  const Vec3 here = t.position();
  // Keeps the direction to the target level. moveByState relies on this as well: without it the
  // creature would steer up or down toward height 0.
  targetPosition.y = here.y;
  const float targetYaw = math::eulerAngles(math::lookRotation(math::normalize(targetPosition - here))).y;
  // Plain numbers, as the creature has always turned: from 350 toward 10 it swings the
  // long way round through 180.
  Vec3 angles = t.eulerAngles();
  // The fraction is the frame time, so the turn eases out. From 350 toward 10 with dt 0.02 the
  // step is -340 * 0.02 = -6.8, giving 343.2.
  angles.y += (targetYaw - angles.y) * math::clamp01(dt);
  t.setEulerAngles(angles);
}

void Enemy::moveByState(float dt) {
  platform::Animation* clips = AnimationObject.get();
  auto walkToward = [&](const std::string& clip, float speed) {
    if (clips) clips->crossFade(clip, kCrossFade);
    direction = math::normalize(targetPosition - transform().position());
    wander::steer(moveDirection, direction, dt, Slip);
    // Speed is written only when walking or running, so an idle creature keeps the last value, and
    // onUpdate still passes it to the move that carries the fall.
    Speed = speed;
  };
  switch (state) {
    case kWalk: walkToward(Walk, walkSpeed); break;
    case kIdle:
      if (clips) clips->crossFade(Idle, kCrossFade);
      moveDirection = Vec3(0.0f);
      break;
    case kRun: walkToward(Run, RunSpeed); break;
    default: break;
  }
}

void Enemy::onUpdate() {
  const float dt = deltaTime();
  if (wander::thinkDue(timethink, dt)) think();
  isGrounded = GroundChecking();
  turnTowardTarget(dt);
  moveByState(dt);
  // Has to follow moveByState, which steers the whole vector or zeroes it: the fall speed would
  // otherwise be blended or lost, and an idle creature in the air would hang there.
  moveDirection.y = fallvelocity;
  wander::move(characterController.get(), moveDirection, Speed, dt);
  // Never reset on landing: the controller's floor holds the creature up.
  if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

bool Enemy::GroundChecking() {
  const platform::Collider* collider = gameObject().getComponent<platform::Collider>();
  // Without a collider there are no bounds to cast from, so the creature counts as airborne and
  // its fall speed goes on changing each frame.
  if (!collider) return false;
  if (const platform::CharacterController* cc = characterController.get(); cc && cc->isGrounded()) return true;
  // The ray starts at the centre of the bounds, so DistanceToGround has to span from there to the
  // feet. If that is 1 and the field is 1, the ray is 1.1 long and ground up to 0.1 below the feet
  // still counts.
  return platform::Physics::raycast(world(), collider->bounds().center(), -math::kUp, DistanceToGround + 0.1f,
                                    platform::Physics::kDefaultRaycastLayers)
      .has_value();
}

void Enemy::onContactBegin(const platform::Contact& /*contact*/) {
  platform::Random& rng = random();
  // World coordinates, not offsets from the start: a designer's rectangle around the
  // origin is where a bumped creature heads.
  const float x = wander::jittered(rng, minPositionX, maxPostionX, 2, 5);
  const float z = wander::jittered(rng, minPositionZ, maxPositionZ, 2, 5);
  // targetX and targetZ are not updated here and keep the values of the last think; movement reads
  // targetPosition alone. Its height is again filled in by the next turn.
  targetPosition = Vec3(x, 0.0f, z);
  timethink = rng.range(AiDelayMin, AiDelayMax);
  state = rng.range(0, 3);
}

platform::Sequence Enemy::ambientSound() {
  for (;;) {
    // Waiting comes first, so creatures starting together do not all sound at once, and the delay
    // is drawn anew each round.
    co_await platform::wait(static_cast<float>(random().range(1, 50)));
    // Looked up after each wait because the source may have gone meanwhile; the loop then keeps
    // running silently.
    if (platform::AudioSource* s = sound.get()) s->play();
  }
}

}  // namespace game
