/*
 * Keeps a set of collision bodies and works out which overlaps began or ended, what a ray or a
 * shape meets, and where a capsule ends up when moved. Setters change a body, refresh its
 * placement and tree box, and mark it dirty; updateOverlaps then tests just the pairs that involve
 * a dirty body and turns differences into events. The geometry functions decide overlaps and ray
 * hits exactly, while Bullet supplies the box tree and the convex sweeps. Queries share the tree
 * and scratch buffers with updates, so even the const ones write internal state and must not run
 * concurrently.
 */
#include "platform/physics/CollisionWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/Geometry.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace platform::physics {
namespace {

// Touching within this counts as overlapping; it also pads broadphase boxes so that
// touching shapes are always candidates.
constexpr float kTouchTolerance = 1e-4f;
// Broadphase rays stop here; the exact test still honours an infinite max distance.
constexpr float kRayReach = 1e7f;
// Length of the first stretch of a ray. Later stretches grow fourfold, so they end at 8, 40, 168,
// 680 and so on.
constexpr float kFirstRayLeg = 8.0f;
// Bounds the sweeps of one pass; motion still left after the fourth hit is dropped.
constexpr int kMaxSlideIterations = 4;

// Each value is an index into kOperationNames and also a bit number in Impl::warned, so both lists
// must keep the same order and stay within 32 entries.
enum Operation : std::uint32_t {
  kOpRemove,
  kOpSetPose,
  kOpSetShape,
  kOpSetEnabled,
  kOpSetLayer,
  kOpSetTrigger,
  kOpSetMotion,
  kOpSetPairIgnored,
  kOpMoveCharacter,
};

constexpr std::array<const char*, 9> kOperationNames{
    "removeBody", "setPose",   "setShape",       "setEnabled",    "setLayer",
    "setTrigger", "setMotion", "setPairIgnored", "moveCharacter"};

btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 toGlm(const btVector3& v) { return {v.getX(), v.getY(), v.getZ()}; }

// The shift moves the centre without touching the body, which lets a sweep start somewhere other
// than the stored pose.
btTransform transformOf(const geometry::Placed& p, const glm::vec3& shift = glm::vec3(0.0f)) {
  const glm::quat& q = p.rotation;
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), toBt(p.center + shift));
}

// Bullet shapes only serve the character's convex sweeps; they mirror the placed shape.
// Boxes get no margin, so their corners are as sharp as the exact tests assume.
std::unique_ptr<btConvexShape> makeShape(const geometry::Placed& p) {
  switch (p.type) {
    case ShapeType::Box: {
      auto box = std::make_unique<btBoxShape>(toBt(p.halfExtents));
      box->setMargin(0.0f);
      return box;
    }
    case ShapeType::Sphere:
      return std::make_unique<btSphereShape>(p.radius);
    case ShapeType::Capsule:
      switch (p.axis) {
        case Axis::X:
          // Bullet wants the full distance between the cap centres: halfSegment 0.5 and radius 0.5
          // give a segment of 1 and a capsule 2 long end to end.
          return std::make_unique<btCapsuleShapeX>(p.radius, 2.0f * p.halfSegment);
        case Axis::Z:
          return std::make_unique<btCapsuleShapeZ>(p.radius, 2.0f * p.halfSegment);
        case Axis::Y:
          break;
      }
      // Bullet's plain capsule runs along Y, so that axis needs no variant of its own.
      return std::make_unique<btCapsuleShape>(p.radius, 2.0f * p.halfSegment);
  }
  return std::make_unique<btSphereShape>(p.radius);
}

// Stores the body's index as a number in the proxy's pointer field. An address would go stale when
// the bodies vector grows.
void* proxyTag(std::uint32_t index) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index));
}
std::uint32_t proxyIndex(const btBroadphaseProxy* proxy) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(proxy->m_clientObject));
}

// The smaller index goes in the upper half, so (7, 3) and (3, 7) give one key and duplicates fall
// together when sorted.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

bool validLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Callers must store `normalized`, not the pose they were given: its rotation has been through
// normalizeRotation, whose failure also makes the pose invalid.
bool validPose(const Pose& pose, Pose& normalized) {
  if (!geometry::isFinite(pose.position) || !geometry::isFinite(pose.scale)) return false;
  normalized = pose;
  return geometry::normalizeRotation(pose.rotation, normalized.rotation);
}

// Collects indices from the tree without judging them. Tree boxes are larger than the real ones,
// so every user of the list tests the candidates again.
struct Gather : btBroadphaseAabbCallback {
  explicit Gather(std::vector<std::uint32_t>& out) : out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    out_.push_back(proxyIndex(proxy));
    return true;
  }
  std::vector<std::uint32_t>& out_;
};

struct Partner {
  std::uint32_t index;
  bool trigger;  // the kind the pair began as, so its end is reported the same way
};

// One slot of the bodies vector. Removal leaves the slot in place with `alive` false and raises
// `generation`, so ids handed out earlier no longer match once the slot is used again.
struct Body {
  std::uint32_t generation = 0;
  bool alive = false;
  bool dirty = false;  // pose, shape or filters changed since the last updateOverlaps
  BodyDesc desc;
  geometry::Placed placed;
  Aabb box;
  btTransform transform;
  std::unique_ptr<btConvexShape> shape;
  btBroadphaseProxy* proxy = nullptr;  // null while disabled
  // Kept on both sides: when j is listed here, j lists this body with the same trigger flag. An
  // end must be removed from both.
  std::vector<Partner> partners;
  // Also kept on both sides, so asking one body is enough and removeBody knows which lists name
  // it.
  std::vector<std::uint32_t> ignored;
};

// The nearest blocking surface of one sweep; `fraction` runs from 0 at the start to 1 at the end
// of the swept distance.
struct SweepHit {
  float fraction = 1.0f;
  glm::vec3 normal{0.0f};
  glm::vec3 point{0.0f};
  std::uint32_t index = 0;
};

