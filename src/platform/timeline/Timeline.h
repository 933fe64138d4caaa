#pragma once
// A per-world record of what happened, in order, with game time, real time and frame:
// scene loads, activations, time-scale changes, app cover, preference writes, log lines,
// device and service calls, and whatever other layers report through record() or the
// adapters below. Installed with world.addSystem<Timeline>() (a world records nothing
// unless asked, so looking up a missing timeline is a fault); it attaches at once.
//
// Kinds are short strings, so a layer can add its own; the common ones are in
// timeline_kind. The log is process-wide: with several worlds alive, each timeline sees
// every line. Main thread; a record() from another thread is held and added in the next
// realtime tick.

#include "platform/core/World.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

namespace timeline_kind {
inline constexpr std::string_view scene = "scene";
inline constexpr std::string_view active = "active";
inline constexpr std::string_view text = "text";
inline constexpr std::string_view sprite = "sprite";
inline constexpr std::string_view sound = "sound";
inline constexpr std::string_view vibrate = "vibrate";
inline constexpr std::string_view link = "link";
inline constexpr std::string_view timescale = "timescale";
inline constexpr std::string_view prefs = "prefs";
inline constexpr std::string_view ad = "ad";
inline constexpr std::string_view consent = "consent";
inline constexpr std::string_view analytics = "analytics";
inline constexpr std::string_view log = "log";
inline constexpr std::string_view click = "click";
inline constexpr std::string_view input = "input";
inline constexpr std::string_view app = "app";  // covered / uncovered, pause / resume
inline constexpr std::string_view device = "device";
inline constexpr std::string_view ping = "ping";
// What the presentation layers change (see PresentationRecorder).
inline constexpr std::string_view material = "material";
inline constexpr std::string_view light = "light";
inline constexpr std::string_view ui = "ui";           // widget colours and group alphas
inline constexpr std::string_view render = "render";   // global settings: fog, sky, ambient
inline constexpr std::string_view particle = "particle";
inline constexpr std::string_view anim = "anim";       // clips and states that start
inline constexpr std::string_view mixer = "mixer";     // exposed mixer parameters the settings set
}  // namespace timeline_kind

struct TimelineEntry {
  double gameTime = 0.0;
  double realTime = 0.0;
  std::uint64_t frame = 0;
  std::string kind;
  std::string text;
};

class Prefs;

class Timeline final : public System {
 public:
  explicit Timeline(World& world);
  ~Timeline() override;
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  // Stops listening to the world, the log, the prefs store and the call record.
  void detach();
  // Listens to another prefs store (one handed to PrefsService later). The store has
  // one write listener; this replaces any other.
  void attachPrefs(Prefs& prefs);
  // Entries of this kind are not recorded (the one-per-second ping, say).
  void setIgnored(std::string_view kind, bool ignored);

  void record(std::string_view kind, std::string text);

  // A value that may change every frame (a fade, a blink, a pulse), named by `key`: the
  // first change after a quiet spell is recorded at once; later ones are held, and the
  // last one held is recorded when the changes stop: once kSteadyGap passes without one
  // after changes that came at least that often (every frame, or every physics step),
  // or once kQuietSeconds pass after changes spaced further apart. Both are game time. A
  // fade thus shows its start and its end.
  static constexpr double kSteadyGap = 0.1;
  static constexpr double kQuietSeconds = 1.5;
  void change(std::string_view kind, std::string_view key, std::string text);
  // Records every held change now (before printing the last of a run, say).
  void flushChanges();
  // While a scene is being built: what its content sets up is not an event.
  bool loading() const { return loading_; }

  // Adapters for the presentation layers' hooks. `where` is the object's path.
  void textSet(std::string_view where, std::string_view value);
  void spriteSet(std::string_view where, std::string_view spriteName);
  void soundStarted(std::string_view where, std::string_view clip, float effectiveVolume);
  void soundPaused(std::string_view where, std::string_view clip);
  void soundStopped(std::string_view where, std::string_view clip);
  void clicked(std::string_view where);
  void inputEvent(std::string_view what);

  // Entries are numbered from 0 for the life of the timeline; past the cap the oldest
  // half is dropped, and the numbers of the others stay.
  const std::vector<TimelineEntry>& entries() const { return entries_; }
  std::size_t endIndex() const { return dropped_ + entries_.size(); }
  std::vector<TimelineEntry> since(std::size_t index) const;
  std::vector<TimelineEntry> ofKind(std::string_view kind) const;
  std::vector<TimelineEntry> last(std::size_t n) const;
  // An entry of the kind (any kind when empty) whose text contains `text`.
  bool contains(std::string_view kind, std::string_view text) const;

  // One line per entry: "  12.34s  scene      Farm (index 9)". Control
  // characters in texts are escaped so each entry stays one line.
  static std::string format(const TimelineEntry& entry);
  std::string print(std::string_view kind = {}) const;

  void realtime(World& world, double realDelta) override;
  void endFrame(World& world) override;  // held changes whose run has ended
  // Activations and changes while a scene is being built are its content, not events:
  // not recorded. Held changes of the scene that goes are recorded first.
  void sceneUnloading(World& world, Scene& scene) override;
  void sceneLoaded(World& world, Scene& scene) override;

 private:
  class Observer final : public WorldObserver {
   public:
    explicit Observer(Timeline& timeline) : timeline_(timeline) {}
    void activeChanged(GameObject& object, bool nowActive) override;
    void sceneLoaded(const Scene& scene) override;
    void timeScaleChanged(float scale) override;
    void appCovered(bool covered) override;

   private:
    Timeline& timeline_;
  };

  void add(std::string_view kind, std::string text);
  void drainForeign();

  struct Run {
    std::uint64_t lastFrame = 0;
    double lastTime = 0.0;
    bool steady = false;  // the latest change came within kSteadyGap of the one before
    std::optional<std::pair<std::string, std::string>> held;  // kind, text
  };
  std::map<std::string, Run, std::less<>> runs_;
  World& world_;
  Observer observer_{*this};
  const std::thread::id mainThread_;
  // Listeners that may outlive this timeline (the prefs store's, the call record's)
  // hold this weakly and do nothing once it is gone.
  std::shared_ptr<Timeline*> self_;
  std::vector<TimelineEntry> entries_;
  std::size_t dropped_ = 0;
  std::set<std::string, std::less<>> ignored_;
  int logListener_ = 0;
  int recordListener_ = 0;
  bool attached_ = false;
  bool loading_ = false;

  std::mutex foreignMutex_;
  std::vector<std::pair<std::string, std::string>> foreign_;
};

}  // namespace platform
