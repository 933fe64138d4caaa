#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace game {

// Gives the mesh on its object one of the textures at random when it starts.
class RandomTexture : public platform::Behaviour {
 public:
  std::vector<std::shared_ptr<platform::Texture>> textures;

  void onStart() override;
  static void reflect(platform::Reflector<RandomTexture>& r);
};

}  // namespace game