enum class Pass : std::uint8_t {
  Lift,  // straight, stops at the first hit (step up, step down)
  Side,  // slides; surfaces past the slope limit act as vertical walls
  Fall,  // slides off steep surfaces, stops on walkable ones
};

struct PassResult {
  glm::vec3 position{0.0f};
  bool hit = false;
  bool lastWalkable = false;  // the surface under the last hit, not the contact normal
  glm::vec3 lastPoint{0.0f};
};

struct Limits {
  float stepOffset;
  float minWalkableY;  // cosine of the slope limit
  float skin;
};

// Replaces unusable settings: a non-finite step becomes 0, slope 45 and skin 0.02. For 45 degrees
// minWalkableY is about 0.7070, a hair under the cosine, so a slope exactly at the limit passes
// despite rounding. The skin never reaches zero.
Limits limitsOf(const CharacterSettings& s) {
  Limits l{};
  l.stepOffset = std::isfinite(s.stepOffset) ? std::max(0.0f, s.stepOffset) : 0.0f;
  const float slope =
      std::isfinite(s.slopeLimitDegrees) ? std::clamp(s.slopeLimitDegrees, 0.0f, 90.0f) : 45.0f;
  l.minWalkableY = std::cos(glm::radians(slope)) - 1e-4f;
  l.skin = std::isfinite(s.skinWidth) ? std::max(1e-4f, s.skinWidth) : 0.02f;
  return l;
}

}  // namespace

// Bodies refer to each other by index because addBody may reallocate the vector; a Body pointer or
// reference must not be held across it.
struct CollisionWorld::Impl {
  // Pairs are tracked here, not in Bullet's pair cache: the broadphase serves only as a
  // spatial index, so a step costs what the bodies that changed cost.
  btNullPairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver penetration;

  std::vector<Body> bodies;
  std::vector<std::uint32_t> freeSlots;
  // Indices waiting for updateOverlaps. The flag in Body keeps an index from entering twice, even
  // when its slot is removed and filled again in between.
  std::vector<std::uint32_t> dirty;
  std::vector<OverlapEvent> pending;  // ends caused by disable/remove, for the next update
  std::vector<OverlapEvent> events;
  // This buffer and `candidates` are kept to reuse their memory. A gather overwrites `candidates`,
  // so a loop over it must not start another gather.
  std::vector<std::uint64_t> testPairs;
  std::vector<std::uint32_t> candidates;
  std::array<std::uint32_t, kLayerCount> layerMasks{};
  std::size_t liveBodies = 0;
  std::size_t proxies = 0;
  std::size_t insertedSinceOptimize = 0;
  std::uint32_t warned = 0;

