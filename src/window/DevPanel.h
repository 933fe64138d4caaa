#pragma once
// The developer panel (F1): frame times, the scene tree with every object's components
// and their registered fields, and the timeline's last lines. Numbers, booleans and
// texts are editable; an edit goes through the type registry's field writer, and every
// edit waits until the panel has been drawn, so no hook runs while the tree is walked.

#include <cstddef>
#include <functional>
#include <vector>

namespace platform {
class World;
}

namespace window {

struct FrameTimes {
  double frame = 0.0;  // seconds, each
  double simulation = 0.0;
  double scene = 0.0;
  double ui = 0.0;
};

struct PanelState {
  bool open = false;
  bool paused = false;        // the loop holds the world
  bool stepOnce = false;      // one frame while paused; the loop clears it
  bool showTriggers = false;  // trigger zones drawn in the scene
};

class DevPanel {
 public:
  // Inside an ImGui frame.
  void draw(platform::World& world, const FrameTimes& times, PanelState& state);
  // The edits made while drawing, in order; objects gone since are skipped.
  void applyEdits();
  std::size_t pendingEdits() const { return edits_.size(); }

 private:
  std::vector<std::function<void()>> edits_;
  std::vector<float> history_ = std::vector<float>(120, 0.0f);
  std::size_t next_ = 0;
};

}  // namespace window
