/*
 * Shows the rider model whose index is stored in the preferences when the component starts. It
 * only switches that child on; the other children keep the state they already have.
 */
#include "play/CutScenePlayerPosition.h"

#include "common/ProgressKeys.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace game {

void CutScenePlayerPosition::reflect(platform::Reflector<CutScenePlayerPosition>& r) {
  r.describe("Its children are the rider models in rider order; it shows the stored rider's.");
}

void CutScenePlayerPosition::onStart() {
  const int rider = prefs().getInt(keys::kEquipedHuman);
  // The stored index may not fit this object's children. Negative values are refused before the
  // cast to std::size_t, which would turn them into huge indices.
  if (rider < 0 || rider >= static_cast<int>(gameObject().childCount())) {
    platform::log::warningf("Cut scene has no rider model {} (it has {})", rider, gameObject().childCount());
    return;
  }
  gameObject().child(static_cast<std::size_t>(rider))->setActive(true);
}

}  // namespace game
