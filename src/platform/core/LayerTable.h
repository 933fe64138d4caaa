#pragma once
// Layer names: 32 layers, of which 0 "Default" and 2 "Ignore Raycast" are built in; the
// content (the catalogue) names the others. The catalogue reads its names with these
// rules, and each world's physics keeps the table it is given.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kLayerCount = 32;
inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerIgnoreRaycast = 2;

class LayerTable {
 public:
  static constexpr int kCount = kLayerCount;

  LayerTable();  // the built-in names only

  int nameToLayer(std::string_view name) const;     // -1 when no layer has that name
  const std::string& layerToName(int layer) const;  // "" when unnamed or out of range
  const std::array<std::string, kCount>& names() const { return names_; }
  // Why `layer` cannot be named `name`, or "" when it can: a layer out of range, a
  // built-in layer given another name than its own, or a name another layer holds. An
  // empty name clears an unnamed layer's name.
  std::string refusal(int layer, std::string_view name) const;
  // False (and logged with the refusal) when refused.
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

}  // namespace platform
