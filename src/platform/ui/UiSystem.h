#pragma once
// Touch routing for the widget layer, and the observers that hear of UI changes.
//
// Draw order, bottom to top: canvases by ascending sortingOrder, then hierarchy order
// (a later sibling, and a child, draws above). A graphic that catches touches is an
// enabled Image with raycastTarget, or an enabled Button/Toggle/Slider (its own
// graphic), on an object active in the hierarchy, under an enabled canvas, with no
// enabled CanvasGroup above it that stops raycasts. A touch on a graphic goes to the
// nearest widget on its object or above it (a button's label clicks the button).
//
// Clicks are not frame-timed: they work at time scale 0 and outside a frame, and the
// handlers run synchronously inside the call.

#include "platform/content/Enum.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/UiObserver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

class Selectable;

HG_ENUM(ClickStatus, Clicked, Inactive, NotInteractable, NoCanvas, CanvasDisabled, Blocked,
        Missed)

struct ClickResult {
  ClickStatus status = ClickStatus::Missed;
  Ref<Selectable> target;  // the widget the click was for; empty when it hit none
  // What refused it: the covering graphic (Blocked), the canvas (CanvasDisabled), the
  // group or widget (NotInteractable), the graphic that took a touch meant for no
  // widget (Missed). A hierarchy path.
  std::string by;
  Vec2 point{0.0f};

  bool clicked() const { return status == ClickStatus::Clicked; }
  explicit operator bool() const { return clicked(); }
  std::string describe() const;  // "Blocked by Canvas/Panel"
};

class UiSystem final : public System {
 public:
  // Built on first use: a world routes touches from the first one on.
  static constexpr bool kBuiltOnFirstUse = true;

  explicit UiSystem(World& world);

  // A click on the widget's centre, as a touch there would give it; every check but
  // the click itself. Inactive covers an inactive object and a disabled component.
  ClickResult canClick(Selectable& target) const;
  ClickResult click(Selectable& target);  // Button: onClick; Toggle: flips; Slider: sets
  ClickResult clickAt(Vec2 screenPoint);
  // The topmost graphic that catches a touch at the point; nullptr when none.
  GameObject* raycast(Vec2 screenPoint) const;

  // The pointer, as the input layer reports it. A press lands on the UI only when the
  // graphic it hits leads to a widget; it then belongs to the UI until released, and
  // a release over the same widget clicks it. Sliders follow the press and drag.
  bool pointerDown(Vec2 screenPoint);  // true: the UI took the press
  void pointerDrag(Vec2 screenPoint);
  ClickResult pointerUp(Vec2 screenPoint);
  bool holdsPointer() const { return holding_; }

  // Not owned; an observer removes itself before it goes.
  void addObserver(UiObserver* observer);
  void removeObserver(UiObserver* observer);
  template <class F>
  void notify(F&& f) {
    if (observers_.empty()) return;
    // Observers may come and go from inside a hook.
    const std::vector<UiObserver*> snapshot = observers_;
    for (UiObserver* o : snapshot)
      if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) f(*o);
  }

 private:
  ClickResult checkState(Selectable& target) const;
  ClickResult deliver(Selectable& target, ClickResult result);

  World& world_;
  std::vector<UiObserver*> observers_;
  Ref<Selectable> pressed_;
  bool holding_ = false;
};

// Reports a change to the world's UI observers, if there are any.
template <class F>
void notifyUi(World& world, F&& f) {
  if (auto* ui = world.findSystem<UiSystem>()) ui->notify(f);
}

}  // namespace platform
