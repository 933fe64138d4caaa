/*
 * Synthesises a short tone from a clip's name and length. The name is hashed, the length and loop
 * flag choose one of six shapes, and bits of the hash pick the pitches. Writer adds decaying notes
 * into one buffer, which is finally trimmed to the clip's length and clamped. No state is kept
 * between calls, so equal arguments give equal samples.
 */
#include "window/Synth.h"

#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace window {

namespace {

// 32-bit FNV-1a. The cast to unsigned char keeps the hash the same whether or not plain char is
// signed.
std::uint32_t nameHash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// A major pentatonic scale from A3, so any two placeholder notes sound fine together.
float scaleNote(std::uint32_t step) {
  static constexpr int kSemitones[] = {0, 2, 4, 7, 9};
  // Step 7 is octave 1, degree 2: 4 + 12 = 16 semitones above 220 Hz, about 554 Hz. Step 15 wraps
  // back to 220 Hz.
  const int octave = static_cast<int>(step / 5u) % 3;
  const int semis = kSemitones[step % 5u] + 12 * octave;
  return 220.0f * std::pow(2.0f, static_cast<float>(semis) / 12.0f);
}

class Writer {
 public:
  Writer(std::vector<float>& out, int rate) : out_(out), rate_(static_cast<float>(rate)) {}

  // A note at `start` seconds: sine plus a little of its octave, with a fast attack and
  // an exponential fall of `decay` per second.
  void note(float start, float length, float freq, float amp, float decay, float vibrato = 0.0f) {
    const auto first = static_cast<std::size_t>(start * rate_);
    const auto count = static_cast<std::size_t>(length * rate_);
    if (out_.size() < first + count) out_.resize(first + count, 0.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / rate_;
      const float f = freq * (1.0f + vibrato * std::sin(2.0f * platform::math::kPi * 9.0f * t));
      // Phase is accumulated rather than computed from t, so vibrato bends the pitch without jumps
      // in the wave.
      phase += 2.0f * platform::math::kPi * f / rate_;
      const float attack = std::min(1.0f, t / 0.004f);
      const float release = std::min(1.0f, (length - t) / 0.006f);
      const float env = attack * release * std::exp(-decay * t);
      out_[first + i] += amp * env * (0.8f * std::sin(phase) + 0.2f * std::sin(2.0f * phase));
    }
  }

 private:
  std::vector<float>& out_;
  float rate_;
};

}  // namespace

std::vector<float> placeholderSound(std::string_view clip, float clipLength, bool loop, int sampleRate) {
  std::vector<float> out;
  if (sampleRate <= 0) return out;
  const std::uint32_t h = nameHash(clip);
  // A zero, negative or non-finite length becomes 0.3 s, which selects the single blip below.
  const float length = std::isfinite(clipLength) && clipLength > 0.0f ? clipLength : 0.3f;
  Writer w(out, sampleRate);
  if (loop && length > 4.0f) {
    // A quiet eight-note phrase that loops without a seam.
    for (std::uint32_t i = 0; i < 8; ++i)
      w.note(0.3f * static_cast<float>(i), 0.3f, scaleNote((h >> (i * 3u)) % 10u), 0.16f, 3.0f);
  } else if (length <= 0.08f) {
    w.note(0.0f, std::min(length, 0.025f), 1800.0f + static_cast<float>(h % 800u), 0.3f, 90.0f);
  } else if (length <= 0.3f) {
    w.note(0.0f, std::min(length, 0.08f), scaleNote(10u + h % 5u), 0.35f, 30.0f);
  } else if (length <= 1.0f) {
    // A 0.5 s clip gives two 0.12 s notes; below 0.24 s the halves would shrink, but this branch
    // starts above 0.3 s.
    const float step = std::min(length * 0.5f, 0.12f);
    const std::uint32_t base = 5u + h % 5u;
    w.note(0.0f, step, scaleNote(base), 0.35f, 12.0f);
    w.note(step, step, scaleNote(base + 3u), 0.35f, 12.0f);
  } else if (length <= 2.0f) {
    w.note(0.0f, std::min(length, 0.55f), scaleNote(3u + h % 5u) * 1.5f, 0.3f, 3.0f, 0.06f);
  } else {
    const bool rising = (h & 1u) != 0;
    const std::uint32_t base = 3u + (h >> 1) % 3u;
    for (std::uint32_t i = 0; i < 4; ++i) {
      // With base 3 a rising jingle plays steps 3, 5, 7, 9 and a falling one 9, 7, 5, 3. The
      // highest possible step is 11, below the wrap at 15.
      const std::uint32_t step = rising ? base + i * 2u : base + 6u - i * 2u;
      w.note(0.16f * static_cast<float>(i), i == 3 ? 0.4f : 0.16f, scaleNote(step), 0.3f, 5.0f);
    }
  }
  const auto cap = static_cast<std::size_t>(length * static_cast<float>(sampleRate));
  if (out.size() > cap) out.resize(cap);
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

}  // namespace window
