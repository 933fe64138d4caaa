/*
 * Turns a shape and a pose into one world-space form and answers bounds, overlap and ray questions
 * on it. place() must come first: it folds in rotation, scale and minimum sizes, and the queries
 * read only the Placed it returns. Spheres and capsules are both a core segment with a radius, so
 * overlaps() needs just three tests: box with box, box with segment, and segment with segment. Ray
 * tests solve for their distances in double and narrow the answer to float at the end. Nothing
 * here keeps state between calls.
 */
#include "platform/physics/Geometry.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform::physics::geometry {
namespace {

int axisIndex(Axis axis) { return static_cast<int>(axis); }

float maxComponent(const glm::vec3& v) { return std::max({v.x, v.y, v.z}); }

// The basis columns are orthogonal unit vectors, so three dot products undo the rotation without a
// matrix inverse, and lengths are unchanged.
glm::vec3 toLocal(const Placed& p, const glm::vec3& world) {
  const glm::vec3 d = world - p.center;
  return {glm::dot(d, p.basis[0]), glm::dot(d, p.basis[1]), glm::dot(d, p.basis[2])};
}

// Adds up the squared excess beyond each face pair, giving 0 inside or on the box. With half
// extents (1, 1, 1) and local point (2, 0, 3) the excesses are 1, -1 and 2, so the result is 1 + 4
// = 5.
float pointBoxDistance2(const Placed& box, const glm::vec3& point) {
  const glm::vec3 local = toLocal(box, point);
  float d2 = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float excess = std::abs(local[i]) - box.halfExtents[i];
    if (excess > 0.0f) d2 += excess * excess;
  }
  return d2;
}

// Closest points of segments p1q1 and p2q2; either may be a point.
float segmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                              const glm::vec3& q2) {
  // Compared with squared lengths below, so a segment shorter than about 1e-6 is treated as a
  // point and never divided by.
  constexpr float kEps = 1e-12f;
  const glm::vec3 d1 = q1 - p1;
  const glm::vec3 d2 = q2 - p2;
  const glm::vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kEps && e <= kEps) {
    // both points
  } else if (a <= kEps) {
    // The first segment is a point, so this projects it onto the second and clamps to its ends.
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // For parallel segments denom is near 0 and many pairs are equally close; s = 0 is as good a
      // start as another, and the handling of t below corrects it.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // t came from a clamped s but may itself be off the second segment. It is then pinned to the
      // nearer end and s is solved again for that end. With segments (0,0,0)-(4,0,0) and
      // (6,1,0)-(6,5,0), s clamps to 1, t is -0.25 and becomes 0, s stays 1, and the squared
      // distance is 4 + 1 = 5.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 between = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(between, between);
}

// The squared distance from a point moving along a segment to a box is convex in the
// segment parameter, so a golden-section search finds its minimum.
bool segmentNearBox(const Placed& box, const glm::vec3& a, const glm::vec3& b, float reach) {
  const float reach2 = reach * reach;
  auto at = [&](float t) { return pointBoxDistance2(box, a + (b - a) * t); };
  if (at(0.0f) <= reach2) return true;
  if (a == b) return false;  // a sphere
  if (at(1.0f) <= reach2) return true;
  // The inverse golden ratio: after the bracket shrinks, one old probe lands where a new one is
  // needed, so each round costs a single distance evaluation. 48 rounds shrink the bracket to
  // about 1e-10 of the segment.
  constexpr float kRatio = 0.6180339887f;
  float lo = 0.0f;
  float hi = 1.0f;
  float x1 = hi - kRatio * (hi - lo);
  float x2 = lo + kRatio * (hi - lo);
  float f1 = at(x1);
  float f2 = at(x2);
  for (int i = 0; i < 48; ++i) {
    // One sample within reach already proves contact, so only misses and near misses run the whole
    // search.
    if (f1 <= reach2 || f2 <= reach2) return true;
    // Convexity puts the minimum left of x2 when f1 is smaller, and otherwise right of x1.
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kRatio * (hi - lo);
      f1 = at(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kRatio * (hi - lo);
      f2 = at(x2);
    }
  }
  return std::min(f1, f2) <= reach2;
}

