#pragma once
// What the UI layer shows this frame, in the order the UI system hit-tests it (canvases
// by ascending sorting order, then hierarchy order) and with the same rects, in the
// content's logical pixels (origin bottom-left). Read-only: nothing here decides a click.
//
// Images are tinted rects cut to their fill amount; a sprite without pixels shows its
// name when it is big enough to be a picture. A button, toggle or slider with no image
// of its own gets a plain look drawn from its state, labelled with its object's name
// when nothing below it carries a text. Canvas groups fold their alpha into the colours.

#include "platform/content/Assets.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace window {

enum class UiItemKind : std::uint8_t { Image, Text, Button, Toggle, Slider };

struct UiItem {
  UiItemKind kind = UiItemKind::Image;
  const platform::GameObject* object = nullptr;  // valid until the next world step
  platform::ScreenRect rect;
  glm::vec4 color{1.0f};  // canvas-group alpha included
  float fill = 1.0f;      // image fill amount, slider position (0..1)
  bool on = false;        // toggle
  bool interactable = true;
  float fontSize = 14.0f;  // text, logical pixels
  std::string text;        // text; the placeholder caption of a sprite
  platform::SpriteShape shape = platform::SpriteShape::Box;  // an image without pixels
};

void extractUi(const platform::World& world, std::vector<UiItem>& out);

}  // namespace window
