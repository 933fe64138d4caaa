/*
 * Turns the world's components into a SceneFrame: box, sphere and cylinder instances, ribbon
 * triangles, lights, fog and camera matrices. extractScene() sets the camera first, because
 * Builder takes depths from the view and ribbons turn towards the eye, then walks the components
 * once and gives each to the first branch that fits. Horses, riders and characters are put
 * together from primitives, sized by a collider or the object's scale. Standing riders follow
 * after the walk, and the transparent list is sorted last, when it is complete.
 */
#include "window/SceneDraw.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavWalkable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Geometry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Materials.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderers.h"
#include "platform/services/HorseRiderController.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace window {

using platform::Color;
using platform::GameObject;
using platform::Vec3;
namespace geometry = platform::physics::geometry;

namespace {

constexpr glm::vec4 kHorseColor{0.50f, 0.30f, 0.16f, 1.0f};
constexpr glm::vec4 kManeColor{0.16f, 0.10f, 0.07f, 1.0f};
constexpr glm::vec4 kShirtColor{0.20f, 0.36f, 0.72f, 1.0f};
constexpr glm::vec4 kTrouserColor{0.85f, 0.82f, 0.72f, 1.0f};
constexpr glm::vec4 kSkinColor{0.93f, 0.76f, 0.60f, 1.0f};
constexpr glm::vec4 kPersonColor{0.75f, 0.45f, 0.30f, 1.0f};
// The alpha is far below the 0.999 limit in Builder::add(), so trigger zones go to the transparent
// list and get sorted.
constexpr glm::vec4 kTriggerColor{1.0f, 0.9f, 0.2f, 0.18f};

glm::vec4 toVec(const Color& c) { return glm::vec4(c.r, c.g, c.b, c.a); }

// The rgb of `emission` is the emitted colour; its w is a flag, not an alpha: 1 when the material
// has a main texture.
struct Look {
  glm::vec4 color{1.0f};
  glm::vec4 emission{0.0f};
};

// The fallback counts only when there is no material at all. A material's colour replaces it
// whole, alpha included.
Look lookOf(const platform::Material* m, glm::vec4 fallback) {
  Look look;
  look.color = fallback;
  if (!m) return look;
  look.color = toVec(m->color);
  if (auto e = platform::materials::getColor(*m, "_EmissionColor"))
    look.emission = glm::vec4(e->r, e->g, e->b, 0.0f);
  // Has to follow the emission colour, which writes w as 0 and would wipe the flag.
  if (m->mainTexture) look.emission.w = 1.0f;
  return look;
}

bool finite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

// Adds scaled unit meshes to a frame it holds by reference, so the frame must outlive it. The
// frame's camera has to be set before the first add(), which reads the view for the depth.
class Builder {
 public:
  Builder(SceneFrame& out) : out_(out) {}

  void add(MeshKind mesh, const glm::mat4& model, const Look& look) {
    // The alpha test is written as !(w > 0) so that NaN is dropped together with zero and negative
    // values.
    if (!finite(model) || !(look.color.w > 0.0f)) return;
    Instance inst{model, look.color, look.emission};
    if (look.color.w >= 0.999f) {
      out_.opaque[static_cast<std::size_t>(mesh)].push_back(inst);
      return;
    }
    // Column 3 is the translation. The view is left-handed, so the z of the centre grows away from
    // the camera. Without a camera each depth is 0 and the stable sort keeps the order of adding.
    const glm::vec3 centre(model[3]);
    const float depth = out_.hasCamera ? (out_.view * glm::vec4(centre, 1.0f)).z : 0.0f;
    out_.transparent.push_back(SortedInstance{mesh, inst, depth});
  }

  // A box of `halfExtents` on the basis columns around `center`.
  void box(const glm::vec3& center, const glm::mat3& basis, const glm::vec3& halfExtents, const Look& look) {
    glm::mat4 m(1.0f);
    // The box mesh is 1 across, so a column carries the full extent: a half extent of 0.5 gives a
    // column of length 1.
    for (int i = 0; i < 3; ++i) m[i] = glm::vec4(basis[i] * (halfExtents[i] * 2.0f), 0.0f);
    m[3] = glm::vec4(center, 1.0f);
    add(MeshKind::Box, m, look);
  }