// Separating axes of two oriented boxes: three face axes each and nine edge pairs.
bool boxesOverlap(const Placed& a, const Placed& b, float tol) {
  // Nearly parallel edges give a cross product close to zero, where both sides of the comparison
  // are rounding noise. This small padding keeps such an axis from reporting a false gap.
  constexpr float kParallel = 1e-6f;
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.basis[i], b.basis[j]);
      absR[i][j] = std::abs(r[i][j]) + kParallel;
    }
  }
  // Everything below is in a's frame: t is b's centre there, and r[i][j] is the component of b's
  // axis j along a's axis i.
  const glm::vec3 t = toLocal(a, b.center);
  const glm::vec3& ea = a.halfExtents;
  const glm::vec3& eb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    // Half the width of b's shadow on a's axis i. A box with half extents of 1 turned 45 degrees
    // about z casts 0.707 + 0.707 = 1.414 on x.
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ea[i] + rb + tol) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(d) > ra + eb[j] + tol) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      // The axis is a's edge i crossed with b's edge j. It is perpendicular to both edges, so
      // ea[i] and eb[j] add nothing and only the other two extents of each box count.
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      // The edge axis is not unit length; the tolerance scales with it.
      const float axisLength = std::sqrt(std::max(0.0f, 1.0f - r[i][j] * r[i][j]));
      if (std::abs(d) > ra + rb + tol * axisLength) return false;
    }
  }
  return true;
}

using DVec3 = glm::dvec3;

// Entry distance of a ray into a sphere, the origin known to be outside.
bool raySphereEntry(const DVec3& o, const DVec3& d, const DVec3& c, double radius, double& t) {
  const DVec3 m = o - c;
  const double b = glm::dot(m, d);
  if (b > 0.0) return false;  // outside and heading away
  // The closest-approach offset, rather than b*b - c, keeps the root accurate far away.
  const DVec3 across = m - d * b;
  // The squared half chord: radius squared minus the squared miss distance. An origin 10 before
  // the centre and 3 to the side of it, with radius 5, gives 25 - 9 = 16, so the entry is at 10 -
  // 4 = 6.
  const double disc = radius * radius - glm::dot(across, across);
  if (disc < 0.0) return false;
  // Rounding can put the entry of an origin on the surface slightly behind it, hence the floor at
  // 0.
  t = std::max(0.0, -b - std::sqrt(disc));
  return true;
}

// Clips the ray against the box's three pairs of faces in the box's own frame. The latest entry
// and the earliest exit bound the part inside. `out` is written only on a Hit.
RayOutcome rayBox(const Placed& p, const glm::vec3& origin, const glm::vec3& direction,
                  double maxDistance, RayContact& out) {
  DVec3 o;
  DVec3 d;
  DVec3 e;
  const glm::vec3 rel = origin - p.center;
  for (int i = 0; i < 3; ++i) {
    o[i] = static_cast<double>(glm::dot(rel, p.basis[i]));
    // A rotation keeps the direction's length, so distances found in this frame are world
    // distances.
    d[i] = static_cast<double>(glm::dot(direction, p.basis[i]));
    e[i] = static_cast<double>(p.halfExtents[i]);
  }
  // Strict on all three axes: an origin on a face is not Inside and goes on to the face tests.
  if (std::abs(o.x) < e.x && std::abs(o.y) < e.y && std::abs(o.z) < e.z) return RayOutcome::Inside;
  // Starting at 0 ignores entries behind the origin. If all of them are behind, nearAxis stays -1
  // and is settled after the loop.
  double tNear = 0.0;
  double tExit = std::numeric_limits<double>::infinity();
  int nearAxis = -1;
  double nearSign = 0.0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this face pair the ray is either outside for good or unrestricted by it;
    // dividing by d[i] would be meaningless.
    if (std::abs(d[i]) < 1e-12) {
      if (std::abs(o[i]) > e[i]) return RayOutcome::Miss;
      continue;
    }
    // With o = -5, d = 1 and e = 1 the crossings are at 4 and 6, entering through the negative
    // face. A negative d reverses the order, so the swap also flips the sign.
    double t1 = (-e[i] - o[i]) / d[i];
    double t2 = (e[i] - o[i]) / d[i];
    double sign = -1.0;  // entering through the -e face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0;
    }
    if (t1 >= tNear) {
      tNear = t1;
      nearAxis = i;
      nearSign = sign;
    }
    tExit = std::min(tExit, t2);
  }
  // A ray that only grazes an edge, or leaves from the surface it starts on, misses.
  if (tNear >= tExit || tExit <= 0.0 || tNear > maxDistance) return RayOutcome::Miss;
  if (nearAxis < 0) {
    // Starts on the surface heading in (rounding put the entry just behind the origin).
    for (int i = 0; i < 3; ++i) {
      // The surface tolerance grows with the box but not below 1e-6, and o * d < 0 demands a
      // heading towards the inside.
      if (std::abs(std::abs(o[i]) - e[i]) <= 1e-6 * std::max(1.0, e[i]) && o[i] * d[i] < 0.0) {
        nearAxis = i;
        nearSign = o[i] > 0.0 ? 1.0 : -1.0;
        break;
      }
    }
    if (nearAxis < 0) return RayOutcome::Miss;
  }
  out.distance = static_cast<float>(tNear);
  out.normal = p.basis[nearAxis] * static_cast<float>(nearSign);
  return RayOutcome::Hit;
}

