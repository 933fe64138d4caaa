#include "scripting/activators/Invoke.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"

namespace game {

void Invoke::reflect(platform::Reflector<Invoke>& r) {
  r.describe("Plays its object's sound five seconds after it starts and every fifteen seconds after that.");
}

void Invoke::onStart() {
  invokeRepeating(5.0f, 15.0f, [this] {
    if (auto* source = gameObject().getComponent<platform::AudioSource>()) source->play();
  });
}

}  // namespace game
