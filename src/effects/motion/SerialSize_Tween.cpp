/*
 * Counts upward through the children: OnScale starts one tween, whose start action advances
 * CurrentCount and schedules the next call. The 0.01 s gap is far shorter than the 0.5 s growth,
 * so many children grow at once.
 */
#include "effects/motion/SerialSize_Tween.h"

#include "effects/motion/ChildScaling.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

void SerialSize_Tween::reflect(platform::Reflector<SerialSize_Tween>& r) {
  r.describe("Grows its children to full size one after another, once.");
  r.field("MaxCount", &SerialSize_Tween::MaxCount)
      .help("The first child to grow; the ones before it stay at nothing")
      .field("CurrentCount", &SerialSize_Tween::CurrentCount)
      .op("OnScale", &SerialSize_Tween::OnScale);
}

void SerialSize_Tween::onStart() {
  MaxCount = static_cast<int>(gameObject().childCount());
  scaleChildren(gameObject(), platform::Vec3(0.0f));
  OnScale();
}

void SerialSize_Tween::OnScale() {
  if (CurrentCount >= MaxCount) return;
  const bool started = tweenChildScale(*this, CurrentCount, platform::Vec3(1.0f), 0.5f, platform::Ease::InElastic, [this] {
    ++CurrentCount;
    invoke(0.01f, [this] { OnScale(); });
  });
  // Without a tween there is no start action, hence no next call. This happens if children were
  // removed after MaxCount was taken, or if CurrentCount is negative.
  if (!started)
    platform::log::warningf("SerialSize_Tween on '{}': no child {} to grow; the row stops", gameObject().path(),
                            CurrentCount);
}

}  // namespace game
