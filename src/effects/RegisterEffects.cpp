/*
 * Hands the effect components over to the platform's registry, one call per type, each under a
 * text name equal to its class name. The header only forward-declares the registry, so code that
 * calls this function needs none of the effect headers; they are gathered here because the
 * template calls name the classes. Nothing is kept between calls and nothing is returned.
 */
#include "effects/RegisterEffects.h"

#include "effects/editor/DrawGizmos.h"
#include "effects/editor/GizmoObjects.h"
#include "effects/editor/TagManager.h"
#include "effects/editor/TurnAlert.h"
#include "effects/environment/AutoClimate.h"
#include "effects/environment/AutoEnvironment.h"
#include "effects/environment/FogController.h"
#include "effects/environment/FogShader.h"
#include "effects/materials/ColorBlinker.h"
#include "effects/materials/Emission.h"
#include "effects/materials/MaterialAlpha.h"
#include "effects/materials/OffsetMaterial.h"
#include "effects/materials/RandomTexture.h"
#include "effects/materials/SetAlpha.h"
#include "effects/materials/flasher.h"
#include "effects/motion/AnimationScript.h"
#include "effects/motion/ScaleOnEnable.h"
#include "effects/motion/SequenceChildActive.h"
#include "effects/motion/SequenceChildDeActive.h"
#include "effects/motion/SerialSize_Tween.h"
#include "effects/motion/Tween_Position.h"
#include "effects/motion/Tween_ScaleOnStart.h"
#include "effects/motion/csRotate.h"
#include "effects/scary/EffectsContainer.h"
#include "effects/scary/ScaryFX.h"

#include "platform/content/Registry.h"

namespace game {

// The compiler does not tie a string to its type: renaming a class leaves its text name as it was,
// and a mistyped name still builds. Odd spellings and lower-case first letters, as in flasher and
// csRotate, are therefore part of the names.
void register_effects(platform::Registry& registry) {
  registry.add<SetAlpha>("SetAlpha");
  registry.add<MaterialAlpha>("MaterialAlpha");
  registry.add<ColorBlinker>("ColorBlinker");
  registry.add<flasher>("flasher");
  registry.add<Emission>("Emission");
  registry.add<OffsetMaterial>("OffsetMaterial");
  registry.add<RandomTexture>("RandomTexture");

  registry.add<FogController>("FogController");
  registry.add<AutoClimate>("AutoClimate");
  registry.add<FogShader>("FogShader");
  registry.add<AutoEnvironment>("AutoEnvironment");

  registry.add<SequenceChildActive>("SequenceChildActive");
  registry.add<SequenceChildDeActive>("SequenceChildDeActive");
  registry.add<SerialSize_Tween>("SerialSize_Tween");
  registry.add<ScaleOnEnable>("ScaleOnEnable");
  registry.add<Tween_Position>("Tween_Position");
  registry.add<Tween_ScaleOnStart>("Tween_ScaleOnStart");
  registry.add<csRotate>("csRotate");
  registry.add<AnimationScript>("AnimationScript");

  // A new effect needs both its include above and a line in this function; the include alone
  // registers nothing.
  registry.add<ScaryFX>("ScaryFX");
  registry.add<EffectsContainer>("EffectsContainer");

  registry.add<DrawGizmos>("DrawGizmos");
  registry.add<GizmoObjects>("GizmoObjects");
  registry.add<TagManager>("TagManager");
  registry.add<TurnAlert>("TurnAlert");
}

}  // namespace game