  Impl() {
    // No pair search on insert or move: nothing reads Bullet's pairs.
    broadphase.m_deferedcollide = true;
    // A moving leaf is stretched one step ahead, so a body moving steadily is not
    // reinserted every step (a third off the update cost with 100 movers).
    broadphase.setVelocityPrediction(2.0f);
    layerMasks.fill(kAllLayers);
  }
  ~Impl() {
    // Bodies hold raw proxy pointers, so the proxies are given back here, while the broadphase
    // still exists.
    for (Body& b : bodies) {
      if (b.proxy) broadphase.destroyProxy(b.proxy, nullptr);
    }
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // An id matches only a live slot of the same generation. After the body with id {5, 0} is
  // removed, slot 5 moves to generation 1 and {5, 0} finds nothing, even once another body lives
  // there.
  Body* find(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    Body& b = bodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
  }
  // Like find, but logs a failure once per operation for the lifetime of the world, so a stale id
  // used every frame does not flood the log.
  Body* lookup(BodyId id, Operation op) {
    Body* b = find(id);
    if (!b && (warned & (1u << op)) == 0) {
      warned |= 1u << op;
      platform::log::warningf(
          "collision world: {} with a removed or invalid body id (further ones not logged)",
          kOperationNames[op]);
    }
    return b;
  }
  BodyId idOf(std::uint32_t index) const { return {index, bodies[index].generation}; }

  void markDirty(std::uint32_t index) {
    Body& b = bodies[index];
    if (b.dirty) return;
    b.dirty = true;
    dirty.push_back(index);
  }

  static Aabb padded(const Aabb& a) {
    return {a.min - glm::vec3(kTouchTolerance), a.max + glm::vec3(kTouchTolerance)};
  }

  // Derives everything that follows from shape and pose, in order: placement, box, Bullet
  // transform. The Bullet shape holds sizes only, so a plain move keeps it and `reshape` is for
  // changes of size or scale. Callers still have to update the proxy and mark the body dirty.
  void place(Body& b, bool reshape) {
    b.placed = geometry::place(b.desc.shape, b.desc.pose);
    b.box = geometry::bounds(b.placed);
    b.transform = transformOf(b.placed);
    if (reshape || !b.shape) b.shape = makeShape(b.placed);
  }

  // Needs the box and Bullet shape from place() and a body without a proxy, since an existing
  // pointer would be overwritten.
  void insertProxy(std::uint32_t index) {
    Body& b = bodies[index];
    const Aabb box = padded(b.box);
    // Group and mask are set for completeness; every filter is applied by our callbacks.
    b.proxy = broadphase.createProxy(toBt(box.min), toBt(box.max), b.shape->getShapeType(),
                                     proxyTag(index), static_cast<int>(1u << b.desc.layer), -1,
                                     nullptr);
    ++proxies;
    ++insertedSinceOptimize;
  }
  void removeProxy(Body& b) {
    if (!b.proxy) return;
    broadphase.destroyProxy(b.proxy, nullptr);
    b.proxy = nullptr;
    --proxies;
  }
  void updateProxy(Body& b) {
    // A disabled body has no proxy; its latest box is used when enabling inserts it again.
    if (!b.proxy) return;
    const Aabb box = padded(b.box);
    broadphase.setAabb(b.proxy, toBt(box.min), toBt(box.max), nullptr);
  }

  // Insertion alone builds a loose tree (five times slower to query after a scene's bulk
  // load): a bulk load gets one rebuild, and each update one incremental pass, as the
  // broadphase's own pair search would have done.
  void maintainTree() {
    // Both conditions must hold: with 100 proxies the rebuild waits for 64 insertions, with 1000
    // for 250. A few spawns in a large world therefore do not trigger it.
    if (insertedSinceOptimize >= 64 && insertedSinceOptimize * 4 >= proxies) {
      broadphase.optimize();
      insertedSinceOptimize = 0;
    }
  }

  // Leaves in `candidates` whatever the tree finds near the box, in no useful order, including the
  // querying body itself if it is enabled.
  void gather(const Aabb& box) {
    candidates.clear();
    Gather g(candidates);
    const Aabb p = padded(box);
    broadphase.aabbTest(toBt(p.min), toBt(p.max), g);
  }

  bool isIgnored(const Body& a, std::uint32_t other) const {
    return std::find(a.ignored.begin(), a.ignored.end(), other) != a.ignored.end();
  }
  bool layersMeet(int a, int b) const {
    // Row a, bit b. The matrix is kept symmetric, so the order of the arguments makes no
    // difference.
    return (layerMasks[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b) & 1u) != 0;
  }
  // Decides whether a pair may produce events. Triggers take part; disabled bodies and pairs of
  // two static bodies do not.
  bool tracked(const Body& a, const Body& b, std::uint32_t bIndex) const {
    if (!a.proxy || !b.proxy) return false;
    if (a.desc.motion == Motion::Static && b.desc.motion == Motion::Static) return false;
    return layersMeet(a.desc.layer, b.desc.layer) && !isIgnored(a, bIndex);
  }
  // Decides what stops a character. Unlike tracked(), it lets triggers through and does not look
  // at motion, so static and moving bodies block alike.
  bool blocks(const Body& mover, const Body& other, std::uint32_t otherIndex) const {
    return other.proxy && !other.desc.trigger && layersMeet(mover.desc.layer, other.desc.layer) &&
           !isIgnored(mover, otherIndex);
  }

  // User ids may repeat, so index and generation settle ties and the order stays the same from run
  // to run.
  auto sortKey(std::uint32_t index) const {
    const Body& b = bodies[index];
    return std::make_tuple(b.desc.userId, index, b.generation);
  }

  // Fixes which body comes first: the non-trigger before the trigger, otherwise the moving one
  // before the static one, otherwise the smaller sort key. A character entering a zone is thus
  // `body` and the zone `other`, whichever index is lower. It reads the current flags and
  // generations, so it must run before those change.
  OverlapEvent makeEvent(OverlapKind kind, std::uint32_t i, std::uint32_t j) const {
    const Body& a = bodies[i];
    const Body& b = bodies[j];
    bool swapSides = false;
    if (a.desc.trigger != b.desc.trigger) {
      swapSides = a.desc.trigger;
    } else if (a.desc.motion != b.desc.motion) {
      swapSides = a.desc.motion == Motion::Static;
    } else {
      swapSides = sortKey(j) < sortKey(i);
    }
    if (swapSides) std::swap(i, j);
    return {kind, idOf(i), idOf(j), bodies[i].desc.userId, bodies[j].desc.userId};
  }

  static void unlink(Body& b, std::uint32_t other) {
    auto it = std::find_if(b.partners.begin(), b.partners.end(),
                           [other](const Partner& p) { return p.index == other; });
    if (it != b.partners.end()) b.partners.erase(it);
  }

  // Ends all pairs of a body at once instead of waiting for the next overlap test. Report queues
  // an end for trigger pairs, while contacts end without an event; Silent queues nothing.
  void dropPairs(std::uint32_t index, PairEnd pairEnd) {
    Body& b = bodies[index];
    for (const Partner& p : b.partners) {
      unlink(bodies[p.index], index);
      if (pairEnd == PairEnd::Report && p.trigger) {
        pending.push_back(makeEvent(OverlapKind::TriggerEnd, index, p.index));
      }
    }
    b.partners.clear();
    if (pairEnd == PairEnd::Silent) {
      const BodyId id = idOf(index);
      // Silence also covers ends queued earlier, for example by a disable with Report before a
      // silent removal in the same step.
      std::erase_if(pending, [id](const OverlapEvent& e) { return e.body == id || e.other == id; });
    }
  }

  void setPosition(std::uint32_t index, const glm::vec3& position) {
    Body& b = bodies[index];
    // A character that did not move stays clean, so its pairs are not tested again.
    if (b.desc.pose.position == position) return;
    b.desc.pose.position = position;
    place(b, false);
    updateProxy(b);
    markDirty(index);
  }

  const std::vector<OverlapEvent>& updateOverlaps();
  std::optional<RayHit> rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance, std::uint32_t layerMask, TriggerHits triggers);
  std::vector<OverlapHit> overlap(const Shape& shape, const Pose& pose, std::uint32_t layerMask,
                                  TriggerHits triggers);
  std::optional<SweepHit> sweep(std::uint32_t self, const glm::vec3& from, const glm::vec3& delta);
  PassResult pass(std::uint32_t self, glm::vec3 position, const glm::vec3& delta, Pass kind,
                  const Limits& limits, std::vector<CharacterHit>& hits);
  bool probeGround(std::uint32_t self, const glm::vec3& position, const Limits& limits);
  bool walkableAt(const SweepHit& hit, const glm::vec3& moverAxis, const Limits& limits) const;
  std::optional<CharacterMove> moveCharacter(BodyId id, const glm::vec3& displacement,
                                             const CharacterSettings& settings);
};

