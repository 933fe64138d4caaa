/*
 * Registers the marker's two object links and its index with the reflector under their member
 * names.
 */
#include "guidance/Point.h"

namespace game {

void Point::reflect(platform::Reflector<Point>& r) {
  r.describe("Plain data on a checkpoint (next point, parent, index); nothing reads it.");
  r.field("NextPoint", &Point::NextPoint).field("Parent", &Point::Parent).field("MyIndex", &Point::MyIndex);
}

}  // namespace game