  void sphere(const glm::vec3& center, float radius, const Look& look) {
    // The sphere mesh has radius 1, so the radius itself is the scale. This constructor also puts
    // the radius in the bottom right corner; the next line sets that back to 1, without which the
    // homogeneous divide would cancel the scale.
    glm::mat4 m(radius);
    m[3] = glm::vec4(center, 1.0f);
    add(MeshKind::Sphere, m, look);
  }

  // A cylinder from a to b; nothing for a zero-length one.
  void cylinder(const glm::vec3& a, const glm::vec3& b, float radius, const Look& look) {
    const glm::vec3 axis = b - a;
    const float length = glm::length(axis);
    if (!(length > 1e-6f)) return;
    const glm::vec3 y = axis / length;
    // The helper must not run along the axis, or the cross product vanishes. World up serves until
    // the axis is nearly upright (0.9 or more in y); then x takes over.
    const glm::vec3 helper = std::fabs(y.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x * radius, 0.0f);
    // The y column keeps the whole length of the axis while x and z take the radius, as the mesh
    // is 1 tall with radius 1 and centred on its origin. That is why the translation is the
    // midpoint.
    m[1] = glm::vec4(axis, 0.0f);
    m[2] = glm::vec4(z * radius, 0.0f);
    m[3] = glm::vec4((a + b) * 0.5f, 1.0f);
    add(MeshKind::Cylinder, m, look);
  }

  void capsule(const glm::vec3& a, const glm::vec3& b, float radius, const Look& look) {
    cylinder(a, b, radius, look);
    sphere(a, radius, look);
    // When both ends meet, cylinder() has drawn nothing and the first sphere is the whole shape. A
    // second one on the same spot would blend twice if the look is transparent.
    if (glm::length(b - a) > 1e-6f) sphere(b, radius, look);
  }

  void placed(const geometry::Placed& p, const Look& look) {
    switch (p.type) {
      case platform::physics::ShapeType::Box: box(p.center, p.basis, p.halfExtents, look); break;
      case platform::physics::ShapeType::Sphere: sphere(p.center, p.radius, look); break;
      case platform::physics::ShapeType::Capsule: capsule(p.segmentA, p.segmentB, p.radius, look); break;
    }
  }

 private:
  SceneFrame& out_;
};

platform::physics::Pose poseOf(const platform::Transform& t) {
  platform::physics::Pose pose;
  pose.position = t.position();
  pose.rotation = t.rotation();
  pose.scale = t.lossyScale();
  return pose;
}

// The shape a mesh renderer stands for: a solid collider, else a trigger, else the
// navigation box, else a unit box on the transform.
geometry::Placed shapeOf(const GameObject& o) {
  // The first solid collider returns at once; a trigger is only remembered, because a solid one
  // may still follow it.
  const platform::Collider* trigger = nullptr;
  for (const platform::Collider* c : o.getComponents<platform::Collider>()) {
    if (!c->triggerFlag()) return geometry::place(c->localShape(), c->bodyPose());
    if (!trigger) trigger = c;
  }
  if (trigger) return geometry::place(trigger->localShape(), trigger->bodyPose());
  if (const auto* nav = o.getComponent<platform::NavWalkable>())
    return geometry::place(platform::physics::Shape::box(nav->center, nav->size), poseOf(o.transform()));
  return geometry::place(platform::physics::Shape::box(Vec3(0.0f), Vec3(1.0f)), poseOf(o.transform()));
}

// Callers also use a null result to tell that an object has no drawable body of its own. Line
// renderers are passed over, so an object with nothing but a line counts as bodiless.
const platform::Material* firstMaterial(const GameObject& o) {
  for (const platform::Renderer* r : o.getComponents<platform::Renderer>()) {
    if (dynamic_cast<const platform::LineRenderer*>(r)) continue;
    if (r->enabled() && r->materialCount() > 0) return r->drawnMaterial(0);
  }
  return nullptr;
}

// The model parts the content names by mesh: a horse's body, mane, saddle and tail, and a
// rider. They have no geometry here, so they colour the figures drawn in their place.
enum class Part { None, HorseBody, HorseMane, HorseSaddle, HorseTail, Rider };

// Only skinned renderers with exactly these mesh names are parts. Others give None and are left to
// the ordinary shape drawing in extractScene().
Part partOf(const platform::Renderer& r) {
  const auto* skinned = dynamic_cast<const platform::SkinnedMeshRenderer*>(&r);
  if (!skinned) return Part::None;
  const std::string& mesh = skinned->sharedMesh;
  if (mesh == "HorseBody") return Part::HorseBody;
  if (mesh == "HorseMane") return Part::HorseMane;
  if (mesh == "HorseSaddle") return Part::HorseSaddle;
  if (mesh == "HorseTail") return Part::HorseTail;
  if (mesh == "Rider") return Part::Rider;
  return Part::None;
}

// The drawn material of the first active child part of that kind.
const platform::Material* partMaterial(const GameObject& o, Part part) {
  // Looks at direct children only; a part deeper in the hierarchy is not found.
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const GameObject* child = o.child(i);
    if (!child || !child->activeInHierarchy()) continue;
    for (const platform::Renderer* r : child->getComponents<platform::Renderer>())
      if (r->enabled() && r->materialCount() > 0 && partOf(*r) == part) return r->drawnMaterial(0);
  }
  return nullptr;
}

