/*
 * Checks trigger zones in two passes over a world's components. The first gathers the tags of all
 * objects with a collider; the second looks at each component whose type is marked as a trigger
 * zone, reports a collider that is absent or solid, and notes the tags nobody carries. Those unmet
 * tags are reported at the end, grouped by component type and tag, so many zones with the same
 * need give one finding.
 */
#include "checks/ZoneChecks.h"

#include "platform/content/Suggest.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

#include <fmt/format.h>

#include <map>
#include <set>

namespace game {

using platform::Collider;
using platform::Component;
using platform::ComponentType;
using platform::SceneFinding;

void checkZones(platform::World& world, std::vector<SceneFinding>& out) {
  const platform::Registry* registry = world.registry();
  if (!registry) return;
  std::set<std::string> carried;
  world.forEachComponent([&](Component& c) {
    // Solid and trigger colliders count alike here; the set must be complete before the second
    // pass consults it.
    if (dynamic_cast<Collider*>(&c)) carried.insert(c.gameObject().tag());
  });
  struct Waiting {
    const Component* first = nullptr;
    int count = 0;
  };
  std::map<std::pair<std::string, std::string>, Waiting> waiting;  // by (type, tag), in name order
  std::vector<std::pair<std::string, std::string>> order;          // as met in the scene
  world.forEachComponent([&](Component& c) {
    const ComponentType* type = registry->typeOfComponent(c);
    if (!type || !type->triggerZone) return;
    const platform::GameObject& o = c.gameObject();
    const std::vector<Collider*> colliders = o.getComponents<Collider>();
    // Remembers the first non-trigger collider, so the finding can point at the one to change.
    const Collider* solid = nullptr;
    bool trigger = false;
    for (const Collider* k : colliders) {
      if (k->triggerFlag())
        trigger = true;
      else if (!solid)
        solid = k;
    }
    if (colliders.empty()) {
      out.push_back(
          {&o, nullptr, "",
           fmt::format("{} reacts to colliders entering its object, but '{}' has no collider", type->name, o.name()), false});
    } else if (!trigger) {
      // solid cannot be null here: the object has colliders and none is a trigger, so the loop
      // stored one.
      const ComponentType* kind = registry->typeOfComponent(*solid);
      out.push_back({&o, solid, "isTrigger",
                     fmt::format("{} listens on a trigger zone, but the {} of '{}' is not a trigger (set "
                                 "\"isTrigger\": true)",
                                 type->name, kind ? kind->name : "collider", o.name()), false});
    }
    // A type without zoneTag, or one returning an empty tag, waits for no particular tag and is
    // done after the collider check.
    const std::string tag = type->zoneTag ? type->zoneTag(c) : std::string();
    if (tag.empty() || carried.count(tag)) return;
    const auto key = std::make_pair(type->name, tag);
    Waiting& w = waiting[key];
    if (!w.first) {
      w.first = &c;
      // The key is queued only on its first appearance, which keeps the findings in scene order
      // although the map sorts by name.
      order.push_back(key);
    }
    ++w.count;
  });
  // These views point into the strings of carried, which must outlive them and stay unchanged.
  const std::vector<std::string_view> tags(carried.begin(), carried.end());
  for (const auto& key : order) {
    const Waiting& w = waiting[key];
    const std::vector<std::string> near = platform::nearestNames(key.second, tags);
    std::string message = fmt::format(
        "{} waits for a collider tagged '{}', but no collider in the scene carries "
        "that tag",
        key.first, key.second);
    // Three zones of one type waiting for the same tag give a single finding, placed on the first
    // and ending with "(3 zones wait for it)".
    if (w.count > 1) message += fmt::format(" ({} zones wait for it)", w.count);
    if (!near.empty()) message += fmt::format("; a collider is tagged '{}'", near.front());
    out.push_back({&w.first->gameObject(), nullptr, "", std::move(message), false});
  }
}

}  // namespace game
