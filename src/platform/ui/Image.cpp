/*
 * Changes to an image's sprite, colour and fill go through setters that drop a value equal to the
 * stored one, store a new one and then report it with notifyUi, so a hook that reads the widget
 * sees the new state. Alpha has no report of its own and goes through setColor.
 */
#include "platform/ui/Image.h"

#include "platform/content/Assets.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform {

void Image::reflect(Reflector<Image>& r) {
  r.describe("An image widget: a sprite, its colour and its fill amount.");
  r.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fillAmount", &Image::fillAmount)
      .field("raycastTarget", &Image::raycastTarget)
      .op("setNativeSize", &Image::setNativeSize)
      .op("setFillAmount", &Image::setFillAmount)
      .rule("fillAmount lies in [0, 1]", [](const Image& i, std::vector<RuleFinding>& out) {
        // The negated test also catches NaN, which would slip past a check for below 0 or above 1.
        if (!(i.fillAmount >= 0.0f && i.fillAmount <= 1.0f))
          out.push_back({"fillAmount", "fill amount must lie in [0, 1]"});
      });
}

void Image::setSprite(std::shared_ptr<Sprite> value) {
  if (value == sprite) return;
  sprite = std::move(value);
  notifyUi(world(), [this](UiObserver& o) { o.spriteChanged(*this); });
}

void Image::setColor(const Color& value) {
  if (value == color) return;
  color = value;
  notifyUi(world(), [this](UiObserver& o) { o.imageColorChanged(*this); });
}

void Image::setAlpha(float alpha) {
  if (std::isnan(alpha)) return;
  Color c = color;
  c.a = math::clamp01(alpha);
  setColor(c);
}

void Image::setFillAmount(float amount) {
  // A NaN that got into the field would equal nothing, itself included, and so defeat the equality
  // test below.
  if (std::isnan(amount)) return;
  // Clamping comes before the comparison: at a fill of 1, a call with 1.5 becomes 1 and reports
  // nothing.
  const float clamped = math::clamp01(amount);
  if (clamped == fillAmount) return;
  fillAmount = clamped;
  notifyUi(world(), [this](UiObserver& o) { o.fillChanged(*this); });
}

void Image::setNativeSize() {
  auto* rect = gameObject().getComponent<UiRect>();
  if (!sprite || !rect) {
    log::warningf("Image '{}' has no {}; native size skipped", gameObject().path(),
                  sprite ? "UiRect" : "sprite");
    return;
  }
  rect->setSize(sprite->nativeSize);
}

}  // namespace platform