// A rider's clothes and skin: the shirt in its given colour, the rest at its alpha.
struct RiderLooks {
  Look shirt, trousers, skin;
};
RiderLooks riderLooks(const glm::vec4& shirtColor) {
  RiderLooks l;
  l.shirt.color = shirtColor;
  l.trousers.color = glm::vec4(glm::vec3(kTrouserColor), shirtColor.w);
  l.skin.color = glm::vec4(glm::vec3(kSkinColor), shirtColor.w);
  return l;
}

// A horse (or any animal the controller drives), sized to its controller's capsule and
// facing the object's forward axis, legs swinging with its speed. A horse model without a
// controller (a showroom's) stands at its object, as tall as its collider.
void addHorse(Builder& b, const GameObject& o, const platform::AnimalController* horse, double gameTime) {
  const auto* cc = o.getComponent<platform::CharacterController>();
  // These defaults stand when there is neither a controller nor a box collider to measure.
  float height = 1.8f;
  glm::vec3 foot = o.transform().position();
  float speed = 0.0f;
  if (cc) {
    const geometry::Placed p = geometry::place(cc->localShape(), cc->bodyPose());
    // Tip to tip is twice the half segment plus the radius: 0.5 and 0.4 give 1.8. The foot lies
    // half of that under the centre, along world y.
    height = 2.0f * (p.halfSegment + p.radius);
    foot = p.center - glm::vec3(0.0f, height * 0.5f, 0.0f);
    const Vec3 v = cc->velocity();
    // Only the level part of the velocity counts, so a fall does not set the legs swinging.
    speed = std::sqrt(v.x * v.x + v.z * v.z);
  } else if (const auto* box = o.getComponent<platform::BoxCollider>()) {
    height = box->size.y * o.transform().lossyScale().y;
  }
  if (!(height > 1e-3f) || !std::isfinite(height)) return;
  const glm::quat facing = o.transform().rotation();
  const glm::mat3 basis = glm::mat3_cast(facing);
  // Takes coordinates in units of the height, from the foot, with +z the way the horse faces: y
  // 0.58 on a horse 1.8 tall is 1.044 up.
  const auto at = [&](float x, float y, float z) { return foot + basis * (glm::vec3(x, y, z) * height); };
  Look coat;
  coat.color = kHorseColor;
  // The coat comes from a HorseBody child, else from the object's own first material, else it is
  // the built-in colour.
  if (const platform::Material* m = partMaterial(o, Part::HorseBody))
    coat = lookOf(m, kHorseColor);
  else if (const platform::Material* own = firstMaterial(o))
    coat = lookOf(own, kHorseColor);
  Look dark;
  // Mane, saddle, shadow and rider all take the coat's alpha, so a half faded horse fades as one
  // figure.
  dark.color = glm::vec4(glm::vec3(kManeColor), coat.color.w);
  if (const platform::Material* m = partMaterial(o, Part::HorseMane)) {
    dark = lookOf(m, kManeColor);
    dark.color.w = coat.color.w;
  }
  if (const platform::Material* m = partMaterial(o, Part::HorseSaddle)) {
    Look saddle = lookOf(m, kManeColor);
    saddle.color.w = coat.color.w;
    b.box(at(0.0f, 0.755f, -0.02f), basis, glm::vec3(0.19f, 0.03f, 0.17f) * height, saddle);
  }

  // A soft shadow on the ground keeps a small figure easy to find.
  Look shadow;
  shadow.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.28f * coat.color.w);
  // Lifted a little so the slab does not share a plane with the ground: at height 1.8 it spans
  // about 0.029 to 0.043 above the foot.
  b.box(foot + glm::vec3(0.0f, 0.02f * height, 0.0f), basis, glm::vec3(0.16f, 0.004f, 0.45f) * height, shadow);

  // Body and neck.
  b.capsule(at(0.0f, 0.58f, -0.28f), at(0.0f, 0.58f, 0.28f), 0.17f * height, coat);
  b.cylinder(at(0.0f, 0.64f, 0.30f), at(0.0f, 0.93f, 0.50f), 0.075f * height, coat);
  // A positive turn about x takes +z towards -y, so 35 degrees lowers the muzzle. The mane's -56
  // degrees runs it up along the neck, which rises 0.29 over 0.20 forward, about 55 degrees.
  const glm::mat3 headBasis = basis * glm::mat3_cast(glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)));
  b.box(at(0.0f, 0.93f, 0.60f), headBasis, glm::vec3(0.065f, 0.07f, 0.15f) * height, coat);
  b.box(at(0.0f, 0.88f, 0.41f), basis * glm::mat3_cast(glm::angleAxis(glm::radians(-56.0f), glm::vec3(1, 0, 0))),
        glm::vec3(0.02f, 0.03f, 0.17f) * height, dark);
  b.cylinder(at(0.0f, 0.66f, -0.44f), at(0.0f, 0.34f, -0.52f), 0.03f * height, dark);

  // Legs: diagonal pairs swing together, as in a trot.
  const float swing = std::min(speed / 6.0f, 1.0f) * glm::radians(28.0f);
  // The phase comes straight from the game time, with nothing stored between frames. The fmod is
  // done in double so that a long running clock keeps its fraction when narrowed to float. At
  // speed 6 the rate is 1.2 + 2.1 = 3.3 cycles per unit of time with the full 28 degree swing; at
  // speed 0 the swing is 0 and the legs stand still.
  const float phase = static_cast<float>(std::fmod(gameTime * static_cast<double>(1.2f + speed * 0.35f), 1.0)) *
                      2.0f * platform::math::kPi;
  const float hipY = 0.52f;
  const float legLength = 0.50f;
  for (int i = 0; i < 4; ++i) {
    // Legs 0 and 1 are the front ones, 0 and 2 those on the -x side. Legs 0 and 3 share one sign
    // and 1 and 2 the other, which makes the pairs diagonal.
    const float x = (i % 2 == 0) ? -0.10f : 0.10f;
    const float z = (i < 2) ? 0.26f : -0.26f;
    const float sign = ((i == 0 || i == 3) ? 1.0f : -1.0f);
    const float angle = std::sin(phase) * swing * sign;
    const glm::vec3 hip = at(x, hipY, z);
    // At angle 0 the leg hangs straight down and the hoof's centre ends 0.52 - 0.50 = 0.02 of the
    // height above the foot; the sine moves it forwards or back.
    const glm::vec3 down = basis * glm::vec3(0.0f, -std::cos(angle), std::sin(angle));
    const glm::vec3 hoof = hip + down * (legLength * height);
    b.cylinder(hip, hoof, 0.045f * height, coat);
    b.sphere(hoof, 0.05f * height, dark);
  }

  // The rider, while mounted and not drawn by a body of its own; a rider model on the seat
  // gives its colour.
  if (!horse || !horse->mounted) return;
  // May be null even on a mounted horse; the figure is then drawn in the default shirt colour.
  const GameObject* rider = horse->rider.get();
  if (rider && rider->activeInHierarchy() &&
      (firstMaterial(*rider) || rider->getComponent<platform::CharacterController>()))
    return;
  const platform::Material* riderModel = rider && rider->activeInHierarchy() ? partMaterial(*rider, Part::Rider) : nullptr;
  // On the back: a mount point set higher than the figure's back would leave a gap.
  glm::vec3 seat = at(0.0f, 0.76f, -0.02f);
  if (const GameObject* mount = horse->mountPoint.get()) {
    const glm::vec3 m = mount->transform().position();
    // The mount point decides x and z, but its height is capped at the back. On an upright horse
    // 1.8 tall the cap is 1.368 above the foot: a mount at 1.6 comes down to it, one at 1.2 stays.
    seat = glm::vec3(m.x, std::min(m.y, seat.y), m.z);
  }
  const float r = height / 1.8f;  // the rider is sized with the horse
  // The vec3 drops the alpha of the rider's material; the next line puts the coat's in its place.
  const glm::vec3 shirtColor(riderModel ? lookOf(riderModel, kShirtColor).color : kShirtColor);
  const auto [shirt, trousers, skin] = riderLooks(glm::vec4(shirtColor, coat.color.w));
  const glm::vec3 up = basis[1];
  const glm::vec3 side = basis[0];
  b.capsule(seat + up * (0.14f * r), seat + up * (0.46f * r), 0.16f * r, shirt);
  b.sphere(seat + up * (0.76f * r), 0.13f * r, skin);
  for (float s : {-1.0f, 1.0f}) {
    const glm::vec3 hip = seat + side * (s * 0.16f * r) + up * (0.08f * r);
    // In units of the horse's height the knee is 0.30 / 1.8 = 0.167 out to the side, about the
    // body's radius of 0.17, so the lower legs hang along its flanks.
    const glm::vec3 knee = seat + side * (s * 0.30f * r) - up * (0.22f * r) + basis[2] * (0.10f * r);
    const glm::vec3 foot2 = seat + side * (s * 0.30f * r) - up * (0.60f * r);
    b.cylinder(hip, knee, 0.06f * r, trousers);
    b.cylinder(knee, foot2, 0.055f * r, trousers);
  }
}

