/*
 * Runs the window side of a frame: SDL events come in, a finished picture goes out. Opening builds
 * SDL video, window, GL context, scene programs and ImGui in that order, each needing the one
 * before. Polling then fits the letterbox, so pointer positions and the drawn picture agree, and
 * passes events on to the game. Rendering draws scene, UI and panel into one offscreen target,
 * runs the panel's edits and copies the target to the window. Screenshots read that same target,
 * so they need a rendered frame first.
 */
#include "window/GameWindow.h"

#include "window/GlScene.h"
#include "window/InputBridge.h"
#include "window/SceneDraw.h"
#include "window/UiDraw.h"
#include "window/UiPaint.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <chrono>
#include <cmath>

namespace window {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

#ifdef __ANDROID__
constexpr bool kGles = true;
#else
constexpr bool kGles = false;
#endif

// The frame's colour and depth, drawn before it goes to the window.
struct Target {
  GLuint fbo = 0;
  GLuint colour = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;

  // Deleting name 0 is ignored by GL, so one call covers a half-built pair. The reset to zeros
  // makes the next fit() build afresh. With nothing built it makes no GL call, so it also works
  // when no context was ever created.
  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    const GLuint rbs[] = {colour, depth};
    if (colour || depth) glDeleteRenderbuffers(2, rbs);
    *this = Target{};
  }

  // Keeps the buffers while the size holds and rebuilds them on a change: a window dragged from
  // 1280 to 1281 pixels wide costs one rebuild, a still one costs none. It leaves its framebuffer
  // bound only when it rebuilds, so the caller binds the target itself.
  bool fit(int w, int h) {
    if (fbo && w == width && h == height) return true;
    release();
    width = w;
    height = h;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
};

}  // namespace

struct GameWindow::Impl {
  SDL_Window* sdlWindow = nullptr;
  SDL_GLContext context = nullptr;
  // These flags record how far open() got, so the destructor undoes only the steps that succeeded.
  bool videoStarted = false;
  bool imguiStarted = false;
  bool imguiSdl = false;
  bool imguiGl = false;
  bool vsync = false;
  std::unique_ptr<GlScene> scene = std::make_unique<GlScene>();
  UiPaint paint;
  DevPanel devPanel;
  InputBridge bridge;
  Target target;
  Letterbox box;
  SceneFrame frame;
  std::vector<UiItem> items;
  // ImGui's own view of the mouse, from our events: its SDL backend reads the global
  // mouse state only while the window has focus, which pushed events never give it.
  ImVec2 mouse{-1.0f, -1.0f};
  bool mouseDown[3] = {false, false, false};
  bool mousePressed[3] = {false, false, false};

  // Undoes open() in reverse order. ImGui's backends must go before its context, and the GL
  // context before the window it draws to.
  ~Impl() {
    // GL objects go while their context is still current.
    target.release();
    // Reset by hand because members are destroyed only after this body, when the GL context is
    // already gone.
    scene.reset();
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imguiStarted) ImGui::DestroyContext();
    if (context) SDL_GL_DeleteContext(context);
    if (sdlWindow) SDL_DestroyWindow(sdlWindow);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // In window units, the ones mouse events use. On a high-density display the drawable has more
  // pixels than this, which render() allows for with a ratio.
  Vec2 windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
  }

  // The bridge gets the same box that render() draws into; if the two differed, clicks would land
  // beside what is shown.
  void fitBox(platform::World& world) {
    box = fitLetterbox(windowSize(), world.system<platform::ScreenSystem>().size());
    bridge.setLetterbox(box);
    bridge.setWindowSize(windowSize());
  }

  // A press is noted twice: mouseDown follows the button, mousePressed stays set until a frame has
  // seen it. A press and release within one poll leave mouseDown false but mousePressed true, so
  // ImGui still gets the click. Other buttons move the position only.
  void trackMouse(const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION) mouse = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
      mouse = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const int i = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE                                   ? 2
                                                                                           : -1;
      if (i < 0) return;
      const auto k = static_cast<std::size_t>(i);
      mouseDown[k] = e.type == SDL_MOUSEBUTTONDOWN;
      if (mouseDown[k]) mousePressed[k] = true;
    }
  }
};

GameWindow::GameWindow() : impl_(std::make_unique<Impl>()) {}

