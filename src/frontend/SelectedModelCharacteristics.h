#pragma once
// What the horse and rider selection screens know of each model, and the two choices
// they are set up with.

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"

#include <string>

namespace game {

// How a model that is not owned yet is unlocked.
HG_ENUM(UnlockScenerio, Reward, Coins);
// Whether Select moves on to the next scene at once (`no`) or leaves that to the content.
HG_ENUM(SetLoading, yes, no);

// One model on a selection screen, in browsing order.
struct SelectedModelCharacteristics {
  static constexpr const char* kRecordName = "SelectedModelCharacteristics";

  std::string Name;
  game::UnlockScenerio UnlockScenerio = game::UnlockScenerio::Coins;
  float Speed = 0.0f;  // the three bars, 0 to 100
  float Attack = 0.0f;
  float Sense = 0.0f;
  int Price = 0;  // coins; a negative price makes the model impossible to buy
  platform::Vec3 itemPos{0.0f};  // where the model stands; the camera frames this point

  static void reflect(platform::Reflector<SelectedModelCharacteristics>& r) {
    r.field("Name", &SelectedModelCharacteristics::Name)
        .field("UnlockScenerio", &SelectedModelCharacteristics::UnlockScenerio)
        .field("Speed", &SelectedModelCharacteristics::Speed)
        .field("Attack", &SelectedModelCharacteristics::Attack)
        .field("Sense", &SelectedModelCharacteristics::Sense)
        .field("Price", &SelectedModelCharacteristics::Price)
        .field("itemPos", &SelectedModelCharacteristics::itemPos);
  }
};

}  // namespace game
