#include "audio/RegisterAudio.h"

#include "audio/SoundsManager.h"

namespace game {

void register_audio(platform::Registry& registry) { registry.add<SoundsManager>("SoundsManager"); }

}  // namespace game
