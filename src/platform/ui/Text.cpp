/*
 * Stores a label's text and colour and reports through notifyUi only when the new value differs
 * from the old. setAlpha changes one channel of a copy and hands that to setColor, so fades share
 * its equality test and report.
 */
#include "platform/ui/Text.h"

#include "platform/content/Registry.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform {

void Text::reflect(Reflector<Text>& r) {
  r.describe("A text widget.");
  r.field("text", &Text::text)
      .field("color", &Text::color)
      .field("fontSize", &Text::fontSize)
      .op("setText", &Text::setText);
}

void Text::setText(std::string value) {
  if (value == text) return;
  // The comparison has to come before this move, which leaves the parameter's content unspecified.
  text = std::move(value);
  notifyUi(world(), [this](UiObserver& o) { o.textChanged(*this); });
}

void Text::setColor(const Color& value) {
  if (value == color) return;
  color = value;
  notifyUi(world(), [this](UiObserver& o) { o.textColorChanged(*this); });
}

void Text::setAlpha(float alpha) {
  if (std::isnan(alpha)) return;
  Color c = color;
  c.a = math::clamp01(alpha);
  setColor(c);
}

}  // namespace platform
