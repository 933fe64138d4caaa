#pragma once
// Links opened outside the game. The store and privacy addresses are build settings: a
// release build passes its own as compile definitions (-DHG_PRIVACY_URL="..."), as it
// does the advert ids.

#include <string>
#include <string_view>

namespace game {

// The app's page in the store, with the query key "id" set to the application identifier.
std::string storePageUrl(std::string_view applicationId);

// The publisher's privacy-policy page as the main menu's privacy panel links it.
std::string privacyPageUrl();
// The same page as the one-time consent notice links it; the two screens each have
// their own address.
std::string consentPrivacyPageUrl();

}  // namespace game
