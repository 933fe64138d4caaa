// The Recast pipeline: geometry -> voxel tiles -> polygon tiles -> one Detour mesh.

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/nav/NavInternal.h"

namespace platform::nav::detail {
namespace {

// Detour's 32-bit polygon refs split into salt, tile and polygon bits; the salt needs 10.
constexpr int kTileAndPolyBits = 22;
// Detour has the same limit of six (DT_VERTS_PER_POLYGON), and dtCreateNavMeshData refuses a tile
// built with more.
constexpr int kMaxVertsPerPoly = 6;
// Counted in cells, so 400 of them: Recast merges regions smaller than this into a neighbour where
// it can. The world area this stands for shrinks with the cell size.
constexpr int kMergeRegionCells = 20 * 20;

// Collects Recast's error messages for one tile build, so a failed step can be reported with its
// cause. Each buildTile call makes its own, so the worker threads never share a log.
class BuildContext final : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  // Progress and warning messages arrive here too and are dropped. The length is clamped at zero
  // because a negative int cast to size_t would become a huge count.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(msg, static_cast<std::size_t>(std::max(len, 0)));
  }
};

// Recast objects come from Recast's own allocator and must go back through the matching rcFree
// function, not delete. With these deleters, unique_ptr does that on each early return of
// buildTile.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const noexcept { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const noexcept { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const noexcept { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const noexcept { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const noexcept { rcFreePolyMeshDetail(p); }
};

// Finds the smallest bit count whose power of two is at least v: 0 and 1 give 0, 5 gives 3, 8
// gives 3. The cap at 31 keeps the shift defined.
int nextPow2Bits(unsigned int v) {
  int bits = 0;
  while ((1u << bits) < v && bits < 31) ++bits;
  return bits;
}

bool finite(float v) { return std::isfinite(v); }

// Returns the first problem found, or an empty string if there is none. Finiteness comes first
// because comparisons with NaN are false, so NaN would slip through the range tests; the cell
// sizes are proved positive before anything is divided by them.
std::string checkSettings(const NavSettings& s) {
  const float all[] = {
      s.agentRadius,          s.agentHeight,   s.maxClimb,      s.maxSlope,      s.cellSize,
      s.cellHeight,           s.tileSize,      s.minRegionArea, s.maxEdgeLength, s.maxEdgeError,
      s.detailSampleDistance, s.detailMaxError};
  for (const float v : all) {
    if (!finite(v)) return "a setting is not finite";
  }
  if (s.cellSize <= 0.0f || s.cellHeight <= 0.0f) return "cell size and cell height must be positive";
  if (s.agentHeight <= 0.0f) return "agent height must be positive";
  if (s.agentRadius < 0.0f || s.maxClimb < 0.0f) return "agent radius and max climb must not be negative";
  if (s.maxSlope < 0.0f || s.maxSlope > 90.0f) return "max slope must be within 0..90 degrees";
  if (s.tileSize <= 0.0f) return "tile size must be positive";
  if (s.minRegionArea < 0.0f || s.maxEdgeLength < 0.0f || s.maxEdgeError < 0.0f ||
      s.detailSampleDistance < 0.0f || s.detailMaxError < 0.0f) {
    return "region, edge and detail settings must not be negative";
  }
  // Recast's compact spans keep their clearance in 8 bits, so a taller agent could never be
  // matched. A height of 52 with cells of 0.2 needs 260 cells and is refused.
  if (std::ceil(s.agentHeight / s.cellHeight) > 255.0f) return "agent height is over 255 cell heights";
  if (std::ceil(s.maxClimb / s.cellHeight) > 255.0f) return "max climb is over 255 cell heights";
  if (std::ceil(s.agentRadius / s.cellSize) > 255.0f) return "agent radius is over 255 cells";
  return {};
}

