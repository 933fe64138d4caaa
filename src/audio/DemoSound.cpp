/*
 * Waits two seconds in a sequence begun at object start, then plays the referenced audio source,
 * or does nothing if the reference is empty.
 */
#include "audio/DemoSound.h"

#include "platform/audio/AudioSource.h"

namespace game {

void DemoSound::reflect(platform::Reflector<DemoSound>& r) {
  r.describe("Plays its clip once, two seconds of game time after it starts.");
  r.field("abc", &DemoSound::abc);
}

void DemoSound::onStart() { startSequence(PlayLater()); }

platform::Sequence DemoSound::PlayLater() {
  co_await platform::wait(2.0f);
  if (platform::AudioSource* s = abc.get()) s->play();
}

}  // namespace game
