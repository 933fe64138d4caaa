/*
 * Decides which widget a touch reaches and whether it may act on it. A screen point is tested
 * against a freshly collected, draw-ordered list of graphics; the topmost hit leads up the
 * hierarchy to a widget, checkState() vets that widget, and deliver() tells the observers and
 * activates it. click() starts from a widget instead and looks for graphics covering its centre.
 * Between pointerDown() and pointerUp() the pressed widget is remembered, and drags go to it
 * wherever the pointer is.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

#include <cstddef>

namespace platform {

namespace {

// One touch-catching object as it stood when the list was collected. The list is rebuilt for each
// query, so these pointers and rects are not kept across handlers.
struct Graphic {
  GameObject* object = nullptr;
  int sortingOrder = 0;
  std::size_t sequence = 0;  // hierarchy pre-order over the whole world
  ScreenRect rect;
};

// Sorting order decides first and hierarchy position breaks ties: order 5 at sequence 3 is above
// order 0 at sequence 40.
bool drawsAbove(const Graphic& a, int order, std::size_t sequence) {
  return a.sortingOrder != order ? a.sortingOrder > order : a.sequence > sequence;
}

// An enabled group that stops raycasts on the object or above it, if any.
const CanvasGroup* raycastStopper(const GameObject& object) {
  // Unlike the canvas search, this looks at groups all the way to the root, past any canvas in
  // between.
  for (const GameObject* o = &object; o; o = o->parent())
    for (const CanvasGroup* g : o->getComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) return g;
  return nullptr;
}

bool catchesTouches(const GameObject& object) {
  for (const Image* i : object.getComponents<Image>())
    if (i->enabled() && i->raycastTarget) return true;
  for (const Selectable* s : object.getComponents<Selectable>())
    if (s->enabled()) return true;
  return false;
}

// The graphics that catch touches, bottom to top. `mark`, when given, gets its own
// pre-order position written to `markSequence` (it need not be a graphic).
std::vector<Graphic> collectGraphics(const World& world, const GameObject* mark = nullptr,
                                     std::size_t* markSequence = nullptr) {
  std::vector<Graphic> out;
  std::size_t sequence = 0;
  world.forEachObject([&](GameObject& o) {
    // Counts every visited object, including those filtered out below, so that the position of
    // `mark` can be compared with that of any graphic.
    const std::size_t here = sequence++;
    if (&o == mark && markSequence) *markSequence = here;
    if (!o.activeInHierarchy() || !catchesTouches(o)) return;
    const Canvas* canvas = Canvas::of(o);
    if (!canvas || !canvas->enabled() || raycastStopper(o)) return;
    out.push_back(Graphic{&o, canvas->sortingOrder, here, UiRect::rectOf(o)});
  });
  // Objects were gathered in hierarchy order; a stable sort keeps that order among equal sorting
  // orders, which drawsAbove() relies on.
  std::stable_sort(out.begin(), out.end(), [](const Graphic& a, const Graphic& b) {
    return a.sortingOrder < b.sortingOrder;
  });
  return out;
}

const Graphic* topmostAt(const std::vector<Graphic>& list, Vec2 point) {
  // The list runs bottom to top, so the first hit from the back is the topmost.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->rect.contains(point)) return &*it;
  return nullptr;
}

// The widget a touch on this graphic operates: the nearest one on it or above it,
// up to its canvas.
Selectable* widgetOf(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    // Looked up before the canvas test, so a widget on the canvas object itself is still found.
    // Whether it is enabled is left to checkState().
    if (auto* s = o->getComponent<Selectable>()) return s;
    if (o->getComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace

std::string ClickResult::describe() const {
  std::string text(enumName(status));
  if (!by.empty()) text += " by " + by;
  return text;
}

UiSystem::UiSystem(World& world) : world_(world) {}

// Tests the widget's own state and its ancestors, not whether something covers it. The first
// failing test sets the status, so an inactive widget without a canvas reports Inactive. `point`
// starts as the widget's centre, and callers with a real touch point overwrite it.
ClickResult UiSystem::checkState(Selectable& target) const {
  ClickResult r;
  r.target = Ref<Selectable>(&target);
  GameObject& object = target.gameObject();
  r.point = UiRect::rectOf(object).center();
  if (!object.activeInHierarchy() || !target.enabled()) {
    r.status = ClickStatus::Inactive;
    r.by = object.path();
    return r;
  }
  const Canvas* canvas = Canvas::of(object);
  if (!canvas) {
    r.status = ClickStatus::NoCanvas;
    r.by = object.path();
    return r;
  }
  if (!canvas->enabled()) {
    r.status = ClickStatus::CanvasDisabled;
    r.by = canvas->gameObject().path();
    return r;
  }
  if (!target.interactable) {
    r.status = ClickStatus::NotInteractable;
    r.by = object.path();
    return r;
  }
  // A group that stops raycasts refuses the widget just as a non-interactable one does; the
  // nearest such group is named in `by`.
  for (const GameObject* o = &object; o; o = o->parent())
    for (const CanvasGroup* g : o->getComponents<CanvasGroup>())
      if (g->enabled() && (!g->interactable || !g->blocksRaycasts)) {
        r.status = ClickStatus::NotInteractable;
        r.by = o->path();
        return r;
      }
  r.status = ClickStatus::Clicked;
  return r;
}

ClickResult UiSystem::canClick(Selectable& target) const {
  ClickResult r = checkState(target);
  if (!r.clicked()) return r;
  const GameObject& object = target.gameObject();
  std::size_t sequence = 0;
  // Also fetches the target's own position, which is needed even when the target is not in the
  // list.
  const std::vector<Graphic> list = collectGraphics(world_, &object, &sequence);
  // checkState() has passed, so a canvas is known to exist here.
  const int order = Canvas::of(object)->sortingOrder;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    // Going down from the top, the first graphic not above the target ends the search, since
    // everything after it is lower still.
    if (!drawsAbove(*it, order, sequence)) break;
    // The widget's own label and icons route the touch back to it.
    if (!it->rect.contains(r.point) || widgetOf(*it->object) == &target) continue;
    r.status = ClickStatus::Blocked;
    r.by = it->object->path();
    return r;
  }
  return r;
}

// Observers hear of the click before the widget acts, so they see its state from before the click.
// `target` is not used after activate(), which may run game handlers.
ClickResult UiSystem::deliver(Selectable& target, ClickResult result) {
  if (!result.clicked()) {
    notify([&](UiObserver& o) { o.clickRefused(result); });
    return result;
  }
  notify([&](UiObserver& o) { o.clicked(target); });
  target.activate(result.point);
  return result;
}

// Uses the widget's centre as the touch point, so clicking a slider that runs from 0 to 10 sets it
// to 5.
ClickResult UiSystem::click(Selectable& target) { return deliver(target, canClick(target)); }

ClickResult UiSystem::clickAt(Vec2 screenPoint) {
  const std::vector<Graphic> list = collectGraphics(world_);
  const Graphic* top = topmostAt(list, screenPoint);
  Selectable* widget = top ? widgetOf(*top->object) : nullptr;
  // The status stays Missed, whether the point hit nothing or hit a graphic with no widget; only
  // the second case fills `by`.
  if (!widget) {
    ClickResult r;
    r.point = screenPoint;
    if (top) r.by = top->object->path();
    notify([&](UiObserver& o) { o.clickRefused(r); });
    return r;
  }
  // The graphic hit is already the topmost, so no covering test is needed. The state still is: an
  // enabled label can lead to a disabled button, which gives Inactive.
  ClickResult r = checkState(*widget);
  r.point = screenPoint;
  return deliver(*widget, std::move(r));
}

GameObject* UiSystem::raycast(Vec2 screenPoint) const {
  const std::vector<Graphic> list = collectGraphics(world_);
  const Graphic* top = topmostAt(list, screenPoint);
  return top ? top->object : nullptr;
}

bool UiSystem::pointerDown(Vec2 screenPoint) {
  const std::vector<Graphic> list = collectGraphics(world_);
  const Graphic* top = topmostAt(list, screenPoint);
  Selectable* widget = top ? widgetOf(*top->object) : nullptr;
  if (!widget) return false;
  // The press is held even if the widget would refuse it, so a touch on a non-interactable button
  // still returns true.
  holding_ = true;
  pressed_ = Ref<Selectable>(widget);
  // Widgets that act on press are activated directly, without the `clicked` or `clickRefused`
  // hooks.
  if (!widget->clicksOnRelease() && checkState(*widget).clicked()) widget->activate(screenPoint);
  return true;
}

void UiSystem::pointerDrag(Vec2 screenPoint) {
  Selectable* widget = holding_ ? pressed_.get() : nullptr;
  // Checked again on each move, so a widget disabled in the middle of a drag stops following the
  // pointer.
  if (widget && checkState(*widget).clicked()) widget->drag(screenPoint);
}

ClickResult UiSystem::pointerUp(Vec2 screenPoint) {
  ClickResult r;
  r.point = screenPoint;
  Selectable* widget = holding_ ? pressed_.get() : nullptr;
  // Cleared before any return or handler, so each path ends the press and handlers find the
  // pointer released.
  holding_ = false;
  pressed_.reset();
  if (!widget) return r;
  // A slider has already acted on press and drag; the release only reports its current state and
  // notifies nobody.
  if (!widget->clicksOnRelease()) {
    r = checkState(*widget);
    r.point = screenPoint;
    return r;
  }
  // Released away from the widget it pressed: no click, and nothing refused it.
  const std::vector<Graphic> list = collectGraphics(world_);
  const Graphic* top = topmostAt(list, screenPoint);
  // Compares widgets, not graphics: pressing a button's label and releasing on its background
  // still clicks it.
  if (!top || widgetOf(*top->object) != widget) return r;
  r = checkState(*widget);
  r.point = screenPoint;
  return deliver(*widget, std::move(r));
}

void UiSystem::addObserver(UiObserver* observer) {
  // Null and duplicates are dropped, so an observer hears each change once and a single removal is
  // enough.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void UiSystem::removeObserver(UiObserver* observer) { std::erase(observers_, observer); }

}  // namespace platform
