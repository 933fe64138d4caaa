/*
 * Reads and writes material colours by property name, sending the main colour to its own field and
 * other names to a map.
 */
#include "platform/render/Materials.h"

#include <string>

namespace platform::materials {

void setColor(Material& material, std::string_view property, const Color& value) {
  // The main colour never enters the map, and getColor() makes the same split, so the two must
  // change together.
  if (property == kMainColor) {
    material.color = value;
    return;
  }
  auto it = material.colors.find(property);
  if (it != material.colors.end())
    it->second = value;
  else
    material.colors.emplace(std::string(property), value);
}

std::optional<Color> getColor(const Material& material, std::string_view property) {
  if (property == kMainColor) return material.color;
  auto it = material.colors.find(property);
  if (it == material.colors.end()) return std::nullopt;
  return it->second;
}

std::shared_ptr<Material> instantiate(const std::shared_ptr<Material>& original) {
  if (!original) return nullptr;
  return std::make_shared<Material>(*original);
}

}  // namespace platform::materials
