#pragma once
// Draws a SceneFrame with OpenGL 3.3 core (the subset OpenGL ES 3.0 also has): three
// unit meshes drawn instanced, one lit shader with fog, one unlit shader for ribbons.
// Needs a current context; made and destroyed with it.

#include "window/SceneDraw.h"

#include <memory>
#include <string>

namespace window {

struct PixelRect {
  int x = 0;
  int y = 0;  // from the bottom, as GL counts
  int width = 0;
  int height = 0;
};

class GlScene {
 public:
  GlScene();
  ~GlScene();
  GlScene(const GlScene&) = delete;
  GlScene& operator=(const GlScene&) = delete;

  // False with the reason when a shader does not build. `gles`: the context is OpenGL ES.
  bool init(bool gles, std::string& error);
  // Into the bound framebuffer, inside `viewport` (cleared there with the frame's colour).
  void draw(const SceneFrame& frame, const PixelRect& viewport);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace window
