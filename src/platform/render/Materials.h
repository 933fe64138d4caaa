#pragma once
// Material properties by shader name, as effects address them ("_Color",
// "_EmissionColor", "_FogColor"). "_Color" is the main colour; any other colour name is
// kept in Material::colors, whether or not a shader would read it.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/content/Assets.h"

namespace platform::materials {

inline constexpr std::string_view kMainColor = "_Color";
// Not shader names: how render observers name a change of the main texture or its offset.
inline constexpr std::string_view kMainTexture = "mainTexture";
inline constexpr std::string_view kMainTextureOffset = "mainTextureOffset";

void setColor(Material& material, std::string_view property, const Color& value);
std::optional<Color> getColor(const Material& material, std::string_view property);

// A copy that shares nothing mutable with the original (textures stay shared assets).
std::shared_ptr<Material> instantiate(const std::shared_ptr<Material>& original);

}  // namespace platform::materials
