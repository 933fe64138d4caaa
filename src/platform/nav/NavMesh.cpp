/*
 * Answers nearest-point, path, raycast and surface-slide queries on Detour data, and keeps built
 * data in one process-wide cache keyed by a hash of the build input. build() finds or makes a
 * NavData, then Impl::attach() sets up a query object on it, so several meshes can share one
 * read-only NavData while each has its own query, filter and buffers. Points go into Detour raised
 * by heightOffset and come out lowered by it. Even const queries write to the reused buffers
 * without a lock, so calls on one NavMesh must not overlap between threads.
 */
#include "platform/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNode.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/nav/NavInternal.h"

namespace platform::nav {
namespace {

using detail::Location;
using detail::NavData;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Detour's node pool indexes nodes with 16 bits.
constexpr int kMaxNodes = 65535;
constexpr int kMaxVisited = 16;

// Detour takes positions as float pointers; this holds the copy they point into for the length of
// the call.
struct Float3 {
  float v[3];
  explicit Float3(const glm::vec3& p) : v{p.x, p.y, p.z} {}
};
glm::vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

// Passes every polygon that has any flag; area masks are applied by the callers that
// need exactness.
const dtQueryFilter& anyPolygon() {
  // A function-local static is initialised once, even with several threads, and the filter is only
  // read afterwards.
  static const dtQueryFilter filter = [] {
    dtQueryFilter f;
    f.setIncludeFlags(0xffff);
    f.setExcludeFlags(0);
    return f;
  }();
  return filter;
}

// The polygon whose nearest point is closest in 3D (Detour's own nearest query ranks
// polygons under the point by height difference less the climb, not by distance).
class NearestQuery final : public dtPolyQuery {
 public:
  // Keeps the query by reference and the centre by pointer, so both must outlive this object. The
  // centre is in Detour's raised heights.
  NearestQuery(const dtNavMeshQuery& query, const float* center, AreaMask mask)
      : query_(query), center_(center), mask_(mask) {}

  // Detour hands over the candidates in batches, so the best one so far lives in members and
  // carries over from one call to the next.
  void process(const dtMeshTile*, dtPoly** polys, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      const unsigned int area = polys[i]->getArea();
      // Tests the area itself, because areas that share a flag bit cannot be told apart by flags.
      // The range check has to come before the shift, which is only meaningful for areas the mask
      // covers.
      if (area > kMaxArea || (mask_ & (AreaMask{1} << area)) == 0) continue;
      float closest[3];
      query_.closestPointOnPoly(refs[i], center_, closest, nullptr);
      const float d2 = dtVdistSqr(center_, closest);
      // Strictly less, so among polygons at the same distance, such as two sharing the nearest
      // edge, the first one seen wins.
      if (d2 < bestDistance2) {
        bestDistance2 = d2;
        bestRef = refs[i];
        bestArea = static_cast<NavArea>(area);
        dtVcopy(best, closest);
      }
    }
  }

  dtPolyRef bestRef = 0;
  NavArea bestArea = 0;
  float best[3] = {0.0f, 0.0f, 0.0f};
  float bestDistance2 = std::numeric_limits<float>::max();

 private:
  const dtNavMeshQuery& query_;
  const float* center_;
  AreaMask mask_;
};

// ---- build cache ---------------------------------------------------------------------

struct CacheKey {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  friend bool operator==(const CacheKey&, const CacheKey&) = default;
};
struct CacheKeyHash {
  // Both halves are already well mixed, so a cheap combination is enough. Without the
  // multiplication, keys with equal halves would all hash to 0.
  std::size_t operator()(const CacheKey& k) const noexcept {
    return static_cast<std::size_t>(k.a ^ (k.b * 31u));
  }
};

// Two independent 64-bit lanes, so an accidental collision between two levels would need
// both to collide.
class Hasher {
 public:
  // Each lane folds the word into its running state, so the same words in another order give
  // another key.
  void word(std::uint64_t w) {
    a_ = mix(a_ ^ w) + 0x9E3779B97F4A7C15ull;
    b_ = std::rotl(b_ ^ (w * 0xC2B2AE3D27D4EB4Full), 31) * 0x165667B19E3779F9ull + ++count_;
  }
  // Hashes whole 8-byte words, then a zero-padded tail, then the size. 12 bytes give one full
  // word, a tail holding the last 4 bytes, and the number 12. The size separates inputs that
  // differ only in trailing zeros, and marks where one array ends and the next begins.
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    // An empty vector may hand out a null pointer, which must not reach memcpy.
    if (p == nullptr) size = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t w;
      // memcpy reads the word without requiring the data to be 8-byte aligned.
      std::memcpy(&w, p + i, 8);
      word(w);
    }
    std::uint64_t tail = 0;
    if (size > i) std::memcpy(&tail, p + i, size - i);
    word(tail);
    word(size);
  }
  // Compares by bit pattern, so 0.0 and -0.0 give different keys; that costs at most an extra
  // build.
  void real(float f) { word(std::bit_cast<std::uint32_t>(f)); }
  CacheKey key() const { return {mix(a_), mix(b_ ^ count_)}; }

 private:
  static std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
  }
  std::uint64_t a_ = 0x243F6A8885A308D3ull;
  std::uint64_t b_ = 0x13198A2E03707344ull;
  std::uint64_t count_ = 0;
};

