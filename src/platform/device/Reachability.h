#pragma once

#include <cstdint>

namespace platform {

// How the device reaches the network, as the device reports it.
enum class Reachability : std::uint8_t {
  NotReachable,
  ViaCarrier,       // mobile data
  ViaLocalNetwork,  // Wi-Fi or cable
};

}  // namespace platform
