#pragma once

namespace platform {

class Registry;

// Registers the widget components: UiRect, Canvas, CanvasGroup, Text, Image, Button,
// Toggle, Slider.
void register_ui(Registry& registry);

}  // namespace platform
