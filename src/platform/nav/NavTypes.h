#pragma once
// Area ids, area masks and build settings shared by the navigation classes.

#include <cstdint>

namespace platform::nav {

// A walkable surface carries an area id in 0..kMaxArea. kObstacle marks geometry that is
// never walked on and cuts the mesh wherever an agent standing there would touch it.
using NavArea = std::uint8_t;
inline constexpr NavArea kMaxArea = 31;
inline constexpr NavArea kObstacle = 0xFF;

// One bit per area id: bit n admits area n.
using AreaMask = std::uint32_t;
inline constexpr AreaMask kAllAreas = 0xFFFFFFFFu;
constexpr AreaMask areaBit(NavArea area) { return area <= kMaxArea ? AreaMask{1} << area : 0u; }

constexpr bool isWalkableArea(NavArea area) { return area <= kMaxArea; }
constexpr bool isValidArea(NavArea area) { return area <= kMaxArea || area == kObstacle; }

// Lengths are in world units (metres), angles in degrees. The grid settings trade build
// time and memory against how closely the mesh follows the geometry.
struct NavSettings {
  float agentRadius = 0.5f;           // kept from walls and obstacles (a cell more from drops)
  float agentHeight = 2.0f;           // the clearance needed under overhangs
  float maxClimb = 0.4f;              // the highest step walked up or down
  float maxSlope = 45.0f;             // steeper triangles are not walkable
  float cellSize = 0.3f;              // horizontal voxel size
  float cellHeight = 0.2f;            // vertical voxel size
  float tileSize = 48.0f;             // edge of one square tile; large levels build as many tiles
  float minRegionArea = 2.0f;         // isolated walkable patches smaller than this (m^2) are dropped
  float maxEdgeLength = 12.0f;        // longest polygon edge along a border
  float maxEdgeError = 1.3f;          // how far a border may deviate from the voxel outline, in cells
  float detailSampleDistance = 6.0f;  // surface height samples every so many cells (at least 1)
  float detailMaxError = 1.0f;        // allowed height error of the surface, in cell heights
};

}  // namespace platform::nav