// Everything the tile builds read; immutable while they run.
struct BuildInput {
  // Shared by all tiles; buildTile copies it and replaces only the x and z bounds.
  rcConfig base{};
  std::vector<float> verts;                // xyz per vertex
  std::vector<int> tris;                   // three per triangle
  std::vector<unsigned char> recastArea;   // per triangle: area + 1, or RC_NULL_AREA
  std::vector<bool> obstacle;              // per triangle
  std::vector<std::vector<int>> tileTris;  // triangles overlapping each tile (with its border)
  // Detour filter bits by area id, without the shift by one that recastArea has.
  std::array<std::uint16_t, kMaxArea + 1> areaFlags{};
  // Tile (x, z) lives at x + z * tilesX, both in tileTris and in the build outputs.
  int tilesX = 0;
  int tilesZ = 0;
  // Add this to go from input heights to nav mesh heights, subtract it to go back.
  float heightOffset = 0.0f;
  // World edge length of a tile without its border: a whole number of cells, so it can differ from
  // settings.tileSize.
  float tileWorld = 0.0f;
  NavSettings settings;
};

// Result of one tile, with three outcomes: an error text, packed data with a polygon count, or
// neither when the tile has nothing walkable. The last is not a failure.
struct TileOutput {
  unsigned char* data = nullptr;  // owned until handed to the mesh
  int size = 0;
  int polys = 0;
  std::string error;
};

// Agents stand in the free space above each compact span; where obstacle geometry reaches
// into that space the span is not walkable, however low the obstacle is. Recast alone would
// let an obstacle under max climb be stepped on.
void carveObstacles(const rcHeightfield& obstacles, int walkableHeight, rcCompactHeightfield& chf) {
  for (int z = 0; z < chf.height; ++z) {
    for (int x = 0; x < chf.width; ++x) {
      // Both fields were created with the same bounds and cell size, so the same x and z address
      // the same column in each.
      const rcSpan* first = obstacles.spans[x + z * obstacles.width];
      if (first == nullptr) continue;
      const rcCompactCell& cell = chf.cells[x + z * chf.width];
      for (unsigned int i = cell.index, end = cell.index + cell.count; i < end; ++i) {
        if (chf.areas[i] == RC_NULL_AREA) continue;
        // The compact span's y is its floor, in cells above the grid bottom, and the agent fills
        // walkableHeight cells from there.
        const int y0 = chf.spans[i].y;
        const int y1 = y0 + walkableHeight;
        for (const rcSpan* s = first; s != nullptr; s = s->next) {
          // The first test includes equality so that the top of an obstacle is itself carved. With
          // y0 = 8 and a walkable height of 10, an obstacle span 5..8 blocks the floor, while one
          // at 18..20 hangs just clear of the agent.
          if (static_cast<int>(s->smax) >= y0 && static_cast<int>(s->smin) < y1) {
            chf.areas[i] = RC_NULL_AREA;
            break;
          }
        }
      }
    }
  }
}

