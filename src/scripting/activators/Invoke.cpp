#include "scripting/activators/Invoke.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace game {

void Invoke::onStart() {
  invokeRepeating(5.0f, 15.0f, [this] {
    if (auto* source = gameObject().getComponent<platform::AudioSource>()) source->play();
  });
}

}  // namespace game
