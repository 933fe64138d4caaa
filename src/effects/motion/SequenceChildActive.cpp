#include "effects/motion/SequenceChildActive.h"

#include "effects/motion/ChildScaling.h"

#include "platform/core/GameObject.h"

namespace game {

void SequenceChildActive::reflect(platform::Reflector<SequenceChildActive>& r) {
  r.describe("Pops its children in one after another each time it is switched on.");
  r.field("MaxCount", &SequenceChildActive::MaxCount)
      .field("CurrentCount", &SequenceChildActive::CurrentCount)
      .help("The scale each child grows to")
      .field("EndScale", &SequenceChildActive::EndScale)
      .field("PlankSound", &SequenceChildActive::PlankSound)
      .op("OnScale", &SequenceChildActive::OnScale);
}

void SequenceChildActive::reset() {
  MaxCount = static_cast<int>(gameObject().childCount());
  CurrentCount = 0;
  scaleChildren(gameObject(), platform::Vec3(0.0f));
}

void SequenceChildActive::onEnable() {
  reset();
  OnScale();
}

void SequenceChildActive::onDisable() {
  // A chain left running would go on next to the new one after a quick off and on, and
  // a child tween still playing would undo the reset.
  cancelInvokes();
  killChildTweens(gameObject());
  reset();
}

void SequenceChildActive::OnScale() {
  if (CurrentCount >= MaxCount) return;
  tweenChildScale(*this, CurrentCount, EndScale, 0.25f, platform::Ease::InOutElastic, [this] {
    ++CurrentCount;
    if (platform::AudioSource* s = PlankSound.get()) s->play();
    invoke(0.1f, [this] { OnScale(); });
  });
}

}  // namespace game
