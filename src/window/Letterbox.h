#pragma once
// The content's logical screen (1920x1080, origin bottom-left) fitted into the window
// at its own aspect ratio, with bars on the two sides it does not fill. Window points
// have their origin top-left, in the units SDL reports mouse positions in.

#include "platform/core/Math.h"

namespace window {

using platform::Vec2;

struct Letterbox {
  Vec2 origin{0.0f};  // top-left corner of the logical screen in the window
  Vec2 size{0.0f};    // its extent in the window
  Vec2 logical{1920.0f, 1080.0f};

  float scale() const { return logical.x > 0.0f ? size.x / logical.x : 0.0f; }
  // Points outside the screen map outside [0, logical) and hit no widget there.
  Vec2 toLogical(Vec2 windowPoint) const;
  Vec2 toWindow(Vec2 logicalPoint) const;
  bool containsWindowPoint(Vec2 windowPoint) const;
};

// An empty window (or logical size) gives an empty letterbox.
Letterbox fitLetterbox(Vec2 windowSize, Vec2 logicalSize);

}  // namespace window
