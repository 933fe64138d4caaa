#pragma once
// A clip player: named clips listed in scene content, each with a length, a wrap mode
// and timed events. Clips advance in the animate phase with scaled frame time while the
// player is enabled on an active object; disabling it freezes every clip where it is.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/Enum.h"
#include "platform/content/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class Reflector;

HG_ENUM(WrapMode, Once, Loop)

struct AnimationEvent {
  static constexpr const char* kRecordName = "AnimationEvent";
  float time = 0.0f;  // seconds into the clip
  Event event;

  static void reflect(Reflector<AnimationEvent>& r);
};

// Where a clip puts its object at a time: between two keys of the clip the local
// position moves in a straight line; before the first and after the last it stays on
// that key. A clip without keys leaves the object where it is.
struct PositionKey {
  static constexpr const char* kRecordName = "PositionKey";
  std::string clip;
  float time = 0.0f;  // seconds into the clip
  Vec3 position{0.0f};

  static void reflect(Reflector<PositionKey>& r);
};

struct AnimationClip {
  static constexpr const char* kRecordName = "AnimationClip";
  std::string name;
  float length = 1.0f;  // seconds
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationEvent> events;

  static void reflect(Reflector<AnimationClip>& r);
};

class Animation : public Component {
 public:
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip
  // Each clip's keys in time order. On a widget they also move its rect (x and y as
  // anchoredPosition).
  std::vector<PositionKey> positions;
  bool playAutomatically = true;

  static void reflect(Reflector<Animation>& r);

  void onEnable() override;  // plays the default clip when asked to
  void onDisable() override;

  // Each returns false (logged) for a clip the player does not list.
  // play: the clip alone at full weight; one that is already playing keeps its time.
  bool play();
  bool play(std::string_view name);
  // The clip fades in over `fadeLength` seconds while every other one fades out and
  // stops; a clip already playing is faded up, not restarted.
  bool crossFade(std::string_view name, float fadeLength = 0.3f);
  // Starts once every clip playing now has ended (at once when none is). A looping clip
  // never ends by itself, so what is queued behind one waits for a stop or a play.
  bool playQueued(std::string_view name);
  void stop();  // every clip, and the queue
  void stop(std::string_view name);

  bool isPlaying() const;  // any clip
  bool isPlaying(std::string_view name) const;
  float time(std::string_view name) const;    // 0 for a clip not playing
  float weight(std::string_view name) const;  // 0 for a clip not playing
  std::size_t queuedCount() const { return queue_.size(); }

  // AnimationSystem: scaled seconds. Events whose time the playback reaches fire in time
  // order; play(), stop() or crossFade() from inside an event take effect at once.
  void advance(float seconds);

 private:
  struct ClipState {
    float time = 0.0f;
    float weight = 0.0f;
    float target = 0.0f;
    float fadeRate = 0.0f;  // weight per second toward target
    bool playing = false;
    bool atStart = true;           // events at time 0 are still to fire
    std::uint32_t generation = 0;  // bumped on every start and stop
  };

  int indexOf(std::string_view name) const;
  int find(std::string_view name, const char* what) const;  // logs when unknown
  void syncStates();
  void start(std::size_t i);
  void halt(std::size_t i);
  // Moves clip i on; false when a fired event restarted, stopped or removed it.
  bool advanceClip(std::size_t i, float seconds);
  bool fireEvents(std::size_t i, float from, float to, bool includeFrom);

  // Starts clip i alone at full weight; the queue is left to the caller.
  void playAlone(std::size_t i);
  void fade(std::size_t i, float seconds);
  // Puts the object where the heaviest playing clip with position keys says.
  void applyPositions();
  void placeAt(const Vec3& localPosition);
  // Where clip i puts the object at time t; false when it has no keys.
  bool positionAt(std::size_t i, float t, Vec3& out) const;

  std::vector<ClipState> states_;  // parallel to clips
  std::vector<std::string> queue_;
};

}  // namespace platform