// A settings field that affects the build must be listed here, or two inputs that differ only in
// that field would share one cached mesh.
CacheKey hashInput(const NavGeometry& g, const NavSettings& s) {
  Hasher h;
  h.word(2);  // bump when the build pipeline changes what it makes of the same input
  for (const float f :
       {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight, s.tileSize,
        s.minRegionArea, s.maxEdgeLength, s.maxEdgeError, s.detailSampleDistance, s.detailMaxError}) {
    h.real(f);
  }
  h.bytes(g.vertices().data(), g.vertices().size_bytes());
  h.bytes(g.indices().data(), g.indices().size_bytes());
  h.bytes(g.areas().data(), g.areas().size_bytes());
  return h.key();
}

// The list owns the entries in order of use and the map holds iterators into it; these stay valid
// when other entries are erased or their own is spliced to the front. Public methods take the
// mutex. Data is handed out as a shared_ptr, so evicting an entry drops only the cache's reference
// and meshes using it keep working.
class BuildCache {
 public:
  std::shared_ptr<const NavData> find(const CacheKey& key) {
    const std::lock_guard lock(mutex_);
    const auto it = index_.find(key);
    if (it == index_.end()) {
      ++misses_;
      return nullptr;
    }
    ++hits_;
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->second;
  }

  void insert(const CacheKey& key, std::shared_ptr<const NavData> data) {
    const std::lock_guard lock(mutex_);
    // An entry larger than the whole budget would make evict() drop all the others and then
    // itself, so it is not taken in.
    if (data->bytes > budget_) return;
    // The lock is not held during a build, so two threads can miss on the same key and both
    // insert. The later one replaces the earlier, whose size must leave the total first.
    if (const auto it = index_.find(key); it != index_.end()) {
      bytes_ -= it->second->second->bytes;
      lru_.erase(it->second);
      index_.erase(it);
    }
    bytes_ += data->bytes;
    lru_.emplace_front(key, std::move(data));
    index_[key] = lru_.begin();
    evict();
  }

  NavCacheStats stats() {
    const std::lock_guard lock(mutex_);
    return {lru_.size(), bytes_, hits_, misses_};
  }

  // Resets the counters along with the entries; the budget stays as it was set.
  void clear() {
    const std::lock_guard lock(mutex_);
    lru_.clear();
    index_.clear();
    bytes_ = 0;
    hits_ = 0;
    misses_ = 0;
  }

  void setBudget(std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    budget_ = bytes;
    evict();
  }

 private:
  // The caller must hold mutex_. Drops the least recently used entries until the total fits: with
  // a budget of 100 and sizes 60, 30 and 40 from front to back, dropping the 40 leaves 90 and the
  // loop stops. The map entry goes first because its key is read from the list node.
  void evict() {
    while (bytes_ > budget_ && !lru_.empty()) {
      bytes_ -= lru_.back().second->bytes;
      index_.erase(lru_.back().first);
      lru_.pop_back();
    }
  }

  using Entry = std::pair<CacheKey, std::shared_ptr<const NavData>>;
  std::mutex mutex_;
  std::list<Entry> lru_;  // most recently used first
  std::unordered_map<CacheKey, std::list<Entry>::iterator, CacheKeyHash> index_;
  std::size_t bytes_ = 0;
  // 256 << 20 is 268,435,456 bytes, or 256 MiB.
  std::size_t budget_ = std::size_t{256} << 20;
  std::uint64_t hits_ = 0;
  std::uint64_t misses_ = 0;
};