// The walkable input triangles of one tile, bucketed on a coarse grid, to look up the
// real surface height under a mesh vertex.
class SurfaceIndex {
 public:
  // Files each walkable triangle under all the grid cells its bounding rectangle touches. The
  // rectangle can cover cells the triangle itself misses, which is harmless because height() tests
  // the exact footprint.
  SurfaceIndex(const BuildInput& in, const std::vector<int>& tris, const float* bmin, const float* bmax)
      : in_(in), x0_(bmin[0]), z0_(bmin[2]) {
    w_ = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / kCell)));
    h_ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / kCell)));
    cells_.resize(static_cast<std::size_t>(w_ * h_));
    for (const int t : tris) {
      // Obstacles and steep faces are left out, so a vertex is never snapped to a surface nobody
      // can stand on.
      if (in.recastArea[static_cast<std::size_t>(t)] == RC_NULL_AREA) continue;
      float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
      float hi[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
      for (int k = 0; k < 3; ++k) {
        const float* v = vertex(t, k);
        lo[0] = std::min(lo[0], v[0]);
        lo[1] = std::min(lo[1], v[2]);
        hi[0] = std::max(hi[0], v[0]);
        hi[1] = std::max(hi[1], v[2]);
      }
      // Triangles may stick out of the tile bounds; the clamping in cellX and cellZ files them
      // under the edge cells, where lookups just outside the bounds land too.
      const int cx0 = cellX(lo[0]), cx1 = cellX(hi[0]), cz0 = cellZ(lo[1]), cz1 = cellZ(hi[1]);
      for (int z = cz0; z <= cz1; ++z) {
        for (int x = cx0; x <= cx1; ++x) cells_[static_cast<std::size_t>(x + z * w_)].push_back(t);
      }
    }
  }

  // The height of the walkable triangle over or under (x, z) closest to y, if one is within
  // tolerance of it.
  bool height(float x, float y, float z, float tolerance, float& out) const {
    bool found = false;
    // Starting at the tolerance makes one comparison do both jobs: reject surfaces too far away
    // and keep the nearest so far. Without a hit, out is left untouched.
    float best = tolerance;
    for (const int t : cells_[static_cast<std::size_t>(cellX(x) + cellZ(z) * w_)]) {
      const float* a = vertex(t, 0);
      const float* b = vertex(t, 1);
      const float* c = vertex(t, 2);
      const float e0x = b[0] - a[0], e0z = b[2] - a[2];
      const float e1x = c[0] - a[0], e1z = c[2] - a[2];
      const float den = e0x * e1z - e1x * e0z;
      if (std::abs(den) < 1e-9f) continue;  // vertical
      const float px = x - a[0], pz = z - a[2];
      // Solves for the weights of b and c in the xz plane. For a = (0, 0, 0), b = (4, 2, 0), c =
      // (0, 0, 4) and the point x = 1, z = 1, den is 16, both weights are 0.25 and the height is
      // 0.25 * 2 = 0.5.
      const float s = (px * e1z - e1x * pz) / den;
      const float r = (e0x * pz - px * e0z) / den;
      constexpr float kEdge = 1e-3f;  // vertices lie on triangle edges where pieces meet
      if (s < -kEdge || r < -kEdge || s + r > 1.0f + kEdge) continue;
      const float h = a[1] + s * (b[1] - a[1]) + r * (c[1] - a[1]);
      if (std::abs(h - y) <= best) {
        best = std::abs(h - y);
        out = h;
        found = true;
      }
    }
    return found;
  }

 private:
  // World units per bucket, unrelated to the voxel cell size.
  static constexpr float kCell = 2.0f;
  const float* vertex(int t, int k) const {
    return &in_.verts[static_cast<std::size_t>(in_.tris[static_cast<std::size_t>(t * 3 + k)]) * 3];
  }
  int cellX(float x) const { return std::clamp(static_cast<int>(std::floor((x - x0_) / kCell)), 0, w_ - 1); }
  int cellZ(float z) const { return std::clamp(static_cast<int>(std::floor((z - z0_) / kCell)), 0, h_ - 1); }

  // Held by reference, so the BuildInput must outlive the index.
  const BuildInput& in_;
  float x0_;
  float z0_;
  int w_ = 1;
  int h_ = 1;
  std::vector<std::vector<int>> cells_;
};

