/*
 * Registers each scene twice, the builder under the entry's name and the entry itself in the
 * catalogue, reading the name before the entry is moved.
 */
#include "platform/content/CataloguedScenes.h"

namespace platform {

void CataloguedScenes::add(SceneEntry entry, Builder builder) {
  if (entry.mode > 0 && !entry.kind) entry.kind = SceneKind::Gameplay;
  code_.add(entry.name, std::move(builder));
  catalogue_.scenes.push_back(std::move(entry));
}

void CataloguedScenes::add(std::string name, Builder builder) {
  SceneEntry entry;
  entry.name = std::move(name);
  add(std::move(entry), std::move(builder));
}

}  // namespace platform
