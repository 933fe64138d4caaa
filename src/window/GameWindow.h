#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (ES 3.0 on
// phones) and Dear ImGui for the 2D layer and the developer panel. It reads the world
// (scene, UI, audio state) and feeds its input; the loop that steps the world belongs
// to the caller, so a test drives it frame by frame.
//
// Each frame is drawn into an offscreen framebuffer, then copied to the window: what a
// screenshot reads is what was shown, on every driver, hidden window or not.

#include "window/DevPanel.h"
#include "window/Letterbox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace window {

struct WindowSettings {
  int width = 1280;  // window units (points)
  int height = 720;
  bool hidden = false;  // runs that only write a screenshot need no window on screen
  bool vsync = true;    // asked for; not every driver gives it
  std::string title = "Horse Riding Missions";
};

class GameWindow {
 public:
  // Starts SDL's video, opens the window and its context and readies the drawing.
  // nullptr with the reason when any step fails (no display, no GL 3.3).
  static std::unique_ptr<GameWindow> open(const WindowSettings& settings, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Handles the window events that came since the last call: game input goes to the
  // world's input driver, F1 opens and closes the panel. False once the window has been
  // asked to close.
  bool pollEvents(platform::World& world);
  // Told of the window's own events that reach the game: "focus lost" (the keys and
  // the pointer it lets go of come through the input driver), "pause", "resume", and
  // "panel edit" once the developer panel has changed the world after a frame.
  void setEventListener(std::function<void(std::string_view)> listener) { onEvent_ = std::move(listener); }
  // Off: the window shows the world and can be closed, but nothing typed, clicked or
  // minimised in it reaches the game (a replay plays its own input).
  void setTakesInput(bool takes) { takesInput_ = takes; }
  // Draws the world's scene, its UI and the panel, then shows the frame.
  void render(platform::World& world);

  PanelState& panel() { return panel_; }
  FrameTimes& times() { return times_; }  // the loop fills in the simulation's share
  // Waits for the GPU after each part of a frame, so the times include its work.
  void setMeasuring(bool measuring) { measuring_ = measuring; }

  // The last rendered frame, RGBA, rows from the top.
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  bool writeScreenshot(const std::string& path, std::string& error) const;

  const Letterbox& letterbox() const;  // in window units, as of the last poll or render
  std::uint32_t windowId() const;
  int displayRate() const;  // refresh rate in Hz; 60 when the display does not say
  bool hasVsync() const;
  std::string describe() const;  // video driver and GL renderer
  std::string videoDriver() const;  // SDL's name: "x11", "wayland", "offscreen", ...

 private:
  GameWindow();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PanelState panel_;
  FrameTimes times_;
  bool measuring_ = false;
  bool takesInput_ = true;
  std::function<void(std::string_view)> onEvent_;
};

}  // namespace window