// Runs the whole Recast chain for one tile and packs the result for Detour. It reads only the
// shared input and keeps its working state local, so several threads can call it at once. A failed
// step returns at once with the error set; a tile that ends up without contours or polygons
// returns an empty output. The caller owns the packed data.
TileOutput buildTile(const BuildInput& in, int tx, int tz) {
  TileOutput out;
  const std::vector<int>& list = in.tileTris[static_cast<std::size_t>(tx + tz * in.tilesX)];
  if (list.empty()) return out;

  // The vertical bounds are kept from the base, so neighbouring tiles quantise heights on the same
  // grid and their edges agree.
  rcConfig cfg = in.base;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // The border is added on both sides so that erosion and regions see the neighbours' geometry.
  // With a 20 unit tile, a border of 1 and the level starting at 0, tile 1 voxelises 19..41.
  cfg.bmin[0] = in.base.bmin[0] + static_cast<float>(tx) * in.tileWorld - border;
  cfg.bmin[2] = in.base.bmin[2] + static_cast<float>(tz) * in.tileWorld - border;
  cfg.bmax[0] = in.base.bmin[0] + static_cast<float>(tx + 1) * in.tileWorld + border;
  cfg.bmax[2] = in.base.bmin[2] + static_cast<float>(tz + 1) * in.tileWorld + border;

  BuildContext ctx;
  const auto fail = [&](const char* step) {
    out.error =
        fmt::format("tile ({}, {}): {} failed{}{}", tx, tz, step, ctx.errors.empty() ? "" : ": ", ctx.errors);
    return out;
  };

  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<int> obstacleTris;
  tris.reserve(list.size() * 3);
  areas.reserve(list.size());
  for (const int t : list) {
    const auto ut = static_cast<std::size_t>(t);
    tris.insert(tris.end(), in.tris.begin() + static_cast<std::ptrdiff_t>(ut * 3),
                in.tris.begin() + static_cast<std::ptrdiff_t>(ut * 3 + 3));
    // One entry per triangle, in step with tris. Obstacles go in as RC_NULL_AREA and so are solid
    // in the main heightfield as well.
    areas.push_back(in.recastArea[ut]);
    if (in.obstacle[ut]) {
      obstacleTris.insert(obstacleTris.end(), in.tris.begin() + static_cast<std::ptrdiff_t>(ut * 3),
                          in.tris.begin() + static_cast<std::ptrdiff_t>(ut * 3 + 3));
    }
  }
  // The triangles keep their indices into the full vertex array, so the count is that of the whole
  // level, not of this tile.
  const int nv = static_cast<int>(in.verts.size() / 3);

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return fail("heightfield");
  }
  // The climb limit here is the merge threshold: when overlapping spans have tops this close, the
  // merged span keeps the walkable area.
  if (!rcRasterizeTriangles(&ctx, in.verts.data(), nv, tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
    return fail("rasterisation");
  }
  // Obstacles are voxelised a second time on their own, because once they merge into the solid
  // field their spans can no longer be told from other geometry.
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> obstacles;
  if (!obstacleTris.empty()) {
    obstacles.reset(rcAllocHeightfield());
    const std::vector<unsigned char> nullAreas(obstacleTris.size() / 3, RC_NULL_AREA);
    if (!obstacles ||
        !rcCreateHeightfield(&ctx, *obstacles, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, in.verts.data(), nv, obstacleTris.data(), nullAreas.data(),
                              static_cast<int>(nullAreas.size()), *obstacles, 0)) {
      return fail("obstacle rasterisation");
    }
  }

  // This filter can turn unwalkable spans walkable when they are a climbable step above a walkable
  // one, so it runs before the other two, which then test those spans as well. It also promotes
  // low obstacles, which carveObstacles undoes later.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return fail("compact heightfield");
  }
  // The compact field holds what the later steps need, so the voxels can go early and lower the
  // peak memory of parallel builds.
  solid.reset();
  if (obstacles) {
    // Must come before the erosion: that way the agent radius is kept clear around obstacles just
    // as it is along walls and ledges.
    carveObstacles(*obstacles, cfg.walkableHeight, *chf);
    obstacles.reset();
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
  // rcBuildRegions grows its regions from this distance field and fails without it.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return fail("regions");
  }

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset,
                                RC_CONTOUR_TESS_WALL_EDGES)) {
    return fail("contours");
  }
  // Nothing walkable survived, so the tile stays empty without an error.
  if (cset->nconts == 0) return out;

  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    return fail("detail mesh");
  }
  // Only now are these free to go, since the detail mesh samples its heights from the compact
  // field.
  chf.reset();
  cset.reset();
  if (pmesh->npolys == 0) return out;
  // Detour uses 16-bit vertex indices and would refuse this tile; testing here gives the user a
  // message that says what to change.
  if (pmesh->nverts >= 0xffff) {
    out.error = fmt::format("tile ({}, {}) has too many vertices: use a smaller tile size", tx, tz);
    return out;
  }

  // Voxel heights are rounded up to whole cells, picked up a cell or two uphill on slopes,
  // and the detail builder lifts its samples by one more cell. Every vertex is put back on
  // the walkable input surface instead; the polygon vertices get the same heights after
  // packing, below.
  const SurfaceIndex surface(in, list, cfg.bmin, cfg.bmax);
  const float lift = cfg.ch;
  // Wide enough for the voxel rounding and a step, narrow enough not to jump to another floor. A
  // climb of 0.4 and cells of 0.2 allow 0.8.
  const float tolerance = in.settings.maxClimb + 2.0f * cfg.ch;
  // One height per polygon vertex, with NaN meaning not set yet.
  std::vector<float> polyVertexHeight(static_cast<std::size_t>(pmesh->nverts),
                                      std::numeric_limits<float>::quiet_NaN());
  for (int i = 0; i < pmesh->npolys; ++i) {
    // Each detail mesh has four numbers: first vertex, vertex count, first triangle, triangle
    // count.
    const unsigned int* sub = &dmesh->meshes[i * 4];
    for (unsigned int j = 0; j < sub[1]; ++j) {
      float* v = &dmesh->verts[(sub[0] + j) * 3];
      float h = 0.0f;
      // The lookup works in input heights, so the lift and the offset come off first and the
      // offset goes back on after a hit. Without a hit only the lift is removed.
      v[1] = surface.height(v[0], v[1] - lift - in.heightOffset, v[2], tolerance, h) ? h + in.heightOffset
                                                                                     : v[1] - lift;
      // The detail vertices of a polygon start with its own corners in the same order, so j
      // indexes both. Unused corner slots hold RC_MESH_NULL_IDX. A corner shared by polygons keeps
      // the first height found, so they all agree on it.
      if (j < static_cast<unsigned int>(pmesh->nvp)) {
        const unsigned short pv = pmesh->polys[i * pmesh->nvp * 2 + static_cast<int>(j)];
        if (pv != RC_MESH_NULL_IDX && std::isnan(polyVertexHeight[pv])) polyVertexHeight[pv] = v[1];
      }
    }
  }

  for (int i = 0; i < pmesh->npolys; ++i) {
    const unsigned char a = pmesh->areas[i];
    // Also guards the lookup below: area 0 minus one would wrap to 255.
    if (a == RC_NULL_AREA || a > kMaxArea + 1) {
      pmesh->flags[i] = 0;  // never passes a filter
      continue;
    }
    // Undoes the shift by one made in buildNavData, so Detour stores the caller's area ids.
    const auto area = static_cast<unsigned char>(a - 1);
    pmesh->areas[i] = area;
    pmesh->flags[i] = in.areaFlags[area];
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour wants these three in world units, unlike the cell counts in cfg.
  params.walkableHeight = in.settings.agentHeight;
  params.walkableRadius = in.settings.agentRadius;
  params.walkableClimb = in.settings.maxClimb;
  params.tileX = tx;
  // Detour calls the second tile axis y; here it is the world's z.
  params.tileY = tz;
  params.tileLayer = 0;
  // Taken from the mesh because Recast has already removed the border from those bounds; cfg's
  // still include it.
  std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    out.data = nullptr;
    out.error = fmt::format("tile ({}, {}): Detour could not pack the tile", tx, tz);
    return out;
  }
  // Detour packs the polygon vertices from pmesh's cell-rounded heights; give them the
  // heights their detail copies got (the bounding volumes were computed from those).
  const auto* header = reinterpret_cast<const dtMeshHeader*>(out.data);
  // The packed vertices follow the header, polygon vertices first and in pmesh order, so index i
  // means the same vertex in both arrays.
  if (header->vertCount >= pmesh->nverts) {
    auto* verts = reinterpret_cast<float*>(out.data + dtAlign4(static_cast<int>(sizeof(dtMeshHeader))));
    for (int i = 0; i < pmesh->nverts; ++i) {
      const float h = polyVertexHeight[static_cast<std::size_t>(i)];
      if (!std::isnan(h)) verts[i * 3 + 1] = h;
    }
  }
  out.polys = pmesh->npolys;
  return out;
}

}  // namespace

