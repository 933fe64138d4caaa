/*
 * Publishes itself through a static reference on start and copies a template into the world on
 * request. DroppedFx copies only DropedEffect; ConfettiEffect is just held here.
 */
#include "effects/scary/EffectsContainer.h"

#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

void EffectsContainer::reflect(platform::Reflector<EffectsContainer>& r) {
  r.describe("Copies its DropedEffect template at a place (DroppedFx).");
  r.instance(&EffectsContainer::instance)
      .help("Templates: copies come out where DroppedFx says")
      .field("DropedEffect", &EffectsContainer::DropedEffect)
      .instantiates()
      .field("ConfettiEffect", &EffectsContainer::ConfettiEffect)
      .op("DroppedFx", &EffectsContainer::DroppedFx);
}

// Before this has run, callers can find the reference empty; a container started later replaces
// it.
void EffectsContainer::onStart() { instance = platform::Ref<EffectsContainer>(this); }

void EffectsContainer::DroppedFx(const platform::Vec3& pos, const platform::Quat& rot) {
  platform::GameObject* effect = DropedEffect.get();
  const platform::Registry* registry = world().registry();
  // Copying needs both the template and the type registry. If both are missing, the warning names
  // only the template.
  if (!effect || !registry) {
    platform::log::warningf("EffectsContainer on '{}': {}; nothing dropped", gameObject().path(),
                            effect ? "no type registry to copy with" : "no dropped effect set");
    return;
  }
  platform::instantiate(world(), *registry, *effect, pos, rot);
}

}  // namespace game
