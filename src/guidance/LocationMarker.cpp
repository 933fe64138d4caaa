/*
 * Keeps a HUD marker over a world objective. onStart copies the template under the HUD and holds
 * references to its image, text and rect; OnSet and onDisable show and hide the copy. Each fixed
 * step then projects the objective to the screen, corrects the side when it lies behind, hides the
 * marker at close range, clamps it to the margins and writes the distance.
 */
#include "guidance/LocationMarker.h"

#include "play/gameManager.h"

#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace game {

using platform::GameObject;

void LocationMarker::reflect(platform::Reflector<LocationMarker>& r) {
  r.describe("On an objective: an icon in the HUD over its screen position, with the distance in metres.");
  r.field("mapTemplate", &LocationMarker::mapTemplate)
      .instantiates()
      .field("offSet", &LocationMarker::offSet)
      .rule("mapTemplate is an Image with a UiRect whose first child has a Text", [](const LocationMarker& m, std::vector<platform::RuleFinding>& out) {
        const GameObject* t = m.mapTemplate.get();
        if (!t) {
          out.push_back({"mapTemplate", "needs a marker template"});
          return;
        }
        if (!t->getComponent<platform::Image>() || !t->getComponent<platform::UiRect>())
          out.push_back({"mapTemplate", "the template's root needs an Image and a UiRect"});
        const GameObject* label = t->child(0);
        if (!label || !label->getComponent<platform::Text>())
          out.push_back({"mapTemplate", "the template's first child needs a Text"});
      });
}

// The gameManager instance and its hud must be in place by now, since nothing here tries again
// later.
void LocationMarker::onStart() {
  GameObject* original = mapTemplate.get();
  gameManager* manager = gameManager::instance.get();
  GameObject* hud = manager ? manager->hud.get() : nullptr;
  const platform::Registry* registry = world().registry();
  if (!original || !hud || !registry) {
    platform::log::warningf("LocationMarker on \"{}\": {}; no marker is shown", name(),
                            !original ? "no marker template"
                            : !hud    ? "no gameplay HUD to hold the marker"
                                      : "no type registry to copy the template with");
    return;
  }
  GameObject* copy = platform::instantiate(world(), *registry, *original, hud);
  if (!copy) return;
  GameObject* label = copy->child(0);
  // These references decide whether the marker works at all: OnSet and onDisable do nothing
  // without image and text, and the step also needs the rect.
  img = platform::Ref<platform::Image>(copy->getComponent<platform::Image>());
  Meter = platform::Ref<platform::Text>(label ? label->getComponent<platform::Text>() : nullptr);
  rect_ = platform::Ref<platform::UiRect>(copy->getComponent<platform::UiRect>());
  if (!img || !Meter || !rect_)
    platform::log::warningf("LocationMarker on \"{}\": the marker template lacks its image, rect or text; "
                            "no marker is shown", name());
  // An onEnable that ran before the copy existed found img and Meter empty and did nothing, so the
  // marker is shown from here.
  OnSet();
}

void LocationMarker::onEnable() { OnSet(); }

void LocationMarker::onDisable() {
  platform::Image* image = img.get();
  platform::Text* meter = Meter.get();
  if (!image || !meter) return;
  image->gameObject().setActive(false);
  meter->gameObject().setActive(false);
}

void LocationMarker::OnSet() {
  platform::Image* image = img.get();
  platform::Text* meter = Meter.get();
  if (!image || !meter) return;
  image->gameObject().setActive(true);
  // Without a main camera the old viewpoint stays; the step binds one when it has none.
  if (platform::Camera* camera = platform::Camera::main(world())) targets = &camera->gameObject();
  image->gameObject().setActive(true);
  meter->gameObject().setActive(true);
}

void LocationMarker::onFixedUpdate() {
  platform::Camera* camera = platform::Camera::main(world());
  if (!camera) return;
  platform::Image* image = img.get();
  platform::Text* meter = Meter.get();
  platform::UiRect* rect = rect_.get();
  // Checked before anything is placed, so an incomplete copy is never moved.
  if (!image || !meter || !rect) return;
  // A viewpoint destroyed since (or never found) would freeze the marker for good.
  if (!targets) targets = &camera->gameObject();
  const platform::Transform& view = targets->transform();

  const platform::Vec2 size = rect->size;
  const auto& screen = world().system<platform::ScreenSystem>();
  // Read each step, so the margins follow a change of screen size.
  const int screenW = screen.width();
  const int screenH = screen.height();

  const platform::Vec3 objective = transform().position();
  const platform::Vec3 viewpoint = view.position();
  // The current main camera does the projection, while distance and facing come from targets,
  // which may be an earlier camera's object.
  const platform::Vec3 projected = camera->worldToScreenPoint(objective);
  float x = projected.x + offSet.x;
  float y = projected.y + offSet.y;

  // The rect is placed by its centre, so half its width plus half the margin stays clear on each
  // side. For a width of 50, minX is (50 + 150) * 0.5 = 100, and on a 1920-wide screen maxX is
  // 1820.
  const float minX = (size.x + kSideMargin) * 0.5f;
  const float maxX = static_cast<float>(screenW) - minX;
  // Behind the viewpoint the projection comes out mirrored, so the side flips.
  if (glm::dot(objective - viewpoint, view.forward()) < 0.0f)
    x = x < static_cast<float>(screenW / 2) ? maxX : minX;

  const float d = platform::math::distance(objective, viewpoint);
  // At 14.9 the marker is hidden, at 15 it shows. Position and text are still updated while
  // hidden, so it reappears in the right place.
  if (d < kShowDistance) {
    image->gameObject().setActive(false);
    meter->gameObject().setActive(false);
  } else if (d >= kShowDistance) {
    image->gameObject().setActive(true);
    meter->gameObject().setActive(true);
  }

  // The upper bound takes the horizontal margin, not the image height.
  const float minY = size.y * 0.5f;
  // With a width of 50 on a 1080-high screen this gives 1080 + 70 - 100 = 1050.
  const float maxY = (static_cast<float>(screenH) + kTopAllowance) - minX;
  // The engine's clamp stays defined when a marker wider than the screen crosses its bounds.
  x = platform::math::clamp(x, minX, maxX);
  // Clamped after the side flip, so the marker also ends up within the vertical bounds when the
  // objective is behind.
  y = platform::math::clamp(y, minY, maxY);
  rect->setScreenPosition(platform::Vec2(x, y));

  // Formatted from the truncated float: a cast to int would overflow on far objectives.
  meter->setText(fmt::format("{:.0f} M", std::trunc(d)));
}

}  // namespace game