// A rider model standing on its own (a selection screen's): legs, body and head, in its
// material's colour, as tall as a person times the object's scale.
void addStandingRider(Builder& b, const GameObject& o, const platform::Material* material) {
  const float h = 1.8f * o.transform().lossyScale().y;
  // A zero, negative, NaN or infinite scale draws nothing.
  if (!(h > 1e-3f) || !std::isfinite(h)) return;
  const glm::mat3 basis = glm::mat3_cast(o.transform().rotation());
  const glm::vec3 foot = o.transform().position();
  const auto at = [&](float x, float y) { return foot + basis * (glm::vec3(x, y, 0.0f) * h); };
  // With no horse to follow, the material's own alpha holds for the whole figure.
  const auto [shirt, trousers, skin] = riderLooks(material ? lookOf(material, kShirtColor).color : kShirtColor);
  for (float side : {-1.0f, 1.0f}) b.cylinder(at(side * 0.07f, 0.5f), at(side * 0.07f, 0.03f), 0.05f * h, trousers);
  b.capsule(at(0.0f, 0.58f), at(0.0f, 0.78f), 0.11f * h, shirt);
  // The top of the head is at 0.92 + 0.07 = 0.99 of h, so the figure fills its height.
  b.sphere(at(0.0f, 0.92f), 0.07f * h, skin);
}

