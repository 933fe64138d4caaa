#include "common/StoreLinks.h"

#include <cctype>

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
#ifdef HG_STORE_DETAILS_URL
  std::string base = HG_STORE_DETAILS_URL;
#else
  std::string base = "https://play.google.com/store/apps/details";
#endif
  return base + "?id=" + queryValue(applicationId);
}

}  // namespace game
