/*
 * Runs a countdown over the children: each OnScale call shrinks one child, and that tween's start
 * action schedules the next call. The 0.25 s gap counts from a tween's start, so the one-second
 * shrinks overlap.
 */
#include "effects/motion/SequenceChildDeActive.h"

#include "effects/motion/ChildScaling.h"

#include "platform/core/GameObject.h"

namespace game {

void SequenceChildDeActive::reflect(platform::Reflector<SequenceChildDeActive>& r) {
  r.describe("Shrinks its children away one after another, once.");
  r.field("MaxCount", &SequenceChildDeActive::MaxCount)
      .field("CurrentCount", &SequenceChildDeActive::CurrentCount)
      .help("The scale each child starts from")
      .field("StartScale", &SequenceChildDeActive::StartScale)
      .op("OnScale", &SequenceChildDeActive::OnScale);
}

void SequenceChildDeActive::onStart() {
  MaxCount = CurrentCount = static_cast<int>(gameObject().childCount());
  scaleChildren(gameObject(), StartScale);
  OnScale();
}

void SequenceChildDeActive::OnScale() {
  if (CurrentCount <= 0) return;
  // Lowered first because the count is one past the last index: three children go 2, 1, 0, and the
  // following call stops.
  --CurrentCount;
  tweenChildScale(*this, CurrentCount, platform::Vec3(0.0f), 1.0f, platform::Ease::InOutElastic,
                  [this] { invoke(0.25f, [this] { OnScale(); }); });
}

}  // namespace game