BuildCache& buildCache() {
  static BuildCache cache;
  return cache;
}

}  // namespace

// ---- Impl ----------------------------------------------------------------------------

NavMesh::Impl::Impl() { areaCost.fill(1.0f); }

bool NavMesh::Impl::ready() const noexcept { return data && data->mesh && query; }

// Null data empties the mesh. The old query is freed before the data is replaced, since it points
// into a dtNavMesh this Impl may be the last to own. The generation goes up on every path, failure
// included, because polygon refs held from before no longer apply. The filter is dropped too, as
// its flags came from the old data's areaFlags.
void NavMesh::Impl::attach(std::shared_ptr<const detail::NavData> newData) {
  ++generation;
  filterValid = false;
  query.reset();
  data = std::move(newData);
  if (!data || !data->mesh) return;
  query.reset(dtAllocNavMeshQuery());
  // One node per polygon is all a search can use; more would only cost clearing time.
  const int nodes = std::clamp(data->polygons + 16, 64, kMaxNodes);
  if (!query || dtStatusFailed(query->init(data->mesh.get(), nodes))) {
    log::warning("nav: could not set up queries on the mesh; it is left empty");
    query.reset();
    data.reset();
    return;
  }
  // The size of this buffer is the path limit given to Detour, so it follows the node count: 100
  // polygons give 116 entries, 10 give the minimum of 64.
  polys.assign(static_cast<std::size_t>(nodes), 0);
}

// Translates an area mask into Detour's flag bits and copies in the area costs. The result is kept
// for the last mask only, and the returned reference is to that one filter, so a call with another
// mask changes it. Needs data to be attached.
const dtQueryFilter& NavMesh::Impl::filterFor(AreaMask mask) {
  if (filterValid && filterMask == mask) return filter;
  std::uint16_t include = 0;
  for (int bit = 0; bit < 16; ++bit) {
    const auto flag = static_cast<std::uint16_t>(1u << bit);
    bool any = false;
    bool all = true;
    for (int a = 0; a <= kMaxArea; ++a) {
      if (data->areaFlags[static_cast<std::size_t>(a)] != flag) continue;
      any = true;
      all = all && (mask & (AreaMask{1} << a)) != 0;
    }
    // If areas 15 and 20 share a bit, a mask with only 15 leaves the bit out, as including it
    // would open area 20 too. The any test skips bits no area uses, for which all is still true.
    if (any && all) include = static_cast<std::uint16_t>(include | flag);
  }
  filter.setIncludeFlags(include);
  filter.setExcludeFlags(0);
  for (int a = 0; a <= kMaxArea; ++a) filter.setAreaCost(a, areaCost[static_cast<std::size_t>(a)]);
  filterMask = mask;
  filterValid = true;
  return filter;
}

bool NavMesh::Impl::nearest(const glm::vec3& point, float maxDistance, AreaMask mask, Location& out) {
  if (!ready() || mask == 0 || !finite(point) || !std::isfinite(maxDistance) || maxDistance < 0.0f)
    return false;
  const Float3 center(point + glm::vec3(0.0f, data->heightOffset, 0.0f));
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  NearestQuery q(*query, center.v, mask);
  // Searches with the filter that passes every flag, since filterFor() would also hide admitted
  // areas that share a bit with a refused one. NearestQuery then applies the mask exactly.
  if (dtStatusFailed(query->queryPolygons(center.v, extents, &anyPolygon(), &q)) || q.bestRef == 0)
    return false;
  // The search volume is a box, whose corners reach further than the radius: for a distance of 4
  // they are about 6.9 away. This cuts the result back to a sphere.
  if (std::sqrt(q.bestDistance2) > maxDistance) return false;
  out.ref = q.bestRef;
  out.area = q.bestArea;
  out.position = toVec(q.best) - glm::vec3(0.0f, data->heightOffset, 0.0f);
  return true;
}

