/*
 * Moves a colour from one end to the other and swaps the ends when a leg is done, so a single
 * interpolation serves both directions. The start takes the renderer and copies the two colours
 * into the working pair; the update reads that pair, not Color1 and Color2, so changing those
 * during play has no effect. The leg timer and the swap run on even without a renderer.
 */
#include "effects/materials/ColorBlinker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/render/Materials.h"

#include <utility>

namespace game {

void ColorBlinker::reflect(platform::Reflector<ColorBlinker>& r) {
  r.describe("Blinks a material between Color1 and Color2, FadeDuration seconds each way.");
  r.help("Seconds per leg; 0 or less jumps between the colours every frame")
      .field("FadeDuration", &ColorBlinker::FadeDuration)
      .separator("Colours")
      .field("Color1", &ColorBlinker::Color1)
      .field("Color2", &ColorBlinker::Color2)
      .separator("Now")
      .field("startColor", &ColorBlinker::startColor)
      .field("endColor", &ColorBlinker::endColor)
      .field("lastColorChangeTime", &ColorBlinker::lastColorChangeTime)
      .field("material", &ColorBlinker::material)
      .rule("FadeDuration is above 0", [](const ColorBlinker& b, std::vector<platform::RuleFinding>& out) {
        // Written as a negated test so that NaN is reported as well as zero and negative values.
        if (!(b.FadeDuration > 0.0f))
          out.push_back({"FadeDuration",
                         "is not above 0: the colour jumps between Color1 and Color2 every frame", true});
      });
}

void ColorBlinker::onStart() {
  platform::Renderer* r = gameObject().getComponent<platform::Renderer>();
  renderer_ = platform::Ref<platform::Renderer>(r);
  material = r ? r->material() : nullptr;
  if (!material)
    platform::log::warningf("ColorBlinker on '{}': no renderer with a material on the object; nothing blinks",
                            gameObject().path());
  startColor = Color1;
  endColor = Color2;
}

void ColorBlinker::onUpdate() {
  // A leg of no length is over as soon as it starts (a division by it would give NaN).
  const float t = FadeDuration > 0.0f ? platform::math::clamp01((time() - lastColorChangeTime) / FadeDuration) : 1.0f;
  if (platform::Renderer* r = renderer_.get())
    r->setColor(0, platform::materials::kMainColor, platform::math::lerp(startColor, endColor, t));
  // With FadeDuration 2 and a leg begun at 10 s, t is 0.5 at 11 s. A frame at 12.1 s clamps t to
  // 1, shows the end colour and begins the next leg at 12.1, so the extra 0.1 s is not carried
  // over.
  if (t >= 1.0f) {
    lastColorChangeTime = time();
    std::swap(startColor, endColor);
  }
}

}  // namespace game
