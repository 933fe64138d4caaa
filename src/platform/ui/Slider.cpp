/*
 * Keeps a slider's value inside its range and tells others when it moves. Presses, drags and
 * changes of range or rounding all end in setValue, which stores the constrained value and stops
 * there if nothing changed. Otherwise the UI observers hear of it first and the onValueChanged
 * handlers run after them.
 */
#include "platform/ui/Slider.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Slider::reflect(Reflector<Slider>& r) {
  r.describe(
      "A widget holding a value between a minimum and a maximum; onValueChanged passes the new value as $value.");
  r.base<Selectable>()
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("setValue", &Slider::setValue)
      .rule("minValue <= value <= maxValue", [](const Slider& s, std::vector<RuleFinding>& out) {
        if (!(s.minValue <= s.maxValue))
          out.push_back({"maxValue", "maxValue must not be below minValue"});
        else if (!(s.value >= s.minValue && s.value <= s.maxValue))
          out.push_back({"value", "value must lie in [minValue, maxValue]"});
      });
}

void Slider::onCreate() {
  // A NaN from content becomes the lower bound, in a reversed range too, since NaN has no place in
  // the range to be clamped to.
  if (std::isnan(value)) value = std::min(minValue, maxValue);
  value = constrain(value);
}

float Slider::constrain(float v) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  const float c = math::clamp(v, lo, hi);
  if (!wholeNumbers) return c;
  float r = math::roundHalfEven(c);
  // Rounding can step outside a fractional range, so the result is pulled back in: in 1.2 to 3.7,
  // 1.2 rounds to 1 and becomes 2, while 3.7 rounds to 4 and becomes 3. In 1.2 to 1.8 neither step
  // finds a whole number, and 1.3 stays 1.3.
  if (r < lo) r = std::ceil(lo);
  if (r > hi) r = std::floor(hi);
  return r >= lo && r <= hi ? r : c;  // no whole number in the range: keep the clamped value
}

bool Slider::store(float v) {
  if (std::isnan(v)) return false;
  const float c = constrain(v);
  if (c == value) return false;
  value = c;
  return true;
}

void Slider::setValue(float v) {
  if (!store(v)) return;
  notifyUi(world(), [this](UiObserver& o) { o.sliderChanged(*this); });
  onValueChanged.invoke(value);
}

void Slider::setValueWithoutNotify(float v) { store(v); }

void Slider::setRange(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) return;
  minValue = min;
  maxValue = max;
  // Running the stored value through setValue again applies the new bounds: 8 in a new range of 0
  // to 5 becomes 5 and is reported.
  setValue(value);
}

void Slider::setWholeNumbers(bool whole) {
  wholeNumbers = whole;
  setValue(value);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. A reversed range needs no special case: from 10 to 0, a
  // value of 7 gives -3 / -10 = 0.3.
  if (maxValue == minValue) return 0.0f;
  return math::clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setFromPoint(Vec2 screenPoint) {
  const ScreenRect rect = UiRect::rectOf(gameObject());
  if (!(rect.size.x > 0.0f)) return;
  // With a rect starting at x = 100 and 200 wide, a pointer at 150 gives 0.25, which is 2.5 in a
  // range of 0 to 10; whole numbers then make it 2.
  const float t = math::clamp01((screenPoint.x - rect.min.x) / rect.size.x);
  setValue(math::lerpUnclamped(minValue, maxValue, t));
}

void Slider::activate(Vec2 screenPoint) { setFromPoint(screenPoint); }
void Slider::drag(Vec2 screenPoint) { setFromPoint(screenPoint); }

}  // namespace platform