bool NavMesh::Impl::moveAlong(const Location& from, const glm::vec3& to, AreaMask mask, Location& out) {
  // from.ref has to come from the data attached now; callers that keep one compare generation
  // first.
  if (!ready() || from.ref == 0 || !finite(to)) return false;
  const glm::vec3 up(0.0f, data->heightOffset, 0.0f);
  const Float3 start(from.position + up);
  const Float3 end(to + up);
  float result[3];
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  if (dtStatusFailed(query->moveAlongSurface(from.ref, start.v, end.v, &filterFor(mask), result, visited,
                                             &visitedCount, kMaxVisited))) {
    return false;
  }
  const dtPolyRef ref = visitedCount > 0 ? visited[visitedCount - 1] : from.ref;
  float height = 0.0f;
  // Detour's slide does not project its result onto the surface, so the height is read from the
  // polygon it ended on.
  if (dtStatusSucceed(query->getPolyHeight(ref, result, &height))) {
    result[1] = height;
  } else {
    // The height lookup can fail for a point just outside the polygon's outline. The nearest point
    // on the polygon then supplies the height, while x and z stay as the slide left them.
    float closest[3];
    query->closestPointOnPoly(ref, result, closest, nullptr);
    result[1] = closest[1];
  }
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  data->mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
  out.ref = ref;
  out.area = static_cast<NavArea>(poly->getArea());
  out.position = toVec(result) - up;
  return true;
}

detail::PathResult NavMesh::Impl::findPath(const glm::vec3& from, const glm::vec3& to, AreaMask mask) {
  detail::PathResult r;
  Location start;
  Location end;
  // If either end has no admitted polygon within snapDistance, the result has no corners and a
  // start ref of 0.
  if (!nearest(from, snapDistance, mask, start) || !nearest(to, snapDistance, mask, end)) return r;
  const dtQueryFilter& f = filterFor(mask);
  const glm::vec3 up(0.0f, data->heightOffset, 0.0f);
  const Float3 startPos(start.position + up);
  Float3 endPos(end.position + up);

  int count = 0;
  const dtStatus status = query->findPath(start.ref, end.ref, startPos.v, endPos.v, &f, polys.data(), &count,
                                          static_cast<int>(polys.size()));
  if (dtStatusFailed(status) || count == 0) return r;
  // Detour also reports success for a path that stops short of the goal; only the last polygon
  // tells the two apart.
  const bool complete = polys[static_cast<std::size_t>(count - 1)] == end.ref;

  if (!complete) {
    // Detour ends a partial path where a node's entry point came closest; the reachable
    // point nearest the destination can lie elsewhere on the polygons the search touched,
    // and the node pool still holds all of them with their parents.
    const dtNodePool* pool = query->getNodePool();
    const dtNode* best = nullptr;
    float bestDistance2 = std::numeric_limits<float>::max();
    float bestPoint[3] = {0.0f, 0.0f, 0.0f};
    // Node indices start at 1; index 0 means no node, which also ends the parent walks below.
    for (int i = 1; i <= pool->getNodeCount(); ++i) {
      const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned int>(i));
      if (node == nullptr || node->id == 0) continue;
      float closest[3];
      query->closestPointOnPoly(node->id, endPos.v, closest, nullptr);
      const float d2 = dtVdistSqr(endPos.v, closest);
      if (d2 < bestDistance2) {
        bestDistance2 = d2;
        best = node;
        dtVcopy(bestPoint, closest);
      }
    }
    if (best == nullptr) return r;
    // Parents lead from the end back to the start, so one walk counts them and a second fills the
    // buffer from the back. For A, then B, then C, the length is 3 and C goes to slot 2, B to 1
    // and A to 0.
    int length = 0;
    for (const dtNode* n = best; n != nullptr; n = pool->getNodeAtIdx(n->pidx)) ++length;
    if (length > static_cast<int>(polys.size())) return r;
    int i = length;
    for (const dtNode* n = best; n != nullptr; n = pool->getNodeAtIdx(n->pidx)) {
      polys[static_cast<std::size_t>(--i)] = n->id;
    }
    count = length;
    // The corners must end at the reachable point, not at the destination beyond it.
    dtVcopy(endPos.v, bestPoint);
  }

  const int maxStraight = count * 2 + 4;
  straight.resize(static_cast<std::size_t>(maxStraight) * 3);
  straightRefs.resize(static_cast<std::size_t>(maxStraight));
  int cornerCount = 0;
  const dtStatus straightStatus =
      query->findStraightPath(startPos.v, endPos.v, polys.data(), count, straight.data(), nullptr,
                              straightRefs.data(), &cornerCount, maxStraight, 0);
  if (dtStatusFailed(straightStatus) || cornerCount == 0) return r;

  r.path.corners.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    float* c = &straight[static_cast<std::size_t>(i) * 3];
    const dtPolyRef ref = straightRefs[static_cast<std::size_t>(i)];
    // Inner corners are polygon vertices, whose height can be off the detailed surface.
    if (i > 0 && i + 1 < cornerCount && ref != 0) {
      float closest[3];
      query->closestPointOnPoly(ref, c, closest, nullptr);
      c[1] = closest[1];
    }
    r.path.corners.push_back(toVec(c) - up);
  }
  // A path whose corners did not all fit the buffer stops early, so it does not count as complete
  // either.
  r.path.complete = complete && (straightStatus & DT_BUFFER_TOO_SMALL) == 0;
  r.start = start;
  return r;
}

