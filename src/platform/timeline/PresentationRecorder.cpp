/*
 * Observes the render, animation and UI systems and writes what they report into a Timeline as
 * text. Values that can change every frame, such as colours, alphas and intensities, go through
 * changed() and so through Timeline::change, which thins out a run of updates. Single happenings,
 * such as a particle play, a clip or a state, are recorded directly. The object registers itself
 * in its constructor and deregisters in its destructor, so the world and the timeline must both
 * outlive it.
 */
#include "platform/timeline/PresentationRecorder.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderers.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

namespace platform {

namespace {

// The key is the text up to " = ": the same thing changing again is the same run.
void changed(Timeline& timeline, std::string_view kind, std::string what, const std::string& value) {
  // The text is built from what before the call, because what is also passed on as the run's key.
  // For "Lamp intensity" and "0.50" the entry reads "Lamp intensity = 0.50", and a later "Lamp
  // intensity = 0.75" falls under the same key.
  std::string text = what + " = " + value;
  timeline.change(kind, what, std::move(text));
}

}  // namespace

PresentationRecorder::PresentationRecorder(World& world, Timeline& timeline) : world_(world), timeline_(timeline) {
  world_.system<RenderSystem>().addObserver(this);
  world_.system<AnimationSystem>().addObserver(this);
  world_.system<UiSystem>().addObserver(this);
}

// The systems were given a plain pointer to this object, so it has to be taken back before the
// object goes. Each system is looked up again and skipped if the world no longer has it.
PresentationRecorder::~PresentationRecorder() {
  if (auto* s = world_.findSystem<RenderSystem>()) s->removeObserver(this);
  if (auto* s = world_.findSystem<AnimationSystem>()) s->removeObserver(this);
  if (auto* s = world_.findSystem<UiSystem>()) s->removeObserver(this);
}

// Two decimals also limit what can be told apart: 0.501 and 0.502 both read 0.50.
std::string PresentationRecorder::colourText(const Color& c) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", c.r, c.g, c.b, c.a);
}

void PresentationRecorder::materialChanged(const Renderer& renderer, int slot, const Material& material,
                                           std::string_view property) {
  // The value stays empty for a property that is neither the main texture, its offset nor a colour
  // getColor() knows; the change is still recorded.
  std::string value;
  if (property == materials::kMainTexture)
    value = material.mainTexture ? material.mainTexture->name : "none";
  else if (property == materials::kMainTextureOffset)
    value = fmt::format("({:.2f}, {:.2f})", material.mainTextureOffset.x, material.mainTextureOffset.y);
  else if (auto c = materials::getColor(material, property))
    value = colourText(*c);
  // The slot is part of the key, so two materials on one renderer have separate runs even for the
  // same property.
  changed(timeline_, timeline_kind::material, fmt::format("{} [{}] {}", renderer.gameObject().path(), slot, property),
          value);
}

void PresentationRecorder::lightChanged(const Light& light) {
  changed(timeline_, timeline_kind::light, light.gameObject().path() + " intensity",
          fmt::format("{:.2f}", light.intensity));
}

void PresentationRecorder::particlePlayed(const ParticleSystem& system) {
  // Timeline::change drops changes during a scene load by itself but Timeline::record doesn't, so
  // events recorded directly need this check.
  if (timeline_.loading()) return;
  timeline_.record(timeline_kind::particle, system.gameObject().path() + " play");
}

void PresentationRecorder::settingsChanged(const RenderSettings& s, std::string_view setting) {
  // A setting name without a branch here is written with an empty value, so a new setting needs a
  // branch of its own.
  std::string value;
  if (setting == "fog")
    value = s.fog ? "on" : "off";
  else if (setting == "fogMode")
    value = std::string(enumName(s.fogMode));
  else if (setting == "fogColor")
    value = colourText(s.fogColor);
  else if (setting == "fogDensity")
    value = fmt::format("{:.3f}", s.fogDensity);
  else if (setting == "fogStartDistance")
    value = fmt::format("{:.1f}", s.fogStartDistance);
  else if (setting == "fogEndDistance")
    value = fmt::format("{:.1f}", s.fogEndDistance);
  else if (setting == "skybox")
    value = s.skybox ? s.skybox->name : "none";
  else if (setting == "ambientLight")
    value = colourText(s.ambientLight);
  // Render settings belong to no object, so the setting's name alone is the key.
  changed(timeline_, timeline_kind::render, std::string(setting), value);
}

void PresentationRecorder::clipStarted(const Animation& player, std::string_view clip) {
  if (timeline_.loading()) return;
  timeline_.record(timeline_kind::anim, fmt::format("{} clip {}", player.gameObject().path(), clip));
}

void PresentationRecorder::stateEntered(const Animator& machine, const StateInfo& state) {
  if (timeline_.loading()) return;
  timeline_.record(timeline_kind::anim, fmt::format("{} state {}", machine.gameObject().path(), state.name));
}

void PresentationRecorder::textColorChanged(const Text& text) {
  changed(timeline_, timeline_kind::ui, text.gameObject().path() + " colour", colourText(text.color));
}

void PresentationRecorder::imageColorChanged(const Image& image) {
  changed(timeline_, timeline_kind::ui, image.gameObject().path() + " colour", colourText(image.color));
}

void PresentationRecorder::groupAlphaChanged(const CanvasGroup& group) {
  changed(timeline_, timeline_kind::ui, group.gameObject().path() + " alpha", fmt::format("{:.2f}", group.alpha));
}

}  // namespace platform