// Gathers the pairs that could have changed, compares each pair's overlap now with the recorded
// partners, and reports the differences. The returned list is reused, so it holds only until the
// next call.
const std::vector<OverlapEvent>& CollisionWorld::Impl::updateOverlaps() {
  maintainTree();
  broadphase.m_sets[0].optimizeIncremental(1);
  events.clear();
  // Starts from the ends queued by removals, disables and trigger changes, and leaves `pending`
  // empty for the next round.
  events.swap(pending);
  testPairs.clear();

  // Only pairs with a changed body can change: its current partners, and whatever its
  // box now touches.
  for (const std::uint32_t index : dirty) {
    Body& b = bodies[index];
    b.dirty = false;
    // A removed body needs no test: dropPairs already ended its pairs.
    if (!b.alive) continue;
    // Partners are tested even when the body has moved far from them; the tree query below would
    // miss them and their end would go unnoticed.
    for (const Partner& p : b.partners) testPairs.push_back(pairKey(index, p.index));
    if (!b.proxy) continue;
    gather(b.box);
    for (const std::uint32_t other : candidates) {
      if (other == index) continue;
      const Body& o = bodies[other];
      if (tracked(b, o, other) && geometry::boundsOverlap(b.box, o.box, kTouchTolerance)) {
        testPairs.push_back(pairKey(index, other));
      }
    }
  }
  dirty.clear();
  std::sort(testPairs.begin(), testPairs.end());
  // Two dirty bodies that meet list their pair from both sides; one copy is enough.
  testPairs.erase(std::unique(testPairs.begin(), testPairs.end()), testPairs.end());

  for (const std::uint64_t key : testPairs) {
    const auto i = static_cast<std::uint32_t>(key >> 32);
    const auto j = static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
    Body& a = bodies[i];
    Body& b = bodies[j];
    // Cheap filters come first and the exact shape test last. A layer, ignore or motion change
    // shows up here as "no longer overlapping", so it ends a pair just as moving apart does.
    const bool now = a.alive && b.alive && tracked(a, b, j) &&
                     geometry::boundsOverlap(a.box, b.box, kTouchTolerance) &&
                     geometry::overlaps(a.placed, b.placed, kTouchTolerance);
    auto it = std::find_if(a.partners.begin(), a.partners.end(),
                           [j](const Partner& p) { return p.index == j; });
    const bool was = it != a.partners.end();
    // A pair that goes on overlapping, or apart, is not reported again.
    if (now == was) continue;
    if (now) {
      const bool trigger = a.desc.trigger || b.desc.trigger;
      a.partners.push_back({j, trigger});
      b.partners.push_back({i, trigger});
      events.push_back(
          makeEvent(trigger ? OverlapKind::TriggerBegin : OverlapKind::ContactBegin, i, j));
    } else {
      // Copied before the erase, which invalidates the iterator.
      const bool trigger = it->trigger;
      a.partners.erase(it);
      unlink(b, i);
      if (trigger) events.push_back(makeEvent(OverlapKind::TriggerEnd, i, j));
    }
  }

  // Sorted by kind and then by ids, so listeners see an order that does not depend on the tree or
  // on which body was marked first.
  std::sort(events.begin(), events.end(), [](const OverlapEvent& x, const OverlapEvent& y) {
    return std::tie(x.kind, x.bodyUserId, x.body, x.otherUserId, x.other) <
           std::tie(y.kind, y.bodyUserId, y.body, y.otherUserId, y.other);
  });
  return events;
}

