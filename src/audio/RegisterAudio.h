/*
 * Declares the audio registration function; Registry is only forward declared because a reference
 * needs no full type.
 */
#pragma once

namespace platform {
class Registry;
}

namespace game {
void register_audio(platform::Registry& registry);
}
