/*
 * Maps the 32 layer numbers to names and builds bit masks from names. The constructor sets the two
 * fixed names first, and setLayerName then refuses to change them or to give one name to two
 * layers, so a lookup has at most one answer. Layers::of reaches the table through the world's
 * PhysicsSystem.
 */
#include "platform/physics/Layers.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

namespace platform {

LayerTable::LayerTable() {
  names_[static_cast<std::size_t>(kLayerDefault)] = "Default";
  names_[static_cast<std::size_t>(kLayerIgnoreRaycast)] = "Ignore Raycast";
}

int LayerTable::nameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& LayerTable::layerToName(int layer) const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return names_[static_cast<std::size_t>(layer)];
}

bool LayerTable::setLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    log::warningf("layers: there is no layer {}", layer);
    return false;
  }
  if (layer == kLayerDefault || layer == kLayerIgnoreRaycast) {
    if (name == names_[static_cast<std::size_t>(layer)]) return true;
    log::warningf("layers: layer {} is always '{}'", layer, names_[static_cast<std::size_t>(layer)]);
    return false;
  }
  // An empty name finds no holder, so many layers can be unnamed at once.
  const int holder = nameToLayer(name);
  if (holder >= 0 && holder != layer) {
    log::warningf("layers: '{}' is already layer {}", name, holder);
    return false;
  }
  names_[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

std::uint32_t LayerTable::maskOf(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = nameToLayer(name);
    if (layer >= 0)
      mask |= 1u << static_cast<unsigned>(layer);
    else if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      warned_.emplace_back(name);
      log::warningf("layers: no layer is named '{}'", name);
    }
  }
  return mask;
}

LayerTable& Layers::of(World& world) { return world.system<PhysicsSystem>().layers(); }

}  // namespace platform
