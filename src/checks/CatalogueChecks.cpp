/*
 * Compares what the selection screens offer with what gameplay scenes hold, in two passes over the
 * same list of built scenes. The first pass finds the largest rider offer and the largest horse
 * offer, with the scene of each; the second measures the component types listed in kNeeds against
 * them. The passes stay separate because a gameplay scene may come before the selection scene in
 * the list.
 */
#include "checks/CatalogueChecks.h"

#include "platform/content/FieldAccess.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <fmt/format.h>

#include <optional>

namespace game {

using platform::BuiltScene;
using platform::Component;
using platform::SceneFinding;

namespace {

// Empty when the path cannot be read or holds no number, so a caller can tell an unreadable field
// from a count of zero.
std::optional<int> count(const platform::Registry& registry, const Component& c, const char* path) {
  auto v = platform::readField(registry, c, path);
  if (!v || !v->number) return std::nullopt;
  return static_cast<int>(*v->number);
}

// The most models a selection screen of this player type offers, and where.
struct Offer {
  int count = 0;
  std::string scene;
};

// What a gameplay scene holds per offered model: the field (or the children of the
// component's object) that is indexed by the chosen model.
struct Need {
  const char* type;
  const char* field;  // nullptr: the object's children
  const char* what;
  bool riders;
};

constexpr Need kNeeds[] = {
    {"gameManager", "Players.Count", "rider models", true},
    {"CutScenePlayerPosition", nullptr, "rider models", true},
    {"UpgradePlayerStat", "playerSkins.Count", "horse skins", false},
    {"HorseCustomize", "DefaultSkin.Count", "horse skins", false},
};

}  // namespace

void checkSelectionCounts(const std::vector<BuiltScene>& scenes, std::vector<SceneFinding>& out) {
  if (scenes.empty() || !scenes.front().world->registry()) return;
  const platform::Registry& registry = *scenes.front().world->registry();
  Offer riders, horses;
  for (const BuiltScene& s : scenes)
    s.world->forEachComponent([&](Component& c) {
      const platform::ComponentType* type = registry.typeOfComponent(c);
      if (!type || type->name != "WolfSelection") return;
      const auto kind = platform::readField(registry, c, "playerType");
      // ModelSpecs is consulted only when Items gives no number; an Items count of zero is kept as
      // it is.
      std::optional<int> n = count(registry, c, "Items");
      if (!n) n = count(registry, c, "ModelSpecs.Count");
      if (!kind || !n) return;
      Offer& offer = kind->text == "human" ? riders : horses;
      // On a tie the scene met first stays as the one named in the message.
      if (*n > offer.count) offer = {*n, s.name};
    });
  for (const BuiltScene& s : scenes)
    s.world->forEachComponent([&](Component& c) {
      const platform::ComponentType* type = registry.typeOfComponent(c);
      if (!type) return;
      for (const Need& need : kNeeds) {
        if (type->name != need.type) continue;
        const Offer& offer = need.riders ? riders : horses;
        // No screen offered this kind of model, so there is nothing to measure against.
        if (offer.count == 0) continue;
        const std::optional<int> have = need.field ? count(registry, c, need.field)
                                                   : std::optional<int>(static_cast<int>(c.gameObject().childCount()));
        // With 5 models offered and 3 held, indexes 3 and 4 have nothing behind them and a finding
        // follows; 5 or more held passes.
        if (!have || *have >= offer.count) continue;
        // The finding points at the list itself: "Players.Count" becomes "Players". It stays empty
        // when children are counted, and the message then names the object instead.
        const std::string field =
            need.field ? std::string(need.field).substr(0, std::string(need.field).find('.')) : std::string();
        out.push_back(
            {&c.gameObject(), need.field ? &c : nullptr, field,
             fmt::format("{}{}{} has {} {} but '{}' offers {}: a choice past {} finds none", type->name,
                         field.empty() ? "" : ".", field.empty() ? " on '" + c.gameObject().name() + "'" : field, *have,
                         need.what, offer.scene, offer.count, *have),
             -1, false});
      }
    });
}

}  // namespace game