// A capsule for a walking character that has no renderer of its own.
void addCharacter(Builder& b, const platform::CharacterController& cc) {
  const geometry::Placed p = geometry::place(cc.localShape(), cc.bodyPose());
  Look body;
  body.color = kPersonColor;
  b.capsule(p.segmentA, p.segmentB, p.radius, body);
}

// Builds a flat strip that faces the camera. Each point gets a left and a right edge half the
// width away, square to both the line and the direction to the eye, and each segment becomes two
// triangles. Vertices are written only after the points and widths have proved finite, so a bad
// line is left out whole.
void addRibbon(SceneFrame& out, const platform::LineRenderer& line) {
  const auto& points = line.positions;
  if (points.size() < 2) return;
  std::vector<glm::vec3> world;
  world.reserve(points.size() + 1);
  const glm::mat4 toWorld = line.useWorldSpace ? glm::mat4(1.0f) : line.transform().localToWorld();
  for (const Vec3& p : points) {
    world.emplace_back(toWorld * glm::vec4(p, 1.0f));
    if (!std::isfinite(world.back().x) || !std::isfinite(world.back().y) || !std::isfinite(world.back().z)) return;
  }
  if (!std::isfinite(line.startWidth) || !std::isfinite(line.endWidth)) return;
  // Closes the loop by repeating the first point. It has to come before the length is summed, so
  // that the closing segment counts in the width blend.
  if (line.loop) world.push_back(world.front());
  float total = 0.0f;
  for (std::size_t i = 1; i < world.size(); ++i) total += glm::distance(world[i - 1], world[i]);
  const glm::vec4 colour = lookOf(line.drawnMaterial(0), glm::vec4(1.0f)).color;
  if (!(colour.w > 0.0f)) return;
  std::vector<glm::vec3> left(world.size()), right(world.size());
  float run = 0.0f;
  for (std::size_t i = 0; i < world.size(); ++i) {
    if (i > 0) run += glm::distance(world[i - 1], world[i]);
    // An end point stands in for its missing neighbour. Inner points take their direction across
    // both neighbours, and adjacent quads share the resulting edge, so the strip has no gaps at
    // bends.
    const glm::vec3 prev = world[i > 0 ? i - 1 : i];
    const glm::vec3 next = world[i + 1 < world.size() ? i + 1 : i];
    glm::vec3 tangent = next - prev;
    // This and the tests below catch directions that vanish: neighbours on one spot, the eye on
    // the point, or a line aimed straight at the eye. Without a substitute, normalize() would
    // divide by zero and put NaN in the vertices.
    if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 toEye = out.cameraPosition - world[i];
    if (glm::length(toEye) < 1e-6f) toEye = glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 side = glm::cross(tangent, toEye);
    if (glm::length(side) < 1e-6f) side = glm::cross(tangent, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(side) < 1e-6f) side = glm::vec3(1.0f, 0.0f, 0.0f);
    // The share of the length covered, not of the points: points at 0, 1 and 4 give 0, 0.25 and 1,
    // so a width going from 1 to 3 is 1.5 at the middle one. A line of no length keeps the start
    // width.
    const float t = total > 0.0f ? run / total : 0.0f;
    const float width = platform::math::lerp(line.startWidth, line.endWidth, t);
    side = glm::normalize(side) * (width * 0.5f);
    left[i] = world[i] - side;
    right[i] = world[i] + side;
  }
  for (std::size_t i = 1; i < world.size(); ++i) {
    // Two triangles sharing the diagonal from left[i - 1] to right[i], written out in full as
    // there is no index list.
    const glm::vec3 quad[6] = {left[i - 1], right[i - 1], right[i], left[i - 1], right[i], left[i]};
    for (const auto& q : quad) out.ribbons.push_back(RibbonVertex{q, colour});
  }
}

