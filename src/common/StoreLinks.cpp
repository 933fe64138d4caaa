#include "common/StoreLinks.h"

#include <cctype>

#ifndef HG_STORE_DETAILS_URL
#define HG_STORE_DETAILS_URL "https://play.google.com/store/apps/details"
#endif
#ifndef HG_PRIVACY_URL
#define HG_PRIVACY_URL "https://www.example.com/privacy-policy.html"
#endif
#ifndef HG_CONSENT_PRIVACY_URL
#define HG_CONSENT_PRIVACY_URL HG_PRIVACY_URL
#endif

namespace game {

namespace {
// Keeps the identifier from changing the address: only the characters an application
// identifier may hold pass through.
std::string queryValue(std::string_view v) {
  std::string out;
  for (char c : v)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_') out.push_back(c);
  return out;
}
}  // namespace

std::string storePageUrl(std::string_view applicationId) {
  return std::string(HG_STORE_DETAILS_URL) + "?id=" + queryValue(applicationId);
}

std::string privacyPageUrl() { return HG_PRIVACY_URL; }

std::string consentPrivacyPageUrl() { return HG_CONSENT_PRIVACY_URL; }

}  // namespace game
