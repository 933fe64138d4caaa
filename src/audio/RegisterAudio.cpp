/*
 * Adds the four audio types to the registry, each under a string that matches its class name, so
 * renaming a class leaves its registered name unchanged.
 */
#include "audio/RegisterAudio.h"

#include "audio/DemoSound.h"
#include "audio/DontDestroy.h"
#include "audio/SoundsManager.h"
#include "audio/stateMachineAudio.h"

namespace game {

void register_audio(platform::Registry& registry) {
  registry.add<SoundsManager>("SoundsManager");
  registry.add<DontDestroy>("DontDestroy");
  registry.add<stateMachineAudio>("stateMachineAudio");
  registry.add<DemoSound>("DemoSound");
}

}  // namespace game
