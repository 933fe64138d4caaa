/*
 * Publishes the marker's two object references and its index through reflection.
 */
#include "guidance/Point.h"

namespace game {

void Point::reflect(platform::Reflector<Point>& r) {
  r.field("NextPoint", &Point::NextPoint).field("Parent", &Point::Parent).field("MyIndex", &Point::MyIndex);
}

}  // namespace game