// Takes the nearest entry among the side surface and the two end spheres. `best` starts at
// maxDistance and only shrinks, so it serves as both the range limit and the current winner.
RayOutcome rayCapsule(const Placed& p, const glm::vec3& origin, const glm::vec3& direction,
                      double maxDistance, RayContact& out) {
  const DVec3 o(origin);
  const DVec3 d(direction);
  const DVec3 a(p.segmentA);
  const DVec3 b(p.segmentB);
  const double r = static_cast<double>(p.radius);
  const DVec3 ab = b - a;
  const double length2 = glm::dot(ab, ab);

  // Inside: the origin within radius of the core segment.
  {
    const double s = length2 > 0.0 ? std::clamp(glm::dot(o - a, ab) / length2, 0.0, 1.0) : 0.0;
    const DVec3 off = o - (a + ab * s);
    if (glm::dot(off, off) < r * r) return RayOutcome::Inside;
  }

  double best = maxDistance;
  bool hit = false;
  DVec3 normal(0.0);
  // The lateral surface, within the core's length. Its entry is the capsule's entry
  // unless an end sphere is met first; the flat caps of the cylinder lie inside those.
  if (length2 > 0.0) {
    const double length = std::sqrt(length2);
    const DVec3 axis = ab / length;
    const DVec3 m = o - a;
    // Removing the part along the axis from origin and direction turns the cylinder into a circle,
    // leaving a quadratic in t.
    const DVec3 mp = m - axis * glm::dot(m, axis);
    const DVec3 dp = d - axis * glm::dot(d, axis);
    const double qa = glm::dot(dp, dp);
    // A ray along the axis cannot cross the side, so only the end spheres can be hit.
    if (qa > 1e-18) {
      const double qb = glm::dot(mp, dp);
      const double qc = glm::dot(mp, mp) - r * r;
      const double disc = qb * qb - qa * qc;
      // Without a real root exit is -1, so the check below also keeps a negative disc out of the
      // second square root.
      const double exit = disc >= 0.0 ? (-qb + std::sqrt(disc)) / qa : -1.0;
      if (exit > 0.0) {
        const double t = std::max(0.0, (-qb - std::sqrt(disc)) / qa);
        const double along = glm::dot(m + d * t, axis);
        // An entry beyond the core's ends lies on the endless cylinder but not on the capsule; the
        // spheres decide there.
        if (along >= 0.0 && along <= length && t <= best) {
          best = t;
          hit = true;
          normal = mp + dp * t;
        }
      }
    }
  }
  for (const DVec3& c : {a, b}) {
    double t = 0.0;
    // The first hit may lie exactly at the limit, but a later one must be strictly nearer, so a
    // tie at the seam keeps the earlier normal. The Inside test above ensures the origin is
    // outside both spheres, as raySphereEntry requires.
    if (raySphereEntry(o, d, c, r, t) && t <= best && (!hit || t < best)) {
      best = t;
      hit = true;
      normal = o + d * t - c;
    }
  }
  if (!hit) return RayOutcome::Miss;
  const double nl = glm::length(normal);
  out.distance = static_cast<float>(best);
  out.normal = nl > 0.0 ? glm::vec3(normal / nl) : -direction;
  return RayOutcome::Hit;
}

}  // namespace

bool isFinite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// On failure `out` is left untouched, so the caller must supply its own fallback as place() does.
// The limit is on the squared length, which means a length below 1e-6 is refused.
bool normalizeRotation(const glm::quat& in, glm::quat& out) {
  const float len2 = in.x * in.x + in.y * in.y + in.z * in.z + in.w * in.w;
  if (!std::isfinite(len2) || len2 < 1e-12f) return false;
  const float inv = 1.0f / std::sqrt(len2);
  out = glm::quat(in.w * inv, in.x * inv, in.y * inv, in.z * inv);
  return true;
}

// Zero sizes pass because place() raises them to kMinExtent. A type outside the enum falls through
// the switch and is refused.
bool isUsable(const Shape& shape) {
  if (!isFinite(shape.center)) return false;
  switch (shape.type) {
    case ShapeType::Box:
      return isFinite(shape.size) && shape.size.x >= 0.0f && shape.size.y >= 0.0f &&
             shape.size.z >= 0.0f;
    case ShapeType::Sphere:
      return std::isfinite(shape.radius) && shape.radius >= 0.0f;
    case ShapeType::Capsule:
      return std::isfinite(shape.radius) && shape.radius >= 0.0f &&
             std::isfinite(shape.height) && shape.height >= 0.0f &&
             axisIndex(shape.axis) >= 0 && axisIndex(shape.axis) < 3;
  }
  return false;
}