// This body runs before impl_ is destroyed, so the GL calls in Impl's destructor reach this
// window's context even if another was current.
GameWindow::~GameWindow() {
  if (impl_ && impl_->context) SDL_GL_MakeCurrent(impl_->sdlWindow, impl_->context);
}

// Every early return destroys w, which tears down whatever had been started by then.
std::unique_ptr<GameWindow> GameWindow::open(const WindowSettings& settings, std::string& error) {
  std::unique_ptr<GameWindow> w(new GameWindow());
  Impl& s = *w->impl_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video driver: ") + SDL_GetError();
    return nullptr;
  }
  s.videoStarted = true;
  // The attributes count only for windows and contexts created after them, so they are set before
  // SDL_CreateWindow.
  if (kGles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the offscreen target has its own
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  s.sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 settings.width, settings.height, flags);
  if (!s.sdlWindow) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  s.context = SDL_GL_CreateContext(s.sdlWindow);
  if (!s.context) {
    error = std::string("cannot get an OpenGL 3.3 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(s.sdlWindow, s.context);
  // epoxy gives the version as ten times the major plus the minor, so 3.3 reads as 33. A driver
  // may hand out an older context than asked for, hence the check.
  if (!kGles && epoxy_gl_version() < 33) {
    error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) + ", 33 is needed";
    return nullptr;
  }
  // Records what the driver granted, not what was asked: SDL returns 0 only when the interval was
  // set. When vsync is not wanted, the interval is set to 0 outright, since the driver's default
  // may be on.
  s.vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);

  if (!s.scene->init(kGles, error)) return nullptr;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  s.imguiStarted = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // it would write a file into the working folder
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 4.0f;
  // A note from font loading becomes a warning and does not stop the window from opening.
  std::string note;
  s.paint.loadFonts(note);
  if (!note.empty()) platform::log::warning(note);
  s.imguiSdl = ImGui_ImplSDL2_InitForOpenGL(s.sdlWindow, s.context);
  // The GLSL version has to match the context made above, ES 3.0 or core 3.3.
  s.imguiGl = ImGui_ImplOpenGL3_Init(kGles ? "#version 300 es" : "#version 330 core");
  if (!s.imguiSdl || !s.imguiGl) {
    error = "cannot start ImGui's SDL and OpenGL backends";
    return nullptr;
  }
  return w;
}

// Drains the whole queue even after a close request, so the input that came with it is still
// delivered. Each event goes to ImGui and the mouse tracking first, then is taken as a window
// event, as F1 or as game input.
bool GameWindow::pollEvents(platform::World& world) {
  Impl& s = *impl_;
  s.fitBox(world);
  platform::InputDriver& driver = world.system<platform::InputSystem>().driver();
  const ImGuiIO& io = ImGui::GetIO();
  bool open = true;
  const Uint32 id = SDL_GetWindowID(s.sdlWindow);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    s.trackMouse(e);
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == id) {
      const auto tell = [&](std::string_view what) {
        if (onEvent_) onEvent_(what);
      };
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: open = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (!takesInput_) break;
          // Told before the keys are let go, so a listener hears the cause ahead of the releases.
          tell("focus lost");
          s.bridge.releaseAll(driver);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
          auto& device = world.system<platform::Device>();
          const bool pause = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
          // Skips a state the device is already in: a restore that follows no minimise, for
          // example, gives no "resume".
          if (!takesInput_ || device.paused() == pause) break;
          tell(pause ? "pause" : "resume");
          device.setPaused(pause);
          break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: s.fitBox(world); break;
        default: break;
      }
      continue;
    }
    // Comes before the takesInput_ test, so the panel opens during a replay too. Key repeats are
    // dropped, or holding F1 would flicker it.
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F1 && e.key.repeat == 0) {
      panel_.open = !panel_.open;
      continue;
    }
    if (!takesInput_) continue;
    // The panel keeps the pointer while it is over it, and the keys while a field
    // takes text; clicks on the game go to the UI system, never to ImGui.
    const bool overPanel = panel_.open && io.WantCaptureMouse && !s.bridge.pointerDown();
    s.bridge.handle(e, driver, panel_.open && io.WantTextInput, overPanel);
  }
  return open;
}