std::optional<RayHit> CollisionWorld::Impl::rayCast(const glm::vec3& origin,
                                                    const glm::vec3& direction, float maxDistance,
                                                    std::uint32_t layerMask,
                                                    TriggerHits triggers) {
  // Infinity is accepted as a distance; NaN and negative values are refused.
  if (!geometry::isFinite(origin) || !geometry::isFinite(direction) || std::isnan(maxDistance) ||
      maxDistance < 0.0f) {
    return std::nullopt;
  }
  const float length = glm::length(direction);
  // The negated test rejects NaN as well as a direction too short to normalise. A finite direction
  // can still overflow to an infinite length, hence the second test.
  if (!(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
  const glm::vec3 dir = direction / length;
  maintainTree();

  struct Collector : btBroadphaseRayCallback {
    Impl* world = nullptr;
    glm::vec3 origin{0.0f};
    glm::vec3 dir{0.0f};
    float maxDistance = 0.0f;
    std::uint32_t mask = 0;
    bool hitTriggers = true;
    bool found = false;
    std::uint32_t best = 0;
    geometry::RayContact contact;

    // Runs the exact test on each body whose box the ray meets and keeps the nearest. Returning
    // true lets the walk go on, since a later box may hold a nearer surface.
    bool process(const btBroadphaseProxy* proxy) override {
      const std::uint32_t index = proxyIndex(proxy);
      const Body& b = world->bodies[index];
      if ((mask >> static_cast<unsigned>(b.desc.layer) & 1u) == 0) return true;
      if (b.desc.trigger && !hitTriggers) return true;
      geometry::RayContact c;
      if (geometry::rayCast(b.placed, origin, dir, maxDistance, c) != geometry::RayOutcome::Hit) {
        return true;
      }
      // At equal distance the lower index wins, so the answer does not depend on the order of the
      // tree walk.
      if (!found || c.distance < contact.distance ||
          (c.distance == contact.distance && index < best)) {
        found = true;
        best = index;
        contact = c;
      }
      return true;
    }
  } collector;
  collector.world = this;
  collector.origin = origin;
  collector.dir = dir;
  collector.maxDistance = maxDistance;
  collector.mask = layerMask;
  collector.hitTriggers = triggers == TriggerHits::Hit;

  const float reach = std::min(maxDistance, kRayReach);
  for (int i = 0; i < 3; ++i) {
    // Inputs for Bullet's ray-box test: a zero component gets a huge inverse instead of a division
    // by zero, and the signs tell which side of a box the ray enters first.
    collector.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
    collector.m_signs[i] = collector.m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
  }
  // The tree walk cannot shorten the ray as hits come in, so the ray goes out in
  // lengthening legs and stops at the first leg that holds a hit: every shape the ray
  // meets before a leg's end has a box the ray meets there too.
  float legStart = 0.0f;
  float legLength = kFirstRayLeg;
  // A maximum distance of 0 runs no leg and so hits nothing.
  while (legStart < reach) {
    const float legEnd = std::min(reach, legStart + legLength);
    collector.m_lambda_max = legEnd - legStart;
    broadphase.rayTest(toBt(origin + dir * legStart), toBt(origin + dir * legEnd), collector);
    // The exact test covers the whole ray, so a hit can lie beyond this leg. A hit at 30 found in
    // the leg ending at 8 does not stop the search: a box first met at 10 may hold a nearer shape.
    // The next leg ends at 40 and settles it.
    if (collector.found && collector.contact.distance <= legEnd) break;
    legStart = legEnd;
    legLength *= 4.0f;
  }
  if (!collector.found) return std::nullopt;

  RayHit hit;
  hit.body = idOf(collector.best);
  hit.userId = bodies[collector.best].desc.userId;
  hit.distance = collector.contact.distance;
  hit.point = origin + dir * hit.distance;
  hit.normal = collector.contact.normal;
  return hit;
}

std::vector<OverlapHit> CollisionWorld::Impl::overlap(const Shape& shape, const Pose& pose,
                                                      std::uint32_t layerMask,
                                                      TriggerHits triggers) {
  std::vector<OverlapHit> out;
  Pose normalized;
  if (!geometry::isUsable(shape) || !validPose(pose, normalized)) return out;
  maintainTree();
  const geometry::Placed probe = geometry::place(shape, normalized);
  const Aabb box = geometry::bounds(probe);
  gather(box);
  // Sorting by index makes the result order independent of the tree.
  std::sort(candidates.begin(), candidates.end());
  for (const std::uint32_t index : candidates) {
    const Body& b = bodies[index];
    if ((layerMask >> static_cast<unsigned>(b.desc.layer) & 1u) == 0) continue;
    if (b.desc.trigger && triggers == TriggerHits::Ignore) continue;
    if (!geometry::boundsOverlap(box, b.box, kTouchTolerance) ||
        !geometry::overlaps(probe, b.placed, kTouchTolerance)) {
      continue;
    }
    out.push_back({idOf(index), b.desc.userId});
  }
  return out;
}

// Finds the first body that blocks the capsule on its way from `from` along `delta`. The stored
// pose stays untouched, so several sweeps can be chained before a final position is chosen.
std::optional<SweepHit> CollisionWorld::Impl::sweep(std::uint32_t self, const glm::vec3& from,
                                                    const glm::vec3& delta) {
  // Compares squares: a sweep shorter than 1e-6 reports no hit.
  if (glm::dot(delta, delta) < 1e-12f) return std::nullopt;
  Body& me = bodies[self];
  const glm::vec3 shift = from - me.desc.pose.position;
  const Aabb start{me.box.min + shift, me.box.max + shift};
  // One box around both ends covers the whole straight path, so no body along it is missed.
  gather({glm::min(start.min, start.min + delta), glm::max(start.max, start.max + delta)});

  const btTransform fromT = transformOf(me.placed, shift);
  const btTransform toT = transformOf(me.placed, shift + delta);
  std::optional<SweepHit> best;
  for (const std::uint32_t index : candidates) {
    if (index == self) continue;
    const Body& other = bodies[index];
    if (!blocks(me, other, index)) continue;
    btContinuousConvexCollision cast(me.shape.get(), other.shape.get(), &simplex, &penetration);
    btConvexCast::CastResult result;
    // The other body is given the same transform twice because it stands still during the cast.
    if (!cast.calcTimeOfImpact(fromT, toT, other.transform, other.transform, result)) continue;
    const float fraction = result.m_fraction;
    if (!(fraction >= 0.0f && fraction <= 1.0f)) continue;
    // Without a usable normal there is no surface to slide along, and normalising it would divide
    // by nearly zero.
    if (result.m_normal.length2() < 1e-8f) continue;
    // Keeps the earliest hit, and the lower index at equal fractions, for repeatable moves.
    if (best && (fraction > best->fraction || (fraction == best->fraction && index > best->index))) {
      continue;
    }
    SweepHit hit;
    hit.fraction = fraction;
    hit.normal = glm::normalize(toGlm(result.m_normal));
    // The cast reports the normal on the other body; make it face the mover.
    if (glm::dot(hit.normal, delta) > 0.0f) hit.normal = -hit.normal;
    hit.point = toGlm(result.m_hitPoint);
    hit.index = index;
    best = hit;
  }
  return best;
}

// A rounded capsule meets a ledge's edge with a tilted contact normal; whether it stands
// there depends on the face under the contact, found by a short ray just beyond it.
bool CollisionWorld::Impl::walkableAt(const SweepHit& hit, const glm::vec3& moverAxis,
                                      const Limits& limits) const {
  // A contact normal that is flat enough settles it without a ray, and one that is level or points
  // down belongs to a wall or ceiling.
  if (hit.normal.y >= limits.minWalkableY) return true;
  if (hit.normal.y <= 0.0f) return false;
  // Horizontal direction from the capsule's axis to the contact. The ray starts 0.01 further out
  // and 0.05 higher and runs 0.1 down, so it looks from 0.05 above the contact to 0.05 below. On a
  // box edge it lands on the top face, whose normal is upright.
  glm::vec3 outward = hit.point - moverAxis;
  outward.y = 0.0f;
  const float outwardLength = glm::length(outward);
  if (outwardLength > 1e-6f) outward *= 0.01f / outwardLength;
  const glm::vec3 origin = hit.point + outward + glm::vec3(0.0f, 0.05f, 0.0f);
  geometry::RayContact face;
  if (geometry::rayCast(bodies[hit.index].placed, origin, glm::vec3(0.0f, -1.0f, 0.0f), 0.1f,
                        face) != geometry::RayOutcome::Hit) {
    return false;
  }
  return face.normal.y >= limits.minWalkableY;
}

// Moves a trial position along `delta`, sweeping again after each hit with what is left of the
// motion. It returns where it ended and appends to `hits`, without moving the body itself.
PassResult CollisionWorld::Impl::pass(std::uint32_t self, glm::vec3 position,
                                      const glm::vec3& delta, Pass kind, const Limits& limits,
                                      std::vector<CharacterHit>& hits) {
  PassResult out;
  // The shape may sit off the object's origin, so the axis is found from the placed centre and not
  // from the position.
  const glm::vec3 axisOffset = bodies[self].placed.center - bodies[self].desc.pose.position;
  glm::vec3 remaining = delta;
  glm::vec3 previousPlane(0.0f);
  bool hasPrevious = false;
  for (int i = 0; i < kMaxSlideIterations; ++i) {
    const float length = glm::length(remaining);
    if (length < 1e-6f) break;
    const glm::vec3 dir = remaining / length;
    // Looks one skin further than the move, so a move ending just short of a surface
    // still stops a skin away from it instead of touching it.
    const float reach = length + limits.skin;
    const std::optional<SweepHit> hit = sweep(self, position, dir * reach);
    if (!hit) {
      position += remaining;
      break;
    }
    const glm::vec3 n = hit->normal;
    // Back off along the path so the gap along the normal is the skin width; a glancing
    // hit backs off less than that would need, never behind where it started.
    const float approach = std::max(-glm::dot(dir, n), 0.1f);
    const float stop = hit->fraction * reach - limits.skin / approach;
    // The surface was met only in the extra stretch and leaves enough room, so the whole move goes
    // through and nothing counts as hit.
    if (stop >= length) {
      position += remaining;
      break;
    }
    const float travel = std::max(0.0f, stop);
    position += dir * travel;
    out.hit = true;
    out.lastPoint = hit->point;
    // `hits` is shared by the passes of one move, so a body is listed once with its first contact,
    // however often it is met.
    const bool seen = std::any_of(hits.begin(), hits.end(), [&](const CharacterHit& h) {
      return h.body.index == hit->index;
    });
    if (!seen) {
      hits.push_back({idOf(hit->index), bodies[hit->index].desc.userId, hit->point, n});
    }
    if (kind == Pass::Lift) {
      out.lastWalkable = walkableAt(*hit, position + axisOffset, limits);
      break;
    }
    if (kind == Pass::Fall) {
      out.lastWalkable = walkableAt(*hit, position + axisOffset, limits);
      // Landing on walkable ground ends the fall, so gravity does not make a standing character
      // creep down a gentle slope; on steeper ground it slides on.
      if (out.lastWalkable) break;
    }
    // Uses the contact normal itself, unlike walkableAt. On a walkable slope the plane stays
    // tilted, so sideways motion follows the slope upward.
    const bool walkable = n.y >= limits.minWalkableY;
    glm::vec3 plane = n;
    if (kind == Pass::Side && !walkable) {
      // Flattened so the slide never gains height on a surface too steep to walk.
      plane = glm::vec3(n.x, 0.0f, n.z);
      const float flat = glm::length(plane);
      // A normal with almost no horizontal part gives no wall direction to slide along.
      if (flat < 1e-4f) break;
      plane /= flat;
    }
    glm::vec3 rest = dir * (length - travel);
    // Removes the part of the motion that runs into the surface. With rest (1, 0, 0) and plane
    // (-0.6, 0, 0.8) the dot is -0.6 and what remains is (0.64, 0, 0.48), along the wall.
    rest -= plane * glm::dot(rest, plane);
    // Sliding along the new surface would push back into the previous one; without this the loop
    // would bounce between the two.
    if (hasPrevious && glm::dot(rest, previousPlane) < 0.0f) {
      // In a crease between two surfaces: follow their common edge.
      glm::vec3 crease = glm::cross(previousPlane, plane);
      const float creaseLength = glm::length(crease);
      // Nearly parallel planes have no common edge, so the motion stops here.
      if (creaseLength < 1e-4f) break;
      crease /= creaseLength;
      rest = crease * glm::dot(rest, crease);
    }
    previousPlane = plane;
    hasPrevious = true;
    remaining = rest;
  }
  out.position = position;
  return out;
}

// Passes stop about a skin above the ground, so the probe reaches two skins and a little more:
// 0.161 for a skin of 0.08. Ground too steep to walk does not count.
bool CollisionWorld::Impl::probeGround(std::uint32_t self, const glm::vec3& position,
                                       const Limits& limits) {
  const std::optional<SweepHit> hit =
      sweep(self, position, glm::vec3(0.0f, -(2.0f * limits.skin + 1e-3f), 0.0f));
  const glm::vec3 axis = position + bodies[self].placed.center - bodies[self].desc.pose.position;
  return hit && walkableAt(*hit, axis, limits);
}

// Solves horizontal and vertical motion as separate passes on a trial position and stores the
// outcome at the end. A grounded character first tries a step up, across and down; if that is not
// allowed or gives a bad landing, the plain way of across and then vertical is taken from the
// start.
std::optional<CharacterMove> CollisionWorld::Impl::moveCharacter(BodyId id,
                                                                 const glm::vec3& displacement,
                                                                 const CharacterSettings& settings) {
  Body* body = lookup(id, kOpMoveCharacter);
  if (!body) return std::nullopt;
  if (!body->desc.enabled || body->desc.shape.type != ShapeType::Capsule ||
      !geometry::isFinite(displacement)) {
    platform::log::warning("collision world: moveCharacter needs an enabled capsule and a finite move");
    return std::nullopt;
  }
  maintainTree();
  const std::uint32_t self = id.index;
  const Limits limits = limitsOf(settings);
  const glm::vec3 start = body->desc.pose.position;
  const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
  const float vertical = displacement.y;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);

  CharacterMove move;
  bool done = false;
  // Stepping needs sideways motion and ground underfoot, so a character in the air cannot climb a
  // ledge this way.
  if (limits.stepOffset > 0.0f && glm::length(horizontal) > 1e-6f &&
      probeGround(self, start, limits)) {
    // Up by the step offset, across, then down again: a ledge lower than the offset is
    // climbed, and walking downhill keeps contact with the ground.
    std::vector<CharacterHit> hits;
    const PassResult lift =
        pass(self, start, up * (limits.stepOffset + std::max(vertical, 0.0f)), Pass::Lift,
             limits, hits);
    const PassResult side = pass(self, lift.position, horizontal, Pass::Side, limits, hits);
    // Undoes the lift and applies the vertical motion. Lifted 0.3 with vertical -0.1 it drops 0.4;
    // with vertical 0.2 the lift is 0.5 and the drop 0.3, a net rise of 0.2. A lift cut short by a
    // ceiling drops less, since the height really gained is used.
    const float drop = std::max(0.0f, (lift.position.y - start.y) - vertical);
    const PassResult down = pass(self, side.position, -up * drop, Pass::Lift, limits, hits);
    // The lift must not carry the capsule up a slope too steep to walk, nor leave its
    // rounded bottom perched on an edge higher than the step offset; such a move is redone
    // without it.
    const float foot = body->box.min.y;
    const bool climbedSteep =
        down.hit && !down.lastWalkable && down.position.y > start.y + 1e-3f;
    const bool ledgeTooHigh = down.hit && down.lastPoint.y > foot + limits.stepOffset + 1e-3f;
    if (!climbedSteep && !ledgeTooHigh) {
      move.position = down.position;
      move.hits = std::move(hits);
      done = true;
    }
  }
  if (!done) {
    const PassResult side = pass(self, start, horizontal, Pass::Side, limits, move.hits);
    const PassResult fall = pass(self, side.position, up * vertical, Pass::Fall, limits, move.hits);
    move.position = fall.position;
  }
  // Probed at the final position, so ground just below counts even when no pass touched it.
  move.grounded = probeGround(self, move.position, limits);
  setPosition(self, move.position);
  return move;
}

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) {}
// The destructor and moves are defaulted here because Impl must be complete for them. A moved-from
// world has no Impl, so it may only be destroyed or assigned to.
CollisionWorld::~CollisionWorld() = default;
CollisionWorld::CollisionWorld(CollisionWorld&&) noexcept = default;
CollisionWorld& CollisionWorld::operator=(CollisionWorld&&) noexcept = default;

