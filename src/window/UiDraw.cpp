/*
 * Flattens the active UI objects of a world into a list of draw items. Each object under an
 * enabled canvas yields its images, or a plain widget look when it has no enabled image, followed
 * by its texts. Items are collected with their canvas's sorting order and then sorted by it, so
 * later items are drawn over earlier ones. Group alpha and rects are resolved here, leaving the
 * painter no need to walk the hierarchy.
 */
#include "window/UiDraw.h"

#include "platform/content/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace window {

using platform::GameObject;

namespace {

constexpr float kPictureSize = 16.0f;  // sprites at least this big in both axes are pictures
// A name needs room to be read; a smaller picture without pixels is drawn as its colour.
constexpr float kNamedPictureSize = 64.0f;

struct Group {
  float alpha = 1.0f;
  bool interactable = true;
};

Group groupOf(const GameObject& o) {
  Group g;
  for (const GameObject* p = &o; p; p = p->parent())
    for (const platform::CanvasGroup* cg : p->getComponents<platform::CanvasGroup>())
      if (cg->enabled()) {
        g.alpha *= cg->alpha;
        g.interactable = g.interactable && cg->interactable;
      }
  return g;
}

// Searches the object and its active descendants. An enabled Text counts even when its string is
// empty.
bool hasLabel(const GameObject& o) {
  if (const auto* t = o.getComponent<platform::Text>(); t && t->enabled()) return true;
  for (const GameObject* child : o.children())
    if (child->activeInHierarchy() && hasLabel(*child)) return true;
  return false;
}

glm::vec4 toVec(const platform::Color& c, float alpha) { return glm::vec4(c.r, c.g, c.b, c.a * alpha); }

struct Pending {
  int order = 0;
  UiItem item;
};

}  // namespace

void extractUi(const platform::World& world, std::vector<UiItem>& out) {
  out.clear();
  std::vector<Pending> list;
  world.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    const platform::Canvas* canvas = platform::Canvas::of(o);
    if (!canvas || !canvas->enabled()) return;
    const auto images = o.getComponents<platform::Image>();
    const auto widgets = o.getComponents<platform::Selectable>();
    const auto texts = o.getComponents<platform::Text>();
    if (images.empty() && widgets.empty() && texts.empty()) return;
    const Group group = groupOf(o);
    const platform::ScreenRect rect = platform::UiRect::rectOf(o);
    // Stamps the object and rect shared by its items; the canvas order travels beside the item
    // only until the sort.
    const auto push = [&](UiItem item) {
      item.object = &o;
      item.rect = rect;
      list.push_back(Pending{canvas->sortingOrder, std::move(item)});
    };
    bool imaged = false;
    // A picture without pixels shows its sprite's name, unless words are already drawn on
    // it: a captioned button or a panel with its title would read twice.
    const bool labelled = hasLabel(o);
    for (const platform::Image* image : images) {
      if (!image->enabled()) continue;
      // Set by an enabled image even if it is fully transparent, and it suppresses the plain
      // widget look below.
      imaged = true;
      UiItem item;
      item.kind = UiItemKind::Image;
      item.color = toVec(image->color, group.alpha);
      item.fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
      // Only a sprite without a texture passes on its shape, tint and caption. The name needs both
      // size tests: a 32 by 32 sprite shown at 100 by 50 gets none, because 50 is under 64.
      if (const auto& s = image->sprite; s && !s->texture) {
        item.shape = s->shape;
        item.color *= toVec(s->color, 1.0f);
        if (!labelled && s->shape == platform::SpriteShape::Box && s->nativeSize.x >= kPictureSize &&
            s->nativeSize.y >= kPictureSize && rect.size.x >= kNamedPictureSize && rect.size.y >= kNamedPictureSize)
          item.text = s->caption.value_or(s->name);
      }
      push(std::move(item));
    }
    for (const platform::Selectable* widget : widgets) {
      if (!widget->enabled() || imaged) continue;
      UiItem item;
      item.kind = UiItemKind::Button;
      item.interactable = widget->interactable && group.interactable;
      item.color = glm::vec4(1.0f, 1.0f, 1.0f, group.alpha);
      if (const auto* toggle = dynamic_cast<const platform::Toggle*>(widget)) {
        item.kind = UiItemKind::Toggle;
        item.on = toggle->isOn;
      } else if (const auto* slider = dynamic_cast<const platform::Slider*>(widget)) {
        item.kind = UiItemKind::Slider;
        item.fill = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
      }
      // A slider is never given its object's name; a button or toggle is, unless hasLabel found a
      // text.
      if (item.kind != UiItemKind::Slider && !labelled) item.text = o.name();
      push(std::move(item));
      break;  // one look per object
    }
    for (const platform::Text* text : texts) {
      if (!text->enabled() || text->text.empty()) continue;
      UiItem item;
      item.kind = UiItemKind::Text;
      item.color = toVec(text->color, group.alpha);
      item.fontSize = static_cast<float>(text->fontSize);
      item.text = text->text;
      push(std::move(item));
    }
  });
  // The sort has to be stable: items of equal order keep the sequence in which they were visited,
  // so an object's text stays above its own image.
  std::stable_sort(list.begin(), list.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
  out.reserve(list.size());
  for (auto& p : list) out.push_back(std::move(p.item));
}

}  // namespace window
