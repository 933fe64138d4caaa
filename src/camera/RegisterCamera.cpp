/*
 * Adds the camera and control components to the registry, each under a string that matches its
 * class name.
 */
#include "camera/RegisterCamera.h"

#include "camera/AutoAnimalInput.h"
#include "camera/CameraController.h"
#include "camera/CameraIndexChange.h"
#include "camera/CustomInputForATV.h"
#include "camera/CustomLookAt.h"
#include "camera/HingeJointConnection.h"
#include "camera/IKControl.h"
#include "camera/SmoothFollowCamera.h"
#include "camera/SmoothLookAt.h"
#include "camera/TouchControl.h"
#include "camera/adjustSlope.h"

namespace game {

// The names are separate literals, so renaming a class does not change the name it is registered
// under. IKPointsClass has no entry because it is a plain record held inside IKControl, not a
// component.
void register_camera(platform::Registry& registry) {
  registry.add<CameraController>("CameraController");
  registry.add<SmoothFollowCamera>("SmoothFollowCamera");
  registry.add<SmoothLookAt>("SmoothLookAt");
  registry.add<CustomLookAt>("CustomLookAt");
  registry.add<CameraIndexChange>("CameraIndexChange");
  registry.add<TouchControl>("TouchControl");
  registry.add<AutoAnimalInput>("AutoAnimalInput");
  registry.add<CustomInputForATV>("CustomInputForATV");
  registry.add<IKControl>("IKControl");
  registry.add<adjustSlope>("adjustSlope");
  registry.add<HingeJointConnection>("HingeJointConnection");
}

}  // namespace game
