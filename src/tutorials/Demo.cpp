#include "tutorials/Demo.h"

#include "common/ProgressKeys.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace game {

void Demo::reflect(platform::Reflector<Demo>& r) {
  r.describe("The demo's hint panels one after another; the call after the last one stores that the demo is done.");
  r.field("DemoObj", &Demo::DemoObj)
      .field("DemoList", &Demo::DemoList)
      .field("DemoNum", &Demo::DemoNum)
      .op("OnDemo", &Demo::OnDemo);
}

void Demo::onStart() {
  if (prefs().getInt(keys::kDemo) != 0) return;
  platform::setActive(DemoObj, true);
  invoke(1.0f, [this] { OnDemo(); });
}

void Demo::finish() {
  cancelInvokes();
  platform::setActive(DemoObj, false);
  prefs().setInt(keys::kDemo, 1);
}

void Demo::OnDemo() {
  const int steps = static_cast<int>(DemoList.size());
  // A step number from the content past the list (or below it) would never reach the
  // end, and the demo would show again at every start: it counts as played.
  if (DemoNum < 0 || DemoNum > steps) {
    platform::log::warningf("Demo step {} is outside the {} demo steps; the demo counts as played", DemoNum, steps);
    DemoNum = steps;
  }
  if (DemoNum == steps) {
    finish();
    return;
  }
  platform::setActive(DemoList, false);
  platform::setActive(DemoList[static_cast<std::size_t>(DemoNum)], true);
  DemoNum = DemoNum + 1;
}

}  // namespace game
