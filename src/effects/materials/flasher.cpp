/*
 * Each frame one wave value between 0 and 1 is worked out from game time and handed to whichever
 * of six component kinds the object carries. The lookups are independent, so several components on
 * one object flash in step, and a missing one is skipped.
 */
#include "effects/materials/flasher.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/Renderers.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
constexpr platform::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr platform::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void flasher::reflect(platform::Reflector<flasher>& r) {
  r.describe("Drives a light, a mesh, a canvas group, a text or an image with a triangle wave.");
  r.help("Flashes per second x 2")
      .field("speed", &flasher::speed)
      .separator("Sprites, texts and images")
      .field("col1", &flasher::col1)
      .field("col2", &flasher::col2);
}

void flasher::onUpdate() {
  using platform::math::lerp;
  // A full there-and-back takes 2 / speed seconds. At speed 2 and time 0.75 the product 1.5 folds
  // back to 0.5, giving a light intensity of 2.5 and a group alpha of 0.7.
  const float p = platform::math::pingPong(time() * speed, 1.0f);
  platform::GameObject& o = gameObject();
  if (auto* s = o.getComponent<platform::SpriteRenderer>())
    s->setColor(0, platform::materials::kMainColor, lerp(col1, col2, p));
  if (auto* m = o.getComponent<platform::MeshRenderer>())
    m->setColor(0, platform::materials::kMainColor, lerp(kRed, kWhite, p));
  if (auto* l = o.getComponent<platform::Light>()) l->setIntensity(lerp(0.0f, 5.0f, p));
  if (auto* g = o.getComponent<platform::CanvasGroup>()) g->setAlpha(lerp(0.4f, 1.0f, p));
  if (auto* t = o.getComponent<platform::Text>()) t->setColor(lerp(col1, col2, p));
  if (auto* i = o.getComponent<platform::Image>()) i->setColor(lerp(col1, col2, p));
}

}  // namespace game