// ---- NavMesh -------------------------------------------------------------------------

float NavPath::length() const {
  // Starts at the second corner, so a path with no corners or a single one has length 0.
  float total = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

// Held by shared_ptr so that an AgentMotor can keep a weak_ptr and notice when the mesh is gone.
NavMesh::NavMesh() : impl_(std::make_shared<Impl>()) {}
NavMesh::~NavMesh() = default;
// Moving leaves the source with a null impl_. That is why the methods below test it, and why
// build() and the setters create a new one.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

NavBuildReport NavMesh::build(const NavGeometry& geometry, const NavSettings& settings, NavCache cache) {
  const auto started = std::chrono::steady_clock::now();
  if (!impl_) impl_ = std::make_shared<Impl>();
  NavBuildReport report;

  std::shared_ptr<const NavData> data;
  // Empty geometry bypasses the cache and does not count as a miss.
  const bool cached = cache == NavCache::Use && !geometry.empty();
  CacheKey key;
  if (cached) {
    key = hashInput(geometry, settings);
    data = buildCache().find(key);
    report.fromCache = data != nullptr;
  }
  if (!data) {
    data = detail::buildNavData(geometry, settings, report);
    if (data && data->mesh && cached) buildCache().insert(key, data);
  }
  // Replaces the previous mesh even when the build failed. data is copied, not moved, so the next
  // line can tell a failed build from a failed query setup, after which impl_->data is null.
  impl_->attach(data);
  if (data && !impl_->data) report.error = "queries could not be set up";
  report.ok = impl_->data != nullptr;
  if (report.ok) {
    report.tiles = impl_->data->tiles;
    report.polygons = impl_->data->polygons;
  } else {
    report.fromCache = false;
    log::warningf("nav build failed: {}", report.error);
  }
  report.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return report;
}

void NavMesh::clear() {
  if (impl_) impl_->attach(nullptr);
}

// The copy reads the same data through a query and buffers of its own, so the two can be queried
// independently. Costs and snap distance are copied as they are now; later changes to one mesh do
// not reach the other.
NavMesh NavMesh::share() const {
  NavMesh copy;
  if (impl_) {
    copy.impl_->areaCost = impl_->areaCost;
    copy.impl_->snapDistance = impl_->snapDistance;
    copy.impl_->attach(impl_->data);
  }
  return copy;
}

// Two empty meshes do not count as sharing.
bool NavMesh::sharesDataWith(const NavMesh& other) const noexcept {
  return impl_ && other.impl_ && impl_->data && impl_->data == other.impl_->data;
}

bool NavMesh::empty() const noexcept { return !impl_ || !impl_->ready(); }
int NavMesh::polygonCount() const noexcept { return empty() ? 0 : impl_->data->polygons; }
int NavMesh::tileCount() const noexcept { return empty() ? 0 : impl_->data->tiles; }

std::vector<std::vector<glm::vec3>> NavMesh::polygons() const {
  std::vector<std::vector<glm::vec3>> out;
  if (empty()) return out;
  const dtNavMesh& mesh = *impl_->data->mesh;
  const float offset = impl_->data->heightOffset;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // A tile slot without a header holds no tile.
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      // Leaves out off-mesh connections, which are links and have no outline.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      std::vector<glm::vec3>& outline = out.emplace_back();
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* at = &tile->verts[static_cast<std::size_t>(poly.verts[v]) * 3];
        outline.emplace_back(at[0], at[1] - offset, at[2]);
      }
    }
  }
  return out;
}

