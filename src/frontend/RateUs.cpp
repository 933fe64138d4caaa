/*
 * Shows a rating popup on request until the player has followed the store link, which is
 * remembered in the prefs. The popup is optional; without it the calls still keep their records.
 */
#include "frontend/RateUs.h"

#include "common/ProgressKeys.h"
#include "common/StoreLinks.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

namespace game {

void RateUs::reflect(platform::Reflector<RateUs>& r) {
  r.describe("Asks the player to rate the app after won levels, until they have been to the store.");
  r.instance(&RateUs::instance)
      .field("RateUsPopup", &RateUs::RateUsPopup)
      .op("CheckForRateUs", &RateUs::CheckForRateUs)
      .op("GoToStoreLink", &RateUs::GoToStoreLink)
      .op("NotNow", &RateUs::NotNow);
}

// Also publishes this component as the shared instance, even when the player is already done. The
// done flag is tested before counting, so the count stops growing after a store visit.
void RateUs::CheckForRateUs() {
  instance = platform::Ref<RateUs>(this);
  if (prefs().getInt(keys::kRateUsDone) != 0) return;
  RateUsCount = RateUsCount + 1;
  if (RateUsCount >= 1)
    if (platform::GameObject* popup = RateUsPopup.get()) popup->setActive(true);
}

void RateUs::GoToStoreLink() {
  platform::Device& device = world().system<platform::Device>();
  device.openUrl(storePageUrl(device.applicationIdentifier()));
  // Stored as soon as the link is opened; whether a rating was given is not known here.
  prefs().setInt(keys::kRateUsDone, 1);
  if (platform::GameObject* popup = RateUsPopup.get()) popup->setActive(false);
}

// Stores nothing, so the next check can ask again.
void RateUs::NotNow() {
  if (platform::GameObject* popup = RateUsPopup.get()) popup->setActive(false);
}

}  // namespace game