// Checks the settings, prepares the shared input, builds the tiles in parallel and then joins them
// into one mesh on the calling thread. Null means failure, with the reason in report.error.
// Geometry that is empty or has nothing walkable is no failure: the result then has no mesh.
std::shared_ptr<const NavData> buildNavData(const NavGeometry& geometry, const NavSettings& settings,
                                            NavBuildReport& report) {
  if (std::string problem = checkSettings(settings); !problem.empty()) {
    report.error = std::move(problem);
    return nullptr;
  }
  auto data = std::make_shared<NavData>();
  data->settings = settings;
  if (geometry.empty()) return data;

  BuildInput in;
  in.settings = settings;
  const auto verts = geometry.vertices();
  const auto indices = geometry.indices();
  const auto triAreas = geometry.areas();
  const std::size_t ntris = triAreas.size();

  in.verts.reserve(verts.size() * 3);
  glm::vec3 bmin(std::numeric_limits<float>::max());
  glm::vec3 bmax(std::numeric_limits<float>::lowest());
  for (const glm::vec3& v : verts) {
    in.verts.insert(in.verts.end(), {v.x, v.y, v.z});
    bmin = glm::min(bmin, v);
    bmax = glm::max(bmax, v);
  }

  // Per-triangle Recast areas: walkable ids move up by one because Recast's 0 is "not
  // walkable"; triangles steeper than max slope become not walkable.
  const float walkableCos = std::cos(settings.maxSlope * 3.14159265358979f / 180.0f);
  bool present[kMaxArea + 1] = {};
  float largestFlat = 0.0f;  // twice the footprint of the largest flat walkable triangle
  float referenceHeight = bmin.y;
  in.tris.reserve(indices.size());
  in.recastArea.resize(ntris, RC_NULL_AREA);
  in.obstacle.resize(ntris, false);
  for (std::size_t t = 0; t < ntris; ++t) {
    const glm::vec3& a = verts[indices[t * 3]];
    const glm::vec3& b = verts[indices[t * 3 + 1]];
    const glm::vec3& c = verts[indices[t * 3 + 2]];
    for (std::size_t k = 0; k < 3; ++k) in.tris.push_back(static_cast<int>(indices[t * 3 + k]));
    const NavArea area = triAreas[t];
    if (area == kObstacle) {
      in.obstacle[t] = true;
      // Obstacles get no filter bit and keep RC_NULL_AREA, but their vertices already count in the
      // bounds.
      continue;
    }
    present[area] = true;
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The length test keeps zero-area triangles from dividing by zero; they stay not walkable.
    if (len > 0.0f && n.y / len > walkableCos) {
      in.recastArea[t] = static_cast<unsigned char>(area + 1);
      // 0.999 accepts surfaces within about 2.5 degrees of level. Without one, the reference stays
      // at the lowest vertex.
      if (n.y / len > 0.999f && n.y > largestFlat) {
        largestFlat = n.y;
        referenceHeight = (a.y + b.y + c.y) / 3.0f;
      }
    }
  }

  int distinct = 0;
  for (int a = 0; a <= kMaxArea; ++a) {
    if (!present[a]) continue;
    // Bits are dealt out in ascending id order to the areas in use: ids 0, 3 and 7 get flags 1, 2
    // and 4. The flags are 16 bits wide, hence the cap.
    const int bit = std::min(distinct, 15);
    data->areaFlags[static_cast<std::size_t>(a)] = static_cast<std::uint16_t>(1u << bit);
    ++distinct;
  }
  if (distinct > 16) {
    log::warningf(
        "nav build: {} distinct areas; areas past the 15th share one filter bit, so a mask "
        "admits them only all together",
        distinct);
  }

  const float cs = settings.cellSize;
  const float ch = settings.cellHeight;
  // Voxelising puts a flat surface at the top of the cell it falls in, 0..1 cell height
  // above it. The grid is laid so the largest flat surface (usually the ground) sits half a
  // cell deep; taking half a cell off every height then puts it exactly right, and any
  // other surface within half a cell height.
  const float gridBottom = referenceHeight - ch * (std::ceil((referenceHeight - bmin.y) / ch) + 0.5f);
  data->heightOffset = 0.5f * ch;
  in.heightOffset = data->heightOffset;
  // Recast clamps spans at this height, which would flatten the top of the level, so a taller one
  // is refused.
  if ((bmax.y - gridBottom) / ch + 2.0f >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
    report.error =
        fmt::format("geometry is {} high, over {} cell heights", bmax.y - bmin.y, RC_SPAN_MAX_HEIGHT);
    return nullptr;
  }

  rcConfig& cfg = in.base;
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = settings.maxSlope;
  // Height and radius round up and climb rounds down, so rounding never lets an agent through
  // where it does not fit. Recast needs at least 3 cells of height.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cs);
  cfg.maxSimplificationError = settings.maxEdgeError;
  cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  // A tile size of 32 with cells of 0.3 becomes 107 cells, so tileWorld is about 32.1.
  cfg.tileSize = std::clamp(static_cast<int>(std::ceil(settings.tileSize / cs)), 16, 2048);
  // Erosion eats walkableRadius cells in from the grid edge; the border keeps that, plus 3 cells
  // of padding, outside the tile proper.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  // Recast's detail builder crashes without height samples, so there is always at least one
  // per cell.
  cfg.detailSampleDist = cs * std::max(1.0f, settings.detailSampleDistance);
  cfg.detailSampleMaxError = ch * settings.detailMaxError;
  cfg.bmin[0] = bmin.x;
  cfg.bmin[1] = gridBottom;
  cfg.bmin[2] = bmin.z;
  cfg.bmax[0] = bmax.x;
  cfg.bmax[1] = bmax.y;
  cfg.bmax[2] = bmax.z;

  in.tileWorld = static_cast<float>(cfg.tileSize) * cs;
  // Computed in double so that a huge level reaches the limit below before any cast to int could
  // overflow. A level with no extent along an axis still gets one tile.
  const double tilesX =
      std::max(1.0, std::ceil(static_cast<double>(bmax.x - bmin.x) / static_cast<double>(in.tileWorld)));
  const double tilesZ =
      std::max(1.0, std::ceil(static_cast<double>(bmax.z - bmin.z) / static_cast<double>(in.tileWorld)));
  // Allows 2^21 tiles, which leaves at least one of the 22 bits for polygons.
  if (tilesX * tilesZ > static_cast<double>(1 << (kTileAndPolyBits - 1))) {
    report.error = fmt::format("level needs {} x {} tiles: use a larger tile size", tilesX, tilesZ);
    return nullptr;
  }
  in.tilesX = static_cast<int>(tilesX);
  in.tilesZ = static_cast<int>(tilesZ);
  const int tileCount = in.tilesX * in.tilesZ;
  const int tileBits = nextPow2Bits(static_cast<unsigned int>(tileCount));

  // Each triangle goes to every tile whose bordered bounds its footprint overlaps.
  in.tileTris.resize(static_cast<std::size_t>(tileCount));
  const float borderWorld = static_cast<float>(cfg.borderSize) * cs;
  // First and last tile along one axis for the range lo..hi. The low end is rounded generously and
  // may include a tile the triangle just misses, which costs only a little work. The clamp keeps
  // border overlaps inside the grid.
  const auto tileRange = [&](float lo, float hi, float origin, int count) {
    const int t0 = static_cast<int>(std::floor((lo - origin - borderWorld) / in.tileWorld)) - 1;
    const int t1 = static_cast<int>(std::floor((hi - origin + borderWorld) / in.tileWorld));
    return std::pair<int, int>{std::clamp(t0, 0, count - 1), std::clamp(t1, 0, count - 1)};
  };
  for (std::size_t t = 0; t < ntris; ++t) {
    const glm::vec3& a = verts[indices[t * 3]];
    const glm::vec3& b = verts[indices[t * 3 + 1]];
    const glm::vec3& c = verts[indices[t * 3 + 2]];
    const auto [x0, x1] = tileRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), bmin.x, in.tilesX);
    const auto [z0, z1] = tileRange(std::min({a.z, b.z, c.z}), std::max({a.z, b.z, c.z}), bmin.z, in.tilesZ);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        in.tileTris[static_cast<std::size_t>(x + z * in.tilesX)].push_back(static_cast<int>(t));
      }
    }
  }
  in.areaFlags = data->areaFlags;

  std::vector<TileOutput> outputs(static_cast<std::size_t>(tileCount));
  std::atomic<int> nextTile{0};
  // Threads draw tile numbers from the shared counter, so slow tiles don't hold up the rest. Each
  // number is drawn once and each thread writes only that slot of the presized outputs, so no lock
  // is needed. With 4 tiles per row, number 6 is tile (2, 1).
  const auto worker = [&] {
    for (int i = nextTile.fetch_add(1); i < tileCount; i = nextTile.fetch_add(1)) {
      outputs[static_cast<std::size_t>(i)] = buildTile(in, i % in.tilesX, i / in.tilesX);
    }
  };
  // hardware_concurrency may return 0 when the count is unknown.
  const unsigned int hw = std::max(1u, std::thread::hardware_concurrency());
  const auto threads = static_cast<int>(std::min<unsigned int>(hw, 16u));
  if (tileCount == 1 || threads == 1) {
    worker();
  } else {
    std::vector<std::thread> pool;
    const int n = std::min(threads, tileCount);
    // The calling thread works too, so one thread fewer is started.
    pool.reserve(static_cast<std::size_t>(n - 1));
    for (int i = 1; i < n; ++i) pool.emplace_back(worker);
    worker();
    // The outputs may be read only after all threads are joined.
    for (std::thread& t : pool) t.join();
  }

  // Frees the tile data not yet handed to the mesh. Slots already handed over are null, and dtFree
  // ignores null.
  const auto freeAll = [&] {
    for (TileOutput& o : outputs) {
      dtFree(o.data);
      o.data = nullptr;
    }
  };
  int maxPolys = 0;
  // Scanned in tile order, so the error reported doesn't depend on which thread finished first.
  for (const TileOutput& o : outputs) {
    if (!o.error.empty()) {
      report.error = o.error;
      freeAll();
      return nullptr;
    }
    maxPolys = std::max(maxPolys, o.polys);
  }
  if (maxPolys == 0) return data;  // nothing walkable

  // Every tile gets the same polygon bits, so the fullest one decides. 1000 tiles and 900 polygons
  // need 10 bits each, 20 in all, which fits.
  const int polyBits = std::max(1, nextPow2Bits(static_cast<unsigned int>(maxPolys)));
  if (tileBits + polyBits > kTileAndPolyBits) {
    report.error = fmt::format(
        "{} tiles of up to {} polygons do not fit 32-bit polygon refs: use a different "
        "tile size",
        tileCount, maxPolys);
    freeAll();
    return nullptr;
  }

  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
  dtNavMeshParams params{};
  // The same x and z origin the tiles were cut from; Detour uses it to find the tile under a
  // position.
  params.orig[0] = bmin.x;
  params.orig[1] = bmin.y;
  params.orig[2] = bmin.z;
  params.tileWidth = in.tileWorld;
  params.tileHeight = in.tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    report.error = "Detour could not set up the mesh";
    freeAll();
    return nullptr;
  }
  for (TileOutput& o : outputs) {
    if (o.data == nullptr) continue;
    // With DT_TILE_FREE_DATA the mesh frees the data itself, but only once the call has succeeded.
    // After a failure the slot still owns it and freeAll releases it.
    if (dtStatusFailed(mesh->addTile(o.data, o.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      report.error = "Detour could not add a tile";
      freeAll();
      return nullptr;
    }
    o.data = nullptr;  // the mesh owns it now
    data->bytes += static_cast<std::size_t>(o.size);
    data->polygons += o.polys;
    ++data->tiles;
  }
  data->mesh = std::move(mesh);
  return data;
}

}  // namespace platform::nav::detail
