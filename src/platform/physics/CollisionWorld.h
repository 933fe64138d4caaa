#pragma once
// The collision layer: bodies made of one primitive shape, placed by plain poses and
// named by handles, with trigger and contact tracking, ray casts and a swept character
// move. It knows nothing of scene objects; the caller keeps its own id in `userId`.
//
// Layers 0..31. Which layers interact is a symmetric matrix (all pairs by default); it
// filters overlaps, contacts and what blocks a character. Ray casts filter by their own
// mask instead, whose default leaves out layer 2 ("Ignore Raycast").

#include "platform/core/LayerTable.h"
#include "platform/physics/Shape.h"

#include <glm/vec3.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace platform::physics {

using platform::kLayerCount;
inline constexpr int kIgnoreRaycastLayer = kLayerIgnoreRaycast;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

// A generation-checked handle: once its body is removed, every call with it is refused,
// even after the slot is reused.
struct BodyId {
  std::uint32_t index = 0xFFFFFFFFu;
  std::uint32_t generation = 0;

  bool isValid() const { return index != 0xFFFFFFFFu; }
  friend auto operator<=>(const BodyId&, const BodyId&) = default;
};

// A hint, and a promise: two static bodies never pair with each other, even when one of
// them is moved, so a zone resting on the ground is not an entry and static scenery never
// re-tests itself. Anything that moves about should be Moving.
enum class Motion : std::uint8_t { Moving, Static };

struct BodyDesc {
  Shape shape;
  Pose pose;
  int layer = 0;
  bool trigger = false;
  bool enabled = true;
  Motion motion = Motion::Moving;
  std::uint64_t userId = 0;
};

// What happens to a body's current pairs when it is disabled or removed.
//   Report: each trigger pair ends with a TriggerEnd at the next updateOverlaps().
//   Silent: nothing more from this body: its pairs are forgotten and any end still
//           waiting for the next update is dropped.
enum class PairEnd : std::uint8_t { Report, Silent };

enum class OverlapKind : std::uint8_t { TriggerEnd, TriggerBegin, ContactBegin };

// `body` is the entering side: the non-trigger of a trigger pair, else the moving body of
// a moving/static pair, else the one that sorts first. An end reported for a removed body
// carries its old, now refused, handle; the user ids stay meaningful.
struct OverlapEvent {
  OverlapKind kind = OverlapKind::TriggerBegin;
  BodyId body;
  BodyId other;
  std::uint64_t bodyUserId = 0;
  std::uint64_t otherUserId = 0;

  friend bool operator==(const OverlapEvent&, const OverlapEvent&) = default;
};

enum class TriggerHits : std::uint8_t { Hit, Ignore };

struct RayHit {
  BodyId body;
  std::uint64_t userId = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

struct OverlapHit {
  BodyId body;
  std::uint64_t userId = 0;
};

struct CharacterSettings {
  float stepOffset = 0.3f;          // highest ledge climbed while grounded (plus the skin)
  float slopeLimitDegrees = 45.0f;  // steeper surfaces act as walls
  float skinWidth = 0.02f;          // gap kept from every blocking surface
};

struct CharacterHit {
  BodyId body;
  std::uint64_t userId = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // points back at the character
};

struct CharacterMove {
  glm::vec3 position{0.0f};
  bool grounded = false;           // a walkable surface within two skins below the capsule
  std::vector<CharacterHit> hits;  // blocking bodies met, the first meeting of each, in order
};

class CollisionWorld {
 public:
  CollisionWorld();
  ~CollisionWorld();
  CollisionWorld(CollisionWorld&&) noexcept;
  CollisionWorld& operator=(CollisionWorld&&) noexcept;
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  // An invalid id (logged) for a layer out of range or a non-finite or degenerate pose
  // or shape. A new body that already overlaps begins at the next updateOverlaps().
  BodyId addBody(const BodyDesc& desc);
  // Changes with a removed or invalid id return false (nullopt for moveCharacter) and log
  // once per kind of call; queries just answer false or nullopt.
  bool removeBody(BodyId id, PairEnd pairEnd = PairEnd::Report);
  bool contains(BodyId id) const;
  std::size_t bodyCount() const;

  bool setPose(BodyId id, const Pose& pose);
  bool setShape(BodyId id, const Shape& shape);
  // A disabled body is out of every query; enabling it again begins its overlaps anew.
  bool setEnabled(BodyId id, bool enabled, PairEnd pairEnd = PairEnd::Report);
  bool setLayer(BodyId id, int layer);
  // Changing the kind ends the body's pairs (trigger pairs with a TriggerEnd); they
  // begin again under the new kind at the next update.
  bool setTrigger(BodyId id, bool trigger);
  bool setMotion(BodyId id, Motion motion);

  std::optional<Pose> pose(BodyId id) const;
  bool isEnabled(BodyId id) const;  // false for a removed id
  std::optional<Aabb> bounds(BodyId id) const;  // of the shape as placed, exact

  void setLayersCollide(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;
  // Two particular bodies that never pair nor block each other (a character and the
  // other colliders of its own object). Cleared when either is removed.
  bool setPairIgnored(BodyId a, BodyId b, bool ignored);

  // Call once per fixed step after the poses are set. Gives the pair changes since the
  // previous call: every TriggerEnd, then every TriggerBegin, then every ContactBegin,
  // each group sorted by the entering body's userId (then handle), then the other's.
  // Contacts report their beginning only. The list stays valid until the next call.
  // If delivering an event disables or removes a body, later events of the same list
  // that name it are stale: skip those where isEnabled() is false, and disable with
  // PairEnd::Silent so no end follows a begin that was never delivered.
  const std::vector<OverlapEvent>& updateOverlaps();

  // Closest hit along the ray within maxDistance. A zero or non-finite direction, or a
  // negative distance, hits nothing. The body whose shape contains the origin is passed
  // through; a ray starting on a surface hits it at distance 0 if it heads inward.
  std::optional<RayHit> rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance = std::numeric_limits<float>::infinity(),
                                std::uint32_t layerMask = kDefaultRaycastLayers,
                                TriggerHits triggers = TriggerHits::Hit) const;

  // Every enabled body on a layer in the mask whose shape meets `shape` placed at `pose`
  // (touching counts), in handle order. Pairs and ignored pairs play no part. Nothing for
  // a non-finite or degenerate shape or pose.
  std::vector<OverlapHit> overlap(const Shape& shape, const Pose& pose,
                                  std::uint32_t layerMask = kAllLayers,
                                  TriggerHits triggers = TriggerHits::Hit) const;

  // Sweeps a capsule body by `displacement` (gravity included by the caller) and sets its
  // position to the result. Up is +y. Every enabled non-trigger body of an interacting
  // layer blocks it, moving ones too, unless the pair is ignored: the capsule slides
  // along them, steps up ledges while grounded and treats slopes past the limit as walls.
  // A capsule that starts inside a body is not pushed out, but can move away from it.
  // nullopt (logged) for a removed, disabled or non-capsule body or a non-finite move.
  std::optional<CharacterMove> moveCharacter(BodyId id, const glm::vec3& displacement,
                                             const CharacterSettings& settings = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics
