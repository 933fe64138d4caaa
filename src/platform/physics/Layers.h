#pragma once
// The world's layer names: its physics system's table (see core/LayerTable.h), named
// by the content through setLayerName.

#include "platform/core/LayerTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class World;

// The table of a world (its physics system's).
struct Layers {
  static LayerTable& of(World& world);
  static int nameToLayer(World& world, std::string_view name) { return of(world).nameToLayer(name); }
  static const std::string& layerToName(World& world, int layer) { return of(world).layerToName(layer); }
  template <class... Names>
  static std::uint32_t mask(World& world, const Names&... names) {
    return of(world).mask(names...);
  }
};

}  // namespace platform
