#include "scripting/triggers/TriggerEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void TriggerEvent::reflect(platform::Reflector<TriggerEvent>& r) {
  r.describe(
      "On a trigger zone: a collider tagged Tag entering it runs the onEnter calls (a penalty, a sound) and shows "
      "ShowOnEnter; with Once, only the first time.");
  r.field("Tag", &TriggerEvent::Tag)
      .field("Once", &TriggerEvent::Once)
      .field("Fired", &TriggerEvent::Fired)
      .field("ShowOnEnter", &TriggerEvent::ShowOnEnter)
      .field("onEnter", &TriggerEvent::onEnter)
      .triggerZone([](const TriggerEvent& t) { return t.Tag; })
      .rule("onEnter calls something or ShowOnEnter is set", [](const TriggerEvent& t, std::vector<platform::RuleFinding>& out) {
        if (t.onEnter.targets.empty() && !t.ShowOnEnter)
          out.push_back({"onEnter", "calls nothing and ShowOnEnter is not set: the zone does nothing"});
      });
}

void TriggerEvent::onTriggerEnter(platform::Collider& other) {
  if (Once && Fired) return;
  if (!Tag.empty() && !other.gameObject().compareTag(Tag)) return;
  Fired = true;
  // Names the zone: a designer tuning a course reads which pole or gate cost the life.
  platform::log::infof("{} entered by {}", gameObject().path(), other.gameObject().path());
  platform::setActive(ShowOnEnter, true);
  onEnter.invoke();
}

}  // namespace game
