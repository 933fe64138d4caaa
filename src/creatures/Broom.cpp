/*
 * Turns trash contacts into progress on a sweeping task. onStart counts the container's children
 * as the goal, onTriggerEnter starts a shrink for a touched patch, and the end of that shrink
 * calls swept, which moves the bar and, on the last patch, tells the task controller. Progress
 * therefore counts finished shrinks, not touches, and several patches can be shrinking at once.
 */
#include "creatures/Broom.h"

#include "play/TaskController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

void Broom::reflect(platform::Reflector<Broom>& r) {
  r.describe("The sweeping tool: each trash patch it touches shrinks away and fills the progress bar; a full bar advances the task.");
  r.field("totalPatches", &Broom::totalPatches)
      .field("Progress", &Broom::Progress)
      .field("GarbageContainer", &Broom::GarbageContainer)
      .field("taskController", &Broom::taskController)
      .field("ProgressFillImg", &Broom::ProgressFillImg)
      .field("ProgressVal", &Broom::ProgressVal)
      .rule("GarbageContainer holds the trash patches, taskController is set and the broom has a collider", [](const Broom& b, std::vector<platform::RuleFinding>& out) {
        if (!b.GarbageContainer || b.GarbageContainer->childCount() == 0)
          out.push_back({"GarbageContainer", "needs the trash patches as its children"});
        if (!b.taskController) out.push_back({"taskController", "is not set: sweeping never ends the task"});
        if (!b.gameObject().getComponent<platform::Collider>())
          out.push_back({"", "a broom needs a collider on the same object to touch the trash"});
      });
}

void Broom::onStart() {
  // The count is taken once, so patches added to the container later do not raise the goal.
  // Without a container the totalPatches set in the scene stands.
  if (const GameObject* container = GarbageContainer.get())
    totalPatches = static_cast<int>(container->childCount());
  else
    platform::log::warningf("Broom on \"{}\": no garbage container; nothing to sweep", gameObject().path());
  Progress = 0;
}

void Broom::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("Trash")) return;
  // Must come before the shrink: the patch remains in the scene for another second, and with a
  // live collider the broom could touch it again and count it twice.
  other.setEnabled(false);
  // The broom owns the shrink and holds the trash weakly, so a patch removed while it
  // shrinks still counts.
  platform::Ref<GameObject> trash(&other.gameObject());
  world()
      .system<platform::TweenSystem>()
      .to<Vec3>(
          this,
          [trash] {
            const GameObject* o = trash.get();
            // A patch that is gone reads as zero scale, the end value, so the tween can run out
            // normally and still reach onComplete.
            return o ? o->transform().localScale() : Vec3(0.0f);
          },
          [trash](const Vec3& v) {
            if (GameObject* o = trash.get()) o->transform().setLocalScale(v);
          },
          Vec3(0.0f), kShrinkTime)
      .setEase(platform::Ease::Linear)
      .onComplete([this] { swept(); });
}

void Broom::swept() {
  // Stops the count at the goal, so trash lying outside the container cannot push it past and end
  // the task again. With a goal of 0 this returns on each call and the task is not advanced.
  if (Progress >= totalPatches) return;
  Progress += 1;
  // Toward the fill this many patches make, not "the fill now plus a step": a bar still
  // filling from the previous patch would otherwise lose part of that step.
  if (platform::Image* bar = ProgressFillImg.get())
    platform::tweenFill(*bar, static_cast<float>(Progress) * ProgressVal, kFillTime);
  if (Progress == totalPatches) {
    if (TaskController* tasks = taskController.get())
      tasks->TaskUpdateWithDelay(kTaskDelay);
    else
      platform::log::warningf("Broom on \"{}\": no task sequencer; the sweeping task does not end", gameObject().path());
  }
}

}  // namespace game
