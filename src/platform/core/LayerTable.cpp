/*
 * Keeps layer names in one array indexed by layer number, with empty text for an unnamed layer;
 * renames pass through refusal, which keeps names unique, so a lookup by name has at most one
 * answer.
 */
#include "platform/core/LayerTable.h"

#include "platform/core/Log.h"

#include <fmt/core.h>

#include <algorithm>

namespace platform {

LayerTable::LayerTable() {
  names_[static_cast<std::size_t>(kLayerDefault)] = "Default";
  names_[static_cast<std::size_t>(kLayerIgnoreRaycast)] = "Ignore Raycast";
}

int LayerTable::nameToLayer(std::string_view name) const {
  // Unnamed layers hold empty text, so without this an empty name would match the first of them.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& LayerTable::layerToName(int layer) const {
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return names_[static_cast<std::size_t>(layer)];
}

std::string LayerTable::refusal(int layer, std::string_view name) const {
  if (layer < 0 || layer >= kCount) return fmt::format("there is no layer {}", layer);
  const std::string& current = names_[static_cast<std::size_t>(layer)];
  if (layer == kLayerDefault || layer == kLayerIgnoreRaycast)
    return name == current ? std::string() : fmt::format("layer {} is always '{}'", layer, current);
  // An empty name finds no holder, so several layers can be unnamed at once; a layer may also be
  // given the name it already has.
  const int holder = nameToLayer(name);
  if (holder >= 0 && holder != layer) return fmt::format("layer name '{}' is already layer {}", name, holder);
  return {};
}

bool LayerTable::setLayerName(int layer, std::string name) {
  if (const std::string why = refusal(layer, name); !why.empty()) {
    log::warningf("layers: {}", why);
    return false;
  }
  names_[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

std::uint32_t LayerTable::maskOf(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = nameToLayer(name);
    // Layer n sets bit n: layers 0 and 2 together give 1 | 4 = 5.
    if (layer >= 0)
      mask |= 1u << static_cast<unsigned>(layer);
    else if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      warned_.emplace_back(name);
      log::warningf("layers: no layer is named '{}'", name);
    }
  }
  return mask;
}

}  // namespace platform
