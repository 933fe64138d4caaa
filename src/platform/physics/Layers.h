#pragma once
// The world's layer names. Layers 0 "Default" and 2 "Ignore Raycast" are fixed; the
// others are named by the content (the catalogue) through setLayerName.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

class LayerTable {
 public:
  static constexpr int kCount = 32;

  LayerTable();

  int nameToLayer(std::string_view name) const;  // -1 when no layer has that name
  const std::string& layerToName(int layer) const;  // "" when unnamed or out of range
  // False (and logged) for a layer out of range, a fixed layer given another name than
  // its own, or a name another layer holds. An empty name clears the layer's name.
  bool setLayerName(int layer, std::string name);
  // The bits of the named layers; an unknown name adds nothing (logged once per name).
  std::uint32_t maskOf(std::initializer_list<std::string_view> names) const;
  template <class... Names>
  std::uint32_t mask(const Names&... names) const {
    return maskOf({std::string_view(names)...});
  }

 private:
  std::array<std::string, kCount> names_;
  mutable std::vector<std::string> warned_;
};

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
