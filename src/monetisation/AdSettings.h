#pragma once
// Advert and connectivity settings of the build. A release build passes its own values
// as compile definitions (-DHG_AD_UNIT_BANNER="..."); the defaults are the advert SDK's
// published test units, which always fill and never pay, and a public host that answers
// pings.

#ifndef HG_AD_UNIT_BANNER
#define HG_AD_UNIT_BANNER "test-unit/banner"
#endif
#ifndef HG_AD_UNIT_INTERSTITIAL
#define HG_AD_UNIT_INTERSTITIAL "test-unit/interstitial"
#endif
#ifndef HG_AD_UNIT_REWARDED
#define HG_AD_UNIT_REWARDED "test-unit/rewarded"
#endif
#ifndef HG_AD_UNIT_APP_OPEN
#define HG_AD_UNIT_APP_OPEN "test-unit/appopen"
#endif
#ifndef HG_SECOND_NETWORK_ID_ANDROID
#define HG_SECOND_NETWORK_ID_ANDROID "test-game-android"
#endif
#ifndef HG_SECOND_NETWORK_ID_IOS
#define HG_SECOND_NETWORK_ID_IOS "test-game-ios"
#endif
#ifndef HG_PING_HOST
#define HG_PING_HOST "example.com"
#endif

namespace game::ad_settings {

inline constexpr const char* kUnitBanner = HG_AD_UNIT_BANNER;
inline constexpr const char* kUnitCustomBanner = HG_AD_UNIT_BANNER;
inline constexpr const char* kUnitInterstitial = HG_AD_UNIT_INTERSTITIAL;
inline constexpr const char* kUnitRewarded = HG_AD_UNIT_REWARDED;
inline constexpr const char* kUnitAppOpen = HG_AD_UNIT_APP_OPEN;
inline constexpr const char* kSecondNetworkIdAndroid = HG_SECOND_NETWORK_ID_ANDROID;
inline constexpr const char* kSecondNetworkIdIOS = HG_SECOND_NETWORK_ID_IOS;
inline constexpr const char* kPingHost = HG_PING_HOST;

}  // namespace game::ad_settings
