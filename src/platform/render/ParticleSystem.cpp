/*
 * Keeps play state as a flag and a start time; nothing ticks here, so isPlaying works out from
 * game time whether a one-shot has ended.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace platform {

void ParticleSystem::reflect(Reflector<ParticleSystem>& r) {
  r.describe("A particle effect (confetti, dust), played and stopped by other components.");
  r.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("loop", &ParticleSystem::loop)
      .field("duration", &ParticleSystem::duration)
      .op("play", &ParticleSystem::play)
      .op("stop", &ParticleSystem::stop);
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() { stop(); }

void ParticleSystem::play() {
  if (!isActiveAndEnabled()) {
    log::warningf(
        "ParticleSystem on '{}': play ignored, the system is disabled or its object inactive",
        gameObject().path());
    return;
  }
  // Counting and notifying come before the isPlaying check, so replaying a running system still
  // reaches observers without restarting its clock.
  ++plays_;
  if (auto* sys = world().findSystem<RenderSystem>())
    sys->notify([this](RenderObserver& o) { o.particlePlayed(*this); });
  if (isPlaying()) return;
  playing_ = true;
  startedAt_ = world().time().time;
}

void ParticleSystem::stop() { playing_ = false; }

bool ParticleSystem::isPlaying() const {
  if (!playing_) return false;
  // With duration 5 and a start at 10, time 14.9 still plays and 15 does not, though playing_
  // stays true.
  return loop || world().time().time - startedAt_ < static_cast<double>(duration);
}

}  // namespace platform
