#include "tutorials/RegisterTutorials.h"

#include "tutorials/CarTutorial.h"
#include "tutorials/Demo.h"
#include "tutorials/DemoController.h"
#include "tutorials/RobotTutorial.h"
#include "tutorials/Tutorial.h"

namespace game {

void register_tutorials(platform::Registry& registry) {
  registry.add<CarTutorial>("CarTutorial");
  registry.add<RobotTutorial>("RobotTutorial");
  registry.add<Tutorial>("Tutorial");
  registry.add<Demo>("Demo");
  registry.add<DemoController>("DemoController");
}

}  // namespace game
