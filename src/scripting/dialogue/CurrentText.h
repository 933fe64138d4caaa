#pragma once

#include "platform/content/Enum.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"

#include <vector>

namespace game {

HG_ENUM(ShowText, Show, Hide);

// Shows one chosen text out of a container's children, or hides them all.
class CurrentText : public platform::Behaviour {
 public:
  game::ShowText ShowText = game::ShowText::Show;
  platform::Ref<platform::GameObject> TextContainer;
  std::vector<platform::Ref<platform::GameObject>> TextList;
  int TextNumToShow = 0;

  void onStart() override;
  void onCurrentText();
  static void reflect(platform::Reflector<CurrentText>& r);
};

}  // namespace game