// A cheap integer hash, so a burst looks the same every time it plays.
float unitHash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // The low 24 bits fit a float exactly, so the result runs evenly from 0 to 1, both ends
  // included.
  return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Keeps no particle state: each piece's path is worked out from its hash and the time within the
// period. The cycle follows the world clock, not the moment the system began to play, and restarts
// every 1.4 units of it.
void addBurst(Builder& b, const platform::ParticleSystem& ps, double gameTime, std::uint32_t seed) {
  constexpr int kPieces = 28;
  constexpr float kPeriod = 1.4f;
  static constexpr glm::vec4 kPalette[] = {{1.0f, 0.3f, 0.3f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f},
                                           {0.3f, 0.8f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.4f, 1.0f},
                                           {1.0f, 0.5f, 0.9f, 1.0f}};
  const glm::vec3 origin = ps.transform().position();
  const float t = static_cast<float>(std::fmod(gameTime, static_cast<double>(kPeriod)));
  for (int i = 0; i < kPieces; ++i) {
    // Each piece draws from n, n + 1 and n + 2, and the stride of 7919 keeps those apart from its
    // neighbours' numbers. The unsigned arithmetic may wrap, which is well defined.
    const auto n = seed * 131u + static_cast<std::uint32_t>(i) * 7919u;
    const float yaw = unitHash(n) * 2.0f * platform::math::kPi;
    const float lift = 0.4f + unitHash(n + 1u) * 0.6f;
    const float speed = 2.0f + unitHash(n + 2u) * 3.0f;
    // More lift leaves less sideways speed: a lift of 0.4 gives 0.8 outwards and 0.64 up, a lift
    // of 1 gives 0.5 and 1.6, both then multiplied by the speed.
    const glm::vec3 v(std::cos(yaw) * (1.0f - lift * 0.5f), lift * 1.6f, std::sin(yaw) * (1.0f - lift * 0.5f));
    const glm::vec3 p = origin + v * (speed * t) + glm::vec3(0.0f, -4.9f * t * t, 0.0f);
    // Shrinks from 0.20 to 0.02 over the period; the constant keeps the box from collapsing to
    // nothing.
    const float size = 0.18f * (1.0f - t / kPeriod) + 0.02f;
    Look look;
    look.color = kPalette[static_cast<std::size_t>(i) % std::size(kPalette)];
    look.emission = glm::vec4(glm::vec3(look.color) * 0.5f, 0.0f);
    const glm::mat3 spin = glm::mat3_cast(glm::angleAxis(t * 6.0f + yaw, glm::normalize(v)));
    b.box(p, spin, glm::vec3(size, size * 0.3f, size), look);
  }
}

}  // namespace

