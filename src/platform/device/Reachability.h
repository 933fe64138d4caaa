#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// How the device reaches the network, as the device reports it.
enum class Reachability : std::uint8_t {
  NotReachable,
  ViaCarrier,       // mobile data
  ViaLocalNetwork,  // Wi-Fi or cable
};

// The words the device's call record and the service settings (`network=lan`) use.
inline constexpr std::array<std::string_view, 3> kReachabilityWords = {"none", "carrier", "lan"};

inline std::string_view reachabilityWord(Reachability r) {
  const auto i = static_cast<std::size_t>(r);
  return i < kReachabilityWords.size() ? kReachabilityWords[i] : std::string_view("?");
}

inline std::optional<Reachability> reachabilityFromWord(std::string_view word) {
  for (std::size_t i = 0; i < kReachabilityWords.size(); ++i)
    if (kReachabilityWords[i] == word) return static_cast<Reachability>(i);
  return std::nullopt;
}

}  // namespace platform
