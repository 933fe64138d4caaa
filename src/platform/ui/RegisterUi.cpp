/*
 * Makes the widget components known to the registry, each under a string equal to its class name.
 * Selectable is abstract and is not added itself; Toggle and Slider bring in its field through
 * `r.base<Selectable>()` in their own reflect().
 */
#include "platform/ui/RegisterUi.h"

#include "platform/content/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

namespace platform {

void register_ui(Registry& registry) {
  registry.add<UiRect>("UiRect");
  registry.add<Canvas>("Canvas");
  registry.add<CanvasGroup>("CanvasGroup");
  registry.add<Text>("Text");
  registry.add<Image>("Image");
  registry.add<Button>("Button");
  registry.add<Toggle>("Toggle");
  registry.add<Slider>("Slider");
}

}  // namespace platform
