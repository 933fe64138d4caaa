#pragma once

#include "effects/environment/EnvironmentType.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace game {

// When its scene starts: linear fog between two distances in a colour (fog itself stays
// as the scene set it), the environment variant to show, and that environment's music,
// which plays or stops as the "Music" setting says.
class FogController : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioSource> BGM;
  std::shared_ptr<platform::AudioClip> SuggestedBgm;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  platform::Color fogColor;
  EnvironmentType environment = EnvironmentType::City;
  std::vector<platform::Ref<platform::GameObject>> Env_;

  void onStart() override;
  static void reflect(platform::Reflector<FogController>& r);
};

}  // namespace game
