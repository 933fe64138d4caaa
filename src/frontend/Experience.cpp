/*
 * Shows the consent panel on start if neither the static flag nor the stored preference says it
 * has been shown. Both are set at showing, before a button is pressed; the two answers just hide
 * the panel.
 */
#include "frontend/Experience.h"

#include "common/ProgressKeys.h"
#include "common/StoreLinks.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

namespace game {

void Experience::reflect(platform::Reflector<Experience>& r) {
  r.describe("The consent notice: shown once while the app runs, and never again once it has been seen.");
  r.field("panel", &Experience::panel)
      .op("experience", &Experience::experience)
      .op("I_Agree", &Experience::I_Agree)
      .op("Not_Agree", &Experience::Not_Agree)
      .op("LearnHow", &Experience::LearnHow);
}

void Experience::onStart() { experience(); }

void Experience::experience() {
  // IsOnce is static, so it outlives this object: even if the stored value is cleared during the
  // run, the notice waits for the next launch.
  if (IsOnce || prefs().getInt(keys::kConsent) != 0) return;
  platform::setActive(panel, true);
  IsOnce = true;
  prefs().setInt(keys::kConsent, 1);
}

void Experience::I_Agree() {
  platform::setActive(panel, false);
}

void Experience::Not_Agree() {
  platform::setActive(panel, false);
}

void Experience::LearnHow() { world().system<platform::Device>().openUrl(consentPrivacyPageUrl()); }

}  // namespace game