// Resets the lists and the camera flag only. View, projection, camera position and clear colour
// keep their last values until a camera sets them, which is why Builder::add() asks hasCamera
// before it uses the view.
void SceneFrame::clear() {
  hasCamera = false;
  lights.clear();
  for (auto& list : opaque) list.clear();
  transparent.clear();
  ribbons.clear();
}

std::size_t SceneFrame::instanceCount() const {
  std::size_t n = transparent.size();
  for (const auto& list : opaque) n += list.size();
  return n;
}

glm::mat4 viewMatrix(const platform::Transform& camera) {
  // The inverse of the camera's pose: move the world back first, then turn it back. The conjugate
  // is the inverse only for a unit quaternion. The camera's scale plays no part.
  return glm::mat4_cast(glm::conjugate(camera.rotation())) * glm::translate(glm::mat4(1.0f), -camera.position());
}

glm::mat4 projectionMatrix(const platform::Camera& camera) {
  // The same guards as the camera's own projection.
  const float fov = std::isfinite(camera.fieldOfView) ? platform::math::clamp(camera.fieldOfView, 0.01f, 179.99f)
                                                      : 60.0f;
  float nearPlane = camera.nearClipPlane;
  // The tests here are written as !(a > b) so that NaN takes the fallback too. A far plane that is
  // not beyond the near one, say both 0.3, becomes 1000.3.
  if (!(nearPlane > 0.0f)) nearPlane = 0.01f;
  float farPlane = camera.farClipPlane;
  if (!(farPlane > nearPlane)) farPlane = nearPlane + 1000.0f;
  float aspect = camera.aspect();
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 16.0f / 9.0f;
  // Left-handed with depth from -1 to 1, the range GL clips to. It must match viewMatrix(), where
  // +z lies in front of the camera.
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearPlane, farPlane);
}