// Refuses bad input before taking a slot, so a failed add changes nothing and returns a default
// id.
BodyId CollisionWorld::addBody(const BodyDesc& desc) {
  Pose pose;
  if (!validLayer(desc.layer) || !geometry::isUsable(desc.shape) || !validPose(desc.pose, pose)) {
    platform::log::warningf(
        "collision world: body refused (layer {}, or a non-finite or degenerate shape or pose)",
        desc.layer);
    return {};
  }
  Impl& w = *impl_;
  std::uint32_t index = 0;
  if (w.freeSlots.empty()) {
    index = static_cast<std::uint32_t>(w.bodies.size());
    w.bodies.emplace_back();
  } else {
    // A reused slot keeps the generation that removal raised, which sets the new id apart from
    // older ids for the same slot.
    index = w.freeSlots.back();
    w.freeSlots.pop_back();
  }
  Body& b = w.bodies[index];
  b.alive = true;
  b.desc = desc;
  // The normalised pose is the one stored, so setPose can compare like with like.
  b.desc.pose = pose;
  w.place(b, true);
  if (desc.enabled) w.insertProxy(index);
  w.markDirty(index);
  ++w.liveBodies;
  return w.idOf(index);
}

bool CollisionWorld::removeBody(BodyId id, PairEnd pairEnd) {
  Impl& w = *impl_;
  Body* b = w.lookup(id, kOpRemove);
  if (!b) return false;
  // Must come before the generation is raised: the end events have to carry the id that listeners
  // know.
  w.dropPairs(id.index, pairEnd);
  // Otherwise the next body placed in this slot would inherit the ignored pairs of the old one.
  for (const std::uint32_t other : b->ignored) {
    std::erase(w.bodies[other].ignored, id.index);
  }
  b->ignored.clear();
  w.removeProxy(*b);
  b->shape.reset();
  b->alive = false;
  ++b->generation;
  w.freeSlots.push_back(id.index);
  --w.liveBodies;
  return true;
}