Placed place(const Shape& shape, const Pose& pose) {
  Placed p;
  p.type = shape.type;
  glm::quat q;
  // An unusable rotation becomes no rotation, so the basis is always orthonormal for the tests
  // that rely on it.
  if (!normalizeRotation(pose.rotation, q)) q = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  p.rotation = q;
  p.basis = glm::mat3_cast(q);
  const glm::vec3 scale = glm::abs(pose.scale);
  // The offset keeps the scale's sign: a mirrored body moves its shape's centre too.
  p.center = pose.position + q * (shape.center * pose.scale);
  p.segmentA = p.center;
  p.segmentB = p.center;
  switch (shape.type) {
    case ShapeType::Box:
      // `size` is the full edge length: size 2 under scale -3 gives a half extent of 3.
      p.halfExtents = glm::max(glm::abs(shape.size) * scale * 0.5f, glm::vec3(kMinExtent));
      break;
    case ShapeType::Sphere:
      // A sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 under scale (1,
      // 2, 3) becomes 1.5.
      p.radius = std::max(shape.radius * maxComponent(scale), kMinExtent);
      break;
    case ShapeType::Capsule: {
      const int ax = axisIndex(shape.axis);
      const float along = scale[ax];
      const float across = std::max(scale[(ax + 1) % 3], scale[(ax + 2) % 3]);
      p.axis = shape.axis;
      p.radius = std::max(shape.radius * across, kMinExtent);
      // `height` includes both hemispheres: height 2 with radius 0.5 leaves a half segment of 0.5.
      // A height under twice the radius leaves 0, which makes the capsule a sphere.
      p.halfSegment = std::max(0.0f, shape.height * along * 0.5f - p.radius);
      const glm::vec3 dir = p.basis[ax];
      p.segmentA = p.center - dir * p.halfSegment;
      p.segmentB = p.center + dir * p.halfSegment;
      break;
    }
  }
  return p;
}

Aabb bounds(const Placed& p) {
  if (p.type == ShapeType::Box) {
    glm::vec3 extent(0.0f);
    // Along a world axis a turned box reaches as far as the sum of its three axes' absolute
    // components, each times its half extent.
    for (int j = 0; j < 3; ++j) extent += glm::abs(p.basis[j]) * p.halfExtents[j];
    return {p.center - extent, p.center + extent};
  }
  const glm::vec3 r(p.radius);
  return {glm::min(p.segmentA, p.segmentB) - r, glm::max(p.segmentA, p.segmentB) + r};
}

bool boundsOverlap(const Aabb& a, const Aabb& b, float tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (a.min[i] > b.max[i] + tolerance || b.min[i] > a.max[i] + tolerance) return false;
  }
  return true;
}

bool overlaps(const Placed& a, const Placed& b, float tolerance) {
  if (a.type == ShapeType::Box && b.type == ShapeType::Box) return boxesOverlap(a, b, tolerance);
  if (a.type == ShapeType::Box || b.type == ShapeType::Box) {
    const Placed& box = a.type == ShapeType::Box ? a : b;
    const Placed& round = a.type == ShapeType::Box ? b : a;
    // The round shape's radius moves into the reach, so only its core segment is measured against
    // the box.
    return segmentNearBox(box, round.segmentA, round.segmentB, round.radius + tolerance);
  }
  const float reach = a.radius + b.radius + tolerance;
  return segmentSegmentDistance2(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= reach * reach;
}

// Only a Hit fills `out`. The returned distance relies on a unit direction, since the sphere and
// capsule formulas do not normalise it.
RayOutcome rayCast(const Placed& p, const glm::vec3& origin, const glm::vec3& direction,
                   float maxDistance, RayContact& out) {
  const double reach = static_cast<double>(maxDistance);
  switch (p.type) {
    case ShapeType::Box:
      return rayBox(p, origin, direction, reach, out);
    case ShapeType::Sphere: {
      const DVec3 o(origin);
      const DVec3 c(p.center);
      const double r = static_cast<double>(p.radius);
      const DVec3 m = o - c;
      if (glm::dot(m, m) < r * r) return RayOutcome::Inside;
      double t = 0.0;
      if (!raySphereEntry(o, DVec3(direction), c, r, t) || t > reach) return RayOutcome::Miss;
      const DVec3 n = m + DVec3(direction) * t;
      const double nl = glm::length(n);
      out.distance = static_cast<float>(t);
      out.normal = nl > 0.0 ? glm::vec3(n / nl) : -direction;
      return RayOutcome::Hit;
    }
    case ShapeType::Capsule:
      return rayCapsule(p, origin, direction, reach, out);
  }
  return RayOutcome::Miss;
}

}  // namespace platform::physics::geometry
