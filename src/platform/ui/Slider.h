#pragma once
// A horizontal slider, minimum at the left of its rect. Its value always lies in
// [minValue, maxValue] (a reversed range is read the other way round) and is rounded,
// halves to even, when `wholeNumbers` is set. Setting it fires `onValueChanged` (with
// the new value) only when the value changes. A press or drag sets the value from
// the pointer's horizontal position.

#include "platform/content/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;
  Event onValueChanged;

  static void reflect(Reflector<Slider>& r);

  // Content may hold a value outside the range; it is brought inside quietly.
  void onCreate() override;

  void setValue(float v);  // NaN is ignored
  void setValueWithoutNotify(float v);
  // Changing the range brings the value inside it, and fires the handlers if that moves it.
  void setRange(float min, float max);
  void setWholeNumbers(bool whole);
  float normalizedValue() const;  // 0 at minValue, 1 at maxValue
  float constrain(float v) const;  // what the value would become

 protected:
  void activate(Vec2 screenPoint) override;
  void drag(Vec2 screenPoint) override;
  bool clicksOnRelease() const override { return false; }

 private:
  bool store(float v);  // true when the value changed
  void setFromPoint(Vec2 screenPoint);
};

}  // namespace platform
