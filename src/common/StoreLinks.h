#pragma once
// Links opened outside the game. The store and privacy addresses are build settings.

#include <string>
#include <string_view>

namespace game {

// The app's page in the store, with the query key "id" set to the application identifier.
std::string storePageUrl(std::string_view applicationId);

}  // namespace game
