#pragma once
// Assets named in scene content. Shared between the objects that use them; a
// renderer takes its own copy of a material (see render/).

#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class AssetKind : std::uint8_t { Texture, Sprite, AudioClip, Material };

struct Asset {
  virtual ~Asset() = default;
  std::string name;
};

struct Texture : Asset {
  int width = 0;
  int height = 0;
};

// What a sprite without pixels is drawn as: the content can give placeholder art a
// recognisable outline before the pictures exist.
enum class SpriteShape : std::uint8_t { Box, Star, Disc, Diamond };
constexpr const char* kSpriteShapeNames[] = {"box", "star", "disc", "diamond"};

struct Sprite : Asset {
  Vec2 nativeSize{0.0f};  // pixels
  std::shared_ptr<Texture> texture;
  // Without pixels: the outline drawn, its colour (times the image's) and the words it
  // shows in place of the sprite's name (none given: the name; "" for no words).
  SpriteShape shape = SpriteShape::Box;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::optional<std::string> caption;
};

struct AudioClip : Asset {
  float length = 0.0f;  // seconds
};

struct Material : Asset {
  Color color;
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureOffset{0.0f};
  Vec2 mainTextureScale{1.0f};
  std::map<std::string, Color, std::less<>> colors;  // "_EmissionColor", ...
  std::map<std::string, float, std::less<>> floats;
};

// "texture", "sprite", "clip", "material": as scene files name the kinds.
constexpr const char* assetKindName(AssetKind k) {
  switch (k) {
    case AssetKind::Texture: return "texture";
    case AssetKind::Sprite: return "sprite";
    case AssetKind::AudioClip: return "clip";
    case AssetKind::Material: return "material";
  }
  return "asset";
}

template <class A>
constexpr AssetKind assetKindOf();
template <>
constexpr AssetKind assetKindOf<Texture>() { return AssetKind::Texture; }
template <>
constexpr AssetKind assetKindOf<Sprite>() { return AssetKind::Sprite; }
template <>
constexpr AssetKind assetKindOf<AudioClip>() { return AssetKind::AudioClip; }
template <>
constexpr AssetKind assetKindOf<Material>() { return AssetKind::Material; }

}  // namespace platform
