#pragma once
// Paints the UI items into the window's 2D layer (ImGui's background draw list, under
// the developer panel) through the letterbox, with TrueType text. Texts keep their font
// size in logical pixels, with a floor in window pixels below which letters stop being
// legible. Over the scene a text gets a thin outline in the opposite shade; over an image
// of nearly its own shade (white on white) a plain text takes the opposite shade and a
// coloured one gets the outline.

#include "window/Letterbox.h"
#include "window/UiDraw.h"

#include <string>
#include <vector>

namespace window {

inline constexpr float kMinTextPixels = 16.0f;

class UiPaint {
 public:
  // Adds the UI faces to ImGui's font atlas; call before the GL backend builds its font
  // texture. Without the font file ImGui's own face is used, and `note` says so.
  void loadFonts(std::string& note);
  // `pointer` in logical pixels; `held` while the pointer is down (pressed look).
  void paint(const std::vector<UiItem>& items, const Letterbox& box, Vec2 pointer, bool held) const;

 private:
  std::vector<void*> fonts_;  // ImFont*, ascending sizes
  std::vector<float> sizes_;
};

// Where the UI's TrueType face is looked for; HG_UI_FONT overrides it.
std::string uiFontPath();

}  // namespace window