void extractScene(platform::World& world, const SceneOptions& options, SceneFrame& out) {
  out.clear();
  const platform::RenderSettings& settings = world.system<platform::RenderSystem>().settings();
  out.fog = settings.fog;
  out.fogColor = toVec(settings.fogColor);
  out.fogMode = settings.fogMode;
  out.fogDensity = settings.fogDensity;
  out.fogStart = settings.fogStartDistance;
  out.fogEnd = settings.fogEndDistance;
  out.ambient = glm::vec3(settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);

  if (platform::Camera* cam = platform::Camera::main(world); cam && cam->gameObject().activeInHierarchy()) {
    out.hasCamera = true;
    out.view = viewMatrix(cam->transform());
    out.projection = projectionMatrix(*cam);
    out.cameraPosition = cam->transform().position();
    out.clearColor = toVec(cam->backgroundColor);
    // A skybox counts only by its material's colour, which takes the place of the camera's
    // background.
    if (settings.skybox) out.clearColor = toVec(settings.skybox->color);
    out.clearColor.w = 1.0f;
  }

  Builder b(out);
  const double now = world.time().time;
  std::uint32_t seed = 0;
  // Rider models on a horse's seat ride with its figure; the others stand, once every
  // horse's seat is known.
  std::vector<const GameObject*> seats;
  std::vector<std::pair<const GameObject*, const platform::Material*>> riders;
  world.forEachComponent([&](platform::Component& c) {
    // Counted before the early returns, so switching a component off does not change the seeds,
    // and with them the bursts, of those after it.
    ++seed;
    if (!c.isActiveAndEnabled()) return;
    const GameObject& o = c.gameObject();
    if (auto* light = dynamic_cast<platform::Light*>(&c)) {
      // Other kinds of light are ignored, and directional ones past kMaxLights are dropped in the
      // order of the walk.
      if (light->type == platform::LightType::Directional && out.lights.size() < kMaxLights) {
        const glm::vec3 dir = glm::normalize(o.transform().forward());
        const float k = std::max(light->intensity, 0.0f);
        out.lights.push_back({dir, glm::vec3(light->color.r, light->color.g, light->color.b) * k});
      }
      return;
    }
    if (auto* line = dynamic_cast<platform::LineRenderer*>(&c)) {
      addRibbon(out, *line);
      return;
    }
    if (auto* horse = dynamic_cast<platform::AnimalController*>(&c)) {
      addHorse(b, o, horse, now);
      // Noted whether or not the horse is mounted, so a rider model under this object is not drawn
      // standing as well.
      if (const GameObject* seat = horse->rider.get()) seats.push_back(seat);
      return;
    }
    if (auto* ps = dynamic_cast<platform::ParticleSystem*>(&c)) {
      if (ps->isPlaying()) addBurst(b, *ps, now, seed);
      return;
    }
    if (auto* cc = dynamic_cast<platform::CharacterController*>(&c)) {
      // An object with a drawable renderer, or with an animal controller, gets its figure from
      // that component's branch; a capsule here would be a second body.
      if (!firstMaterial(o) && !o.getComponent<platform::AnimalController>()) addCharacter(b, *cc);
      // A solid controller falls through: it may be drawn as a trigger zone below.
      return;
    }
    if (auto* collider = dynamic_cast<platform::Collider*>(&c)) {
      if (options.showTriggers && collider->triggerFlag()) {
        Look look;
        look.color = kTriggerColor;
        b.placed(geometry::place(collider->localShape(), collider->bodyPose()), look);
      }
      return;
    }
    auto* renderer = dynamic_cast<platform::Renderer*>(&c);
    if (!renderer || dynamic_cast<platform::SpriteRenderer*>(renderer)) return;
    // A horse's renderer colours its figure instead.
    if (o.getComponent<platform::AnimalController>()) return;
    if (const Part part = partOf(*renderer); part != Part::None) {
      // One horse has several parts, so only its body part calls for a figure; mane, saddle and
      // tail add nothing by themselves. A parent with an animal controller is left to that
      // component's branch.
      const GameObject* parent = o.parent();
      if (part == Part::HorseBody && parent && !parent->getComponent<platform::AnimalController>())
        addHorse(b, *parent, nullptr, now);
      if (part == Part::Rider) riders.push_back({&o, renderer->materialCount() > 0 ? renderer->drawnMaterial(0) : nullptr});
      return;
    }
    if (renderer->materialCount() == 0) {
      b.placed(shapeOf(o), Look{});
      return;
    }
    b.placed(shapeOf(o), lookOf(renderer->drawnMaterial(0), glm::vec4(1.0f)));
  });

  for (const auto& [rider, material] : riders)
    if (std::find(seats.begin(), seats.end(), rider->parent()) == seats.end()) addStandingRider(b, *rider, material);

  // Light directions point the way the light travels, like forward() above, so the negative y
  // shines down.
  if (out.lights.empty()) {
    // A sun high over the left shoulder of a camera looking north.
    out.lights.push_back({glm::normalize(glm::vec3(0.35f, -0.85f, 0.4f)), glm::vec3(1.0f, 0.97f, 0.9f)});
  }
  // Blending needs far before near: depths 3, 9 and 5 come out as 9, 5, 3. A stable sort keeps
  // parts of equal depth in the order they were added, so they do not swap from frame to frame
  // while that order holds.
  std::stable_sort(out.transparent.begin(), out.transparent.end(),
                   [](const SortedInstance& a, const SortedInstance& b2) { return a.depth > b2.depth; });
}

}  // namespace window