bool CollisionWorld::contains(BodyId id) const { return impl_->find(id) != nullptr; }

std::size_t CollisionWorld::bodyCount() const { return impl_->liveBodies; }

bool CollisionWorld::setPose(BodyId id, const Pose& pose) {
  Impl& w = *impl_;
  Body* b = w.lookup(id, kOpSetPose);
  if (!b) return false;
  Pose normalized;
  if (!validPose(pose, normalized)) {
    platform::log::warning("collision world: setPose with a non-finite or degenerate pose");
    return false;
  }
  // Writing an unchanged pose costs neither a tree update nor a new overlap test, which suits
  // callers that sync every step.
  if (normalized == b->desc.pose) return true;
  // Scale is baked into the size of the Bullet shape; position and rotation live in the transform
  // and need no new shape.
  const bool rescale = normalized.scale != b->desc.pose.scale;
  b->desc.pose = normalized;
  w.place(*b, rescale);
  w.updateProxy(*b);
  w.markDirty(id.index);
  return true;
}

bool CollisionWorld::setShape(BodyId id, const Shape& shape) {
  Impl& w = *impl_;
  Body* b = w.lookup(id, kOpSetShape);
  if (!b) return false;
  if (!geometry::isUsable(shape)) {
    platform::log::warning("collision world: setShape with a non-finite or negative size");
    return false;
  }
  if (shape == b->desc.shape) return true;
  b->desc.shape = shape;
  w.place(*b, true);
  w.updateProxy(*b);
  w.markDirty(id.index);
  return true;
}

