#pragma once
// Renderers: what an object would draw, and with which materials. Each renderer draws
// with its own material instances, copied from the shared assets it lists, so an effect
// that recolours one renderer leaves the asset and every other renderer alone.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class Reflector;

class Renderer : public Component {
 public:
  // The shared assets as scene content lists them. Code that replaces an entry here
  // gets a fresh instance of the new asset at the next material read.
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  static void reflect(Reflector<Renderer>& r);

  void onCreate() override;  // takes the instances

  // This renderer's instances, one per slot; a slot without an asset holds nullptr.
  const std::vector<std::shared_ptr<Material>>& materials();
  std::shared_ptr<Material> material();  // the first instance; nullptr when there is none
  Material* materialAt(int index);       // nullptr when out of range or empty
  int materialCount() const { return static_cast<int>(sharedMaterials.size()); }
  std::shared_ptr<Material> sharedMaterial() const;  // the first asset
  // What the slot draws with, read without taking an instance: the slot's instance, or
  // its asset while no instance has been taken for it yet. nullptr for an empty or
  // out-of-range slot.
  const Material* drawnMaterial(int index) const;

  // Each assigned asset is copied into a new instance; the asset itself is never
  // touched. setMaterial replaces the first slot only, as the other slots are not its.
  void setMaterial(std::shared_ptr<Material> shared);
  void setMaterials(std::vector<std::shared_ptr<Material>> shared);

  // Changes to this renderer's instance in `slot` that the render observers hear of
  // (when the value differs). False, with nothing changed, for a slot out of range or
  // without a material.
  bool setColor(int slot, std::string_view property, const Color& value);
  bool setMainTexture(int slot, std::shared_ptr<Texture> texture);
  bool setMainTextureOffset(int slot, const Vec2& offset);

 private:
  void sync();
  void changed(int slot, const Material& material, std::string_view property);

  std::vector<std::shared_ptr<Material>> instances_;
  std::vector<std::shared_ptr<Material>> copiedFrom_;  // the asset behind each instance
};

class MeshRenderer : public Renderer {
 public:
  static void reflect(Reflector<MeshRenderer>& r);
};

class SkinnedMeshRenderer : public Renderer {
 public:
  std::string sharedMesh;  // the mesh's name in the content

  static void reflect(Reflector<SkinnedMeshRenderer>& r);
};

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color;  // tint, multiplied with the material colour when drawn

  static void reflect(Reflector<SpriteRenderer>& r);
};

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  bool useWorldSpace = true;
  bool loop = false;

  static void reflect(Reflector<LineRenderer>& r);

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points start at the origin; a negative count is taken as 0.
  void setPositionCount(int count);
  void setPositions(std::vector<Vec3> points) { positions = std::move(points); }
  // Out of range: false (and logged), nothing written.
  bool setPosition(int index, const Vec3& point);
  Vec3 getPosition(int index) const;  // zero when out of range
  void setWidth(float start, float end);
};

}  // namespace platform