NavSettings NavMesh::settings() const noexcept {
  return impl_ && impl_->data ? impl_->data->settings : NavSettings{};
}

std::optional<NavHit> NavMesh::samplePosition(const glm::vec3& point, float maxDistance,
                                              AreaMask areaMask) const {
  Location hit;
  if (!impl_ || !impl_->nearest(point, maxDistance, areaMask, hit)) return std::nullopt;
  return NavHit{hit.position, hit.area, glm::distance(point, hit.position)};
}

NavPath NavMesh::findPath(const glm::vec3& from, const glm::vec3& to, AreaMask areaMask) const {
  if (!impl_) return {};
  return impl_->findPath(from, to, areaMask).path;
}

std::optional<NavRaycastHit> NavMesh::raycast(const glm::vec3& from, const glm::vec3& to,
                                              AreaMask areaMask) const {
  Location start;
  if (!impl_ || !finite(to) || !impl_->nearest(from, impl_->snapDistance, areaMask, start))
    return std::nullopt;
  Impl& m = *impl_;
  const glm::vec3 up(0.0f, m.data->heightOffset, 0.0f);
  const Float3 startPos(start.position + up);
  // Detour casts along the surface in x and z only, so the target takes the start's height and the
  // fraction measures horizontal distance.
  const Float3 endPos(glm::vec3(to.x, start.position.y, to.z) + up);
  dtRaycastHit hit{};
  hit.path = m.polys.data();
  hit.maxPath = static_cast<int>(m.polys.size());
  if (dtStatusFailed(m.query->raycast(start.ref, startPos.v, endPos.v, &m.filterFor(areaMask), 0, &hit, 0))) {
    return std::nullopt;
  }
  NavRaycastHit result;
  // Detour sets t to FLT_MAX when the ray reaches its end without meeting a wall; the fraction is
  // then 1. With t at 0.25 on a ray 8 long, the hit lies 2 from the start.
  result.blocked = hit.t <= 1.0f;
  result.fraction = result.blocked ? hit.t : 1.0f;
  float p[3];
  dtVlerp(p, startPos.v, endPos.v, result.fraction);
  // The interpolated point is level with the start, so its height is taken from the last polygon
  // the ray crossed.
  const dtPolyRef last = hit.pathCount > 0 ? hit.path[hit.pathCount - 1] : start.ref;
  float closest[3];
  m.query->closestPointOnPoly(last, p, closest, nullptr);
  p[1] = closest[1];
  result.position = toVec(p) - up;
  if (result.blocked) result.normal = toVec(hit.hitNormal);
  return result;
}

void NavMesh::setSnapDistance(float distance) {
  if (!std::isfinite(distance) || distance < 0.0f) {
    log::warningf("nav: snap distance {} ignored", distance);
    return;
  }
  if (!impl_) impl_ = std::make_shared<Impl>();
  impl_->snapDistance = distance;
}

float NavMesh::snapDistance() const noexcept { return impl_ ? impl_->snapDistance : 0.0f; }

void NavMesh::setAreaCost(NavArea area, float cost) {
  if (area > kMaxArea || !std::isfinite(cost) || cost <= 0.0f) {
    log::warningf("nav: cost {} for area {} ignored", cost, area);
    return;
  }
  if (!impl_) impl_ = std::make_shared<Impl>();
  impl_->areaCost[area] = cost;
  // The filter holds its own copy of the costs and must be filled again. The costs themselves
  // outlast a rebuild, as attach() leaves them alone.
  impl_->filterValid = false;
}

float NavMesh::areaCost(NavArea area) const noexcept {
  // setAreaCost() refuses 0, so a 0 here means an area out of range or a moved-from mesh.
  return impl_ && area <= kMaxArea ? impl_->areaCost[area] : 0.0f;
}

NavCacheStats NavMesh::cacheStats() { return buildCache().stats(); }
// Meshes already built hold their own reference to the data and are not affected.
void NavMesh::clearCache() { buildCache().clear(); }
void NavMesh::setCacheBudget(std::size_t bytes) { buildCache().setBudget(bytes); }

}  // namespace platform::nav