// Enabling inserts the body and leaves its overlaps to the next update. Disabling ends its pairs
// immediately, so there is nothing left to mark dirty.
bool CollisionWorld::setEnabled(BodyId id, bool enabled, PairEnd pairEnd) {
  Impl& w = *impl_;
  Body* b = w.lookup(id, kOpSetEnabled);
  if (!b) return false;
  if (b->desc.enabled == enabled) {
    // A repeated disable may still ask for silence over ends already waiting.
    if (!enabled && pairEnd == PairEnd::Silent) w.dropPairs(id.index, pairEnd);
    return true;
  }
  b->desc.enabled = enabled;
  if (enabled) {
    w.insertProxy(id.index);
    w.markDirty(id.index);
  } else {
    w.dropPairs(id.index, pairEnd);
    w.removeProxy(*b);
  }
  return true;
}

bool CollisionWorld::setLayer(BodyId id, int layer) {
  Impl& w = *impl_;
  Body* b = w.lookup(id, kOpSetLayer);
  if (!b) return false;
  if (!validLayer(layer)) {
    platform::log::warningf("collision world: layer {} out of range", layer);
    return false;
  }
  if (b->desc.layer == layer) return true;
  b->desc.layer = layer;
  // Pairs that the new layer forbids, or newly allows, change at the next updateOverlaps.
  w.markDirty(id.index);
  return true;
}

bool CollisionWorld::setTrigger(BodyId id, bool trigger) {
  Impl& w = *impl_;
  Body* b = w.lookup(id, kOpSetTrigger);
  if (!b) return false;
  if (b->desc.trigger == trigger) return true;
  // A pair keeps the kind it began with, so current pairs end as the old kind and may begin again
  // as the new one at the next update. This runs before the flag changes because makeEvent orders
  // the two sides by it.
  w.dropPairs(id.index, PairEnd::Report);
  b->desc.trigger = trigger;
  w.markDirty(id.index);
  return true;
}

bool CollisionWorld::setMotion(BodyId id, Motion motion) {
  Impl& w = *impl_;
  Body* b = w.lookup(id, kOpSetMotion);
  if (!b) return false;
  if (b->desc.motion == motion) return true;
  b->desc.motion = motion;
  // Turning a body static ends its pairs with other static bodies at the next update; its pairs
  // with moving ones go on.
  w.markDirty(id.index);
  return true;
}

std::optional<Pose> CollisionWorld::pose(BodyId id) const {
  const Body* b = impl_->find(id);
  if (!b) return std::nullopt;
  return b->desc.pose;
}

bool CollisionWorld::isEnabled(BodyId id) const {
  const Body* b = impl_->find(id);
  return b && b->desc.enabled;
}

// The box without the touch padding, as of the last pose or shape set; a disabled body has one
// too.
std::optional<Aabb> CollisionWorld::bounds(BodyId id) const {
  const Body* b = impl_->find(id);
  if (!b) return std::nullopt;
  return b->box;
}

void CollisionWorld::setLayersCollide(int layerA, int layerB, bool collide) {
  Impl& w = *impl_;
  if (!validLayer(layerA) || !validLayer(layerB)) {
    platform::log::warningf("collision world: layers {} and {} out of range", layerA, layerB);
    return;
  }
  if (layersCollide(layerA, layerB) == collide) return;
  const auto a = static_cast<std::size_t>(layerA);
  const auto b = static_cast<std::size_t>(layerB);
  if (collide) {
    // Both rows are written to keep the matrix symmetric, since layersMeet reads only one of them.
    w.layerMasks[a] |= 1u << b;
    w.layerMasks[b] |= 1u << a;
  } else {
    w.layerMasks[a] &= ~(1u << b);
    w.layerMasks[b] &= ~(1u << a);
  }
  // Rare (set-up time): every pair is re-tested under the new matrix.
  for (std::uint32_t i = 0; i < w.bodies.size(); ++i) {
    if (w.bodies[i].alive) w.markDirty(i);
  }
}

bool CollisionWorld::layersCollide(int layerA, int layerB) const {
  if (!validLayer(layerA) || !validLayer(layerB)) return false;
  return impl_->layersMeet(layerA, layerB);
}

bool CollisionWorld::setPairIgnored(BodyId a, BodyId b, bool ignored) {
  Impl& w = *impl_;
  Body* ba = w.lookup(a, kOpSetPairIgnored);
  Body* bb = w.lookup(b, kOpSetPairIgnored);
  if (!ba || !bb) return false;
  // A body paired with itself, or a pair already in the wanted state, is a success without work.
  // This also keeps an index from entering an ignore list twice.
  if (a == b || w.isIgnored(*ba, b.index) == ignored) return true;
  if (ignored) {
    ba->ignored.push_back(b.index);
    bb->ignored.push_back(a.index);
  } else {
    std::erase(ba->ignored, b.index);
    std::erase(bb->ignored, a.index);
  }
  // Dirty so that an overlap in progress ends, or a suppressed one begins, at the next update.
  w.markDirty(a.index);
  w.markDirty(b.index);
  return true;
}

const std::vector<OverlapEvent>& CollisionWorld::updateOverlaps() { return impl_->updateOverlaps(); }

// const stops at the pointer to Impl, so this query and overlap() below may rebuild the tree or
// refill the scratch buffers.
std::optional<RayHit> CollisionWorld::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, std::uint32_t layerMask,
                                              TriggerHits triggers) const {
  return impl_->rayCast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<OverlapHit> CollisionWorld::overlap(const Shape& shape, const Pose& pose,
                                                std::uint32_t layerMask,
                                                TriggerHits triggers) const {
  return impl_->overlap(shape, pose, layerMask, triggers);
}

std::optional<CharacterMove> CollisionWorld::moveCharacter(BodyId id,
                                                           const glm::vec3& displacement,
                                                           const CharacterSettings& settings) {
  return impl_->moveCharacter(id, displacement, settings);
}

}  // namespace platform::physics
