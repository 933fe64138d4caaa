#pragma once
// Placeholder sounds: the content names its clips and their lengths but ships no audio,
// so each clip name gets a short tone of its own, shaped by the clip's length (a tick,
// a blip, a two-note pickup, a warble, a small jingle, or a soft phrase for a looping
// track). The same name always gives the same samples.

#include <string_view>
#include <vector>

namespace window {

inline constexpr int kSampleRate = 48000;

// Mono samples in [-1, 1], never longer than the clip and at most a few seconds.
std::vector<float> placeholderSound(std::string_view clip, float clipLength, bool loop, int sampleRate = kSampleRate);

}  // namespace window
