/*
 * Gives each renderer private copies of its shared materials and reports changes made to them. The
 * non-const accessors call sync first, which brings the copies in line with the listed assets. The
 * property setters fetch the instance through materialAt, write only when the value differs, then
 * notify observers if a render system exists. LineRenderer adds bounds-checked access to its
 * points.
 */
#include "platform/render/Renderers.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Materials.h"
#include "platform/render/RenderSystem.h"

namespace platform {

void Renderer::reflect(Reflector<Renderer>& r) {
  r.field("sharedMaterials", &Renderer::sharedMaterials);
}

void Renderer::onCreate() { sync(); }

// Both private lists run parallel to sharedMaterials, and a slot is recopied only when its asset
// pointer changes. With [A, B] already copied, putting C in slot 1 leaves slot 0's instance,
// recolouring included, alone. Later edits inside an asset do not reach copies already taken.
void Renderer::sync() {
  const std::size_t n = sharedMaterials.size();
  instances_.resize(n);
  copiedFrom_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (copiedFrom_[i] == sharedMaterials[i]) continue;
    copiedFrom_[i] = sharedMaterials[i];
    instances_[i] = materials::instantiate(sharedMaterials[i]);
  }
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  sync();
  return instances_;
}

std::shared_ptr<Material> Renderer::material() {
  sync();
  return instances_.empty() ? nullptr : instances_.front();
}

// The pointer is borrowed: a later sync that replaces or drops the slot's instance may leave it
// dangling.
Material* Renderer::materialAt(int index) {
  sync();
  if (index < 0 || static_cast<std::size_t>(index) >= instances_.size()) return nullptr;
  return instances_[static_cast<std::size_t>(index)].get();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

const Material* Renderer::drawnMaterial(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= sharedMaterials.size()) return nullptr;
  const auto i = static_cast<std::size_t>(index);
  // Being const, this cannot sync, so an instance counts only if it was copied from the asset now
  // in the slot. After a direct replacement, the new asset is returned until the next sync.
  if (i < instances_.size() && instances_[i] && copiedFrom_[i] == sharedMaterials[i])
    return instances_[i].get();
  return sharedMaterials[i].get();
}

void Renderer::setMaterial(std::shared_ptr<Material> shared) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(shared));
  else
    sharedMaterials.front() = std::move(shared);
  // Assigning the asset already in the slot still gives a fresh copy of it.
  if (!copiedFrom_.empty()) copiedFrom_.front().reset();
  // A null asset matches the emptied record, so sync would skip the slot and keep the old instance
  // if it were not dropped here.
  if (!instances_.empty()) instances_.front().reset();
  sync();
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> shared) {
  sharedMaterials = std::move(shared);
  // Clearing both lists forces new copies even of unchanged assets, which discards earlier
  // recolouring.
  instances_.clear();
  copiedFrom_.clear();
  sync();
}

void Renderer::changed(int slot, const Material& material, std::string_view property) {
  if (auto* sys = world().findSystem<RenderSystem>())
    sys->notify([&](RenderObserver& o) { o.materialChanged(*this, slot, material, property); });
}

bool Renderer::setColor(int slot, std::string_view property, const Color& value) {
  Material* m = materialAt(slot);
  if (!m) return false;
  // An empty optional never equals a colour, so when getColor finds nothing the value is stored
  // and reported.
  if (materials::getColor(*m, property) == value) return true;
  materials::setColor(*m, property, value);
  changed(slot, *m, property);
  return true;
}

bool Renderer::setMainTexture(int slot, std::shared_ptr<Texture> texture) {
  Material* m = materialAt(slot);
  if (!m) return false;
  if (m->mainTexture == texture) return true;
  m->mainTexture = std::move(texture);
  changed(slot, *m, materials::kMainTexture);
  return true;
}

bool Renderer::setMainTextureOffset(int slot, const Vec2& offset) {
  Material* m = materialAt(slot);
  if (!m) return false;
  if (m->mainTextureOffset == offset) return true;
  m->mainTextureOffset = offset;
  changed(slot, *m, materials::kMainTextureOffset);
  return true;
}

void MeshRenderer::reflect(Reflector<MeshRenderer>& r) {
  r.describe("Draws its object with the given materials.");
  r.base<Renderer>();
}

void SkinnedMeshRenderer::reflect(Reflector<SkinnedMeshRenderer>& r) {
  r.describe("Draws an animated mesh with the given materials.");
  r.base<Renderer>().field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
}

void SpriteRenderer::reflect(Reflector<SpriteRenderer>& r) {
  r.describe("Draws a sprite in the world.");
  r.base<Renderer>()
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color);
}

void LineRenderer::reflect(Reflector<LineRenderer>& r) {
  r.describe("Draws a line through a list of points (the path line).");
  r.base<Renderer>()
      .field("positions", &LineRenderer::positions)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("loop", &LineRenderer::loop);
}

void LineRenderer::setPositionCount(int count) {
  // Growing from 2 to 5 keeps the first two points and zeroes the other three; shrinking cuts from
  // the end.
  positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0u, Vec3(0.0f));
}

bool LineRenderer::setPosition(int index, const Vec3& point) {
  if (index < 0 || index >= positionCount()) {
    log::warningf("LineRenderer on '{}': point {} is out of range (count {})", gameObject().path(),
                  index, positionCount());
    return false;
  }
  positions[static_cast<std::size_t>(index)] = point;
  return true;
}

// Unlike setPosition, a bad index is not logged, and the zero returned looks like a real point at
// the origin.
Vec3 LineRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0.0f);
  return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::setWidth(float start, float end) {
  startWidth = start;
  endWidth = end;
}

}  // namespace platform