// A minimised window can have an empty drawable; the frame is then skipped and the target keeps
// its last picture.
void GameWindow::render(platform::World& world) {
  Impl& s = *impl_;
  const auto start = Clock::now();
  s.fitBox(world);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(s.sdlWindow, &dw, &dh);
  const Vec2 ws = s.windowSize();
  const float ratio = ws.x > 0.0f ? static_cast<float>(dw) / ws.x : 1.0f;
  if (dw <= 0 || dh <= 0 || !s.target.fit(dw, dh)) return;

  glBindFramebuffer(GL_FRAMEBUFFER, s.target.fbo);
  glViewport(0, 0, dw, dh);
  // glClear obeys the scissor, so it must be off for the black to reach the bars around the
  // letterbox.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SceneOptions options;
  options.showTriggers = panel_.showTriggers;
  extractScene(world, options, s.frame);
  PixelRect vp;
  vp.x = static_cast<int>(std::lround(s.box.origin.x * ratio));
  vp.width = static_cast<int>(std::lround(s.box.size.x * ratio));
  vp.height = static_cast<int>(std::lround(s.box.size.y * ratio));
  // GL counts rows from the bottom, the letterbox from the top. With a 1440-pixel drawable, ratio
  // 2 and a box 40 down and 600 high, y is 1440 - 80 - 1200 = 160.
  vp.y = dh - static_cast<int>(std::lround(s.box.origin.y * ratio)) - vp.height;
  s.scene->draw(s.frame, vp);
  if (measuring_) glFinish();
  const auto sceneDone = Clock::now();
  times_.scene = std::chrono::duration<double>(sceneDone - start).count();

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Must come after the SDL backend's NewFrame, which may write its own mouse state, and before
  // ImGui::NewFrame, which reads it.
  io.MousePos = s.mouse;
  for (std::size_t i = 0; i < 3; ++i) {
    io.MouseDown[i] = s.mouseDown[i] || s.mousePressed[i];
    s.mousePressed[i] = false;
  }
  ImGui::NewFrame();
  extractUi(world, s.items);
  s.paint.paint(s.items, s.box, s.box.toLogical(s.bridge.pointerWindowPoint()), s.bridge.pointerDown());
  // The panel sees this frame's scene time but the previous frame's UI time, which is measured
  // only after the panel is drawn.
  s.devPanel.draw(world, times_, panel_);
  ImGui::Render();
  glBindFramebuffer(GL_FRAMEBUFFER, s.target.fbo);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (measuring_) glFinish();
  times_.ui = secondsSince(sceneDone);
  // The picture is already drawn, so an edit shows in the next frame. The listener is told after
  // the edits have run.
  const bool edited = s.devPanel.pendingEdits() > 0;
  s.devPanel.applyEdits();
  if (edited && onEvent_) onEvent_("panel edit");

  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.target.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Both rectangles have the same size, so pixels are copied one to one without filtering.
  glBlitFramebuffer(0, 0, dw, dh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The swap also keeps llvmpipe from queueing frames without end.
  SDL_GL_SwapWindow(s.sdlWindow);
}

// Before the first frame it returns false and leaves the outputs alone. It reads the offscreen
// target, not the window, whose contents are undefined after a swap.
bool GameWindow::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  const Impl& s = *impl_;
  if (!s.target.fbo) return false;
  width = s.target.width;
  height = s.target.height;
  const auto rowBytes = static_cast<std::size_t>(width) * 4u;
  std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.target.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(raw.size());
  // GL delivers the bottom row first, so rows are copied in reverse: with height 3, output row 0
  // comes from raw row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * rowBytes),
                rowBytes, rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
  return true;
}

bool GameWindow::writeScreenshot(const std::string& path, std::string& error) const {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!readPixels(rgba, w, h)) {
    error = "no frame has been drawn yet";
    return false;
  }
  if (stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) == 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

const Letterbox& GameWindow::letterbox() const { return impl_->box; }

std::uint32_t GameWindow::windowId() const { return SDL_GetWindowID(impl_->sdlWindow); }

int GameWindow::displayRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(impl_->sdlWindow);
  // SDL reports a rate of 0 when it does not know it, which falls through to the default like a
  // failed call.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

std::string GameWindow::videoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

bool GameWindow::hasVsync() const { return impl_->vsync; }

// glGetString needs a current context and gives null without one; a "?" then stands in its place.
std::string GameWindow::describe() const {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + " video, " +
         (renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

}  // namespace window
