#pragma once

#include "platform/content/Assets.h"
#include "platform/content/Registry.h"

#include <memory>

namespace game {

// A horse's own body skin, one per horse index on the gameplay horse.
struct PlayerSkins {
  static constexpr const char* kRecordName = "PlayerSkins";

  std::shared_ptr<platform::Material> HorseBodyMaterial;

  static void reflect(platform::Reflector<PlayerSkins>& r) {
    r.field("HorseBodyMaterial", &PlayerSkins::HorseBodyMaterial);
  }
};

}  // namespace game
