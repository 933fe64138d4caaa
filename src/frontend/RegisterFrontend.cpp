/*
 * Adds the two frontend types to the registry under their class names.
 */
#include "frontend/RegisterFrontend.h"

#include "frontend/Loading.h"
#include "frontend/RateUs.h"

namespace game {

void register_frontend(platform::Registry& registry) {
  registry.add<Loading>("Loading");
  registry.add<RateUs>("RateUs");
}

}  // namespace game
