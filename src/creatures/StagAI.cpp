/*
 * Plays a scare in two stages joined by a pair of flags. The trigger stage picks a destination,
 * raises HasTarget and starts the scream, vibration and walk state; the fixed update then waits
 * for the agent to arrive and hides the body. Missing parts are warned about, and most of them
 * drop only their own share of the scare.
 */
#include "creatures/StagAI.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace game {

void StagAI::reflect(platform::Reflector<StagAI>& r) {
  r.describe("A scare creature: idle until the rider enters its trigger, then it screams, shakes the device, walks to the ground under the camera and vanishes there.")
      .field("Agent", &StagAI::Agent)
      .field("Player", &StagAI::Player)
      .field("AnimObj", &StagAI::AnimObj)
      .field("ScaryScrem", &StagAI::ScaryScrem)
      .field("HasTarget", &StagAI::HasTarget);
}

void StagAI::playState(const char* state) {
  if (platform::Animator* body = AnimObj.get())
    body->play(state);
  else
    once_.warn(kNoBody, "StagAI on \"{}\": no body state machine to play \"{}\"", name(), state);
}

void StagAI::onStart() { playState("Scary Idle"); }

void StagAI::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  platform::Camera* camera = platform::Camera::main(world());
  // Leaving before HasTarget is set means that without a camera nothing of the scare happens, and
  // a later entry tries again.
  if (!camera) return once_.warn(kNoCamera, "StagAI on \"{}\": no main camera to walk to", name());
  platform::NavMeshAgent* agent = Agent.get();
  if (!agent) {
    once_.warn(kNoAgent, "StagAI on \"{}\": no navigation agent; the creature cannot walk", name());
  } else {
    const auto ground = world().system<platform::NavSystem>().samplePosition(camera->transform().position(),
                                                                             kCameraGroundSearch);
    // The destination is set only if ground was found. The flag is written anew on each entry with
    // an agent, so a later failed search also cancels the pending disappearance.
    onPath_ = ground && agent->setDestination(ground->position);
    if (!onPath_)
      once_.warn(kNoGround, "StagAI on \"{}\": no path to the ground under the camera; the creature stays",
                 name());
  }
  // Set even when no walk is possible: the scream, the vibration and the walk state still follow,
  // but the body stays visible.
  HasTarget = true;
  if (platform::AudioSource* scream = ScaryScrem.get())
    scream->play();
  else
    once_.warn(kNoScream, "StagAI on \"{}\": no scream to play", name());
  world().system<platform::Device>().vibrate();
  playState("Scaary Walk");
}

void StagAI::onFixedUpdate() {
  // HasTarget alone is not enough, as it is also set when the creature has nowhere to go.
  if (!HasTarget || !onPath_) return;
  platform::Animator* body = AnimObj.get();
  platform::NavMeshAgent* agent = Agent.get();
  // Once the body is hidden, this check ends the later updates early.
  if (!body || !agent || !body->gameObject().activeInHierarchy()) return;
  // Hidden only at the end of a walk: an agent with no path reads as already there.
  if (agent->hasPath() && agent->remainingDistance() <= agent->stoppingDistance)
    body->gameObject().setActive(false);
}

}  // namespace game
