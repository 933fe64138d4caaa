#pragma once
// Writes what the presentation layers change into a timeline: material colours,
// textures and offsets, light intensities, widget colours and group alphas (through
// Timeline::change, so a per-frame fade shows its start and end), global render settings,
// particle plays, clips and states that start.
//
//   Timeline& tl = world.addSystem<Timeline>();
//   PresentationRecorder recorder(world, tl);  // records while it lives

#include "platform/anim/AnimationSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiObserver.h"

#include <string>

namespace platform {

class Timeline;
class World;

class PresentationRecorder final : public RenderObserver, public AnimationObserver, public UiObserver {
 public:
  PresentationRecorder(World& world, Timeline& timeline);
  ~PresentationRecorder() override;
  PresentationRecorder(const PresentationRecorder&) = delete;
  PresentationRecorder& operator=(const PresentationRecorder&) = delete;

  // "(0.50, 0.50, 0.50, 1.00)": how colours read in the timeline.
  static std::string colourText(const Color& c);

  void materialChanged(const Renderer& renderer, int slot, const Material& material,
                       std::string_view property) override;
  void lightChanged(const Light& light) override;
  void particlePlayed(const ParticleSystem& system) override;
  void settingsChanged(const RenderSettings& settings, std::string_view setting) override;
  void clipStarted(const Animation& player, std::string_view clip) override;
  void stateEntered(const Animator& machine, const StateInfo& state) override;
  void textColorChanged(const Text& text) override;
  void imageColorChanged(const Image& image) override;
  void groupAlphaChanged(const CanvasGroup& group) override;

 private:
  World& world_;
  Timeline& timeline_;
};

}  // namespace platform
