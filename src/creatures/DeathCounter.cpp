/*
 * Tallies defeats reported through OnDeathCount against a total taken at start, and completes the
 * level when the two meet. Both onStart and OnDeathCount finish by refreshing the label, so the
 * HUD follows the counters.
 */
#include "creatures/DeathCounter.h"

#include "play/gameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace game {

void DeathCounter::reflect(platform::Reflector<DeathCounter>& r) {
  r.describe("Counts the defeated enemies of EnemiesContainer on the HUD and completes the level when all are down.");
  r.field("EnemiesContainer", &DeathCounter::EnemiesContainer)
      .field("TotalEnemies", &DeathCounter::TotalEnemies)
      .field("RemainingEnemies", &DeathCounter::RemainingEnemies)
      .field("EnemiesText", &DeathCounter::EnemiesText)
      .field("CounterHud", &DeathCounter::CounterHud)
      .op("OnDeathCount", &DeathCounter::OnDeathCount)
      .op("EnemiesTextShown", &DeathCounter::EnemiesTextShown)
      .rule("EnemiesContainer is set and holds the enemies to count", [](const DeathCounter& d, std::vector<platform::RuleFinding>& out) {
        const platform::GameObject* container = d.EnemiesContainer.get();
        if (!container)
          out.push_back({"EnemiesContainer", "is not set: the counter counts no enemies and never completes the level"});
        else if (container->childCount() == 0)
          out.push_back({"EnemiesContainer", "holds no enemies: the counter never completes the level",
                         true});
      });
}

void DeathCounter::onStart() {
  // Counted once: enemies added to the container later do not raise the total, and destroying
  // defeated ones does not lower it.
  if (const platform::GameObject* container = EnemiesContainer.get())
    TotalEnemies = static_cast<int>(container->childCount());
  else
    platform::log::warningf("DeathCounter on \"{}\": no enemies container; counting none", gameObject().path());
  EnemiesTextShown();
  platform::setActive(CounterHud, true);
}

void DeathCounter::OnDeathCount() {
  RemainingEnemies += 1;
  // Equality, not "at least", makes the win fire once: with 3 enemies the third defeat completes
  // the level and a fourth gives 4 and passes by. A total of 0 is never met, since the first
  // defeat already makes 1.
  if (TotalEnemies == RemainingEnemies) {
    if (gameManager* gm = gameManager::instance.get())
      gm->OnLevelComplete();
    else
      platform::log::warning("DeathCounter: no gameplay manager in the scene");
  }
  EnemiesTextShown();
}

void DeathCounter::EnemiesTextShown() {
  // Total first, then defeated: two of five down reads "5/2". Without a label the counting goes on
  // unseen.
  if (platform::Text* label = EnemiesText.get()) label->setText(fmt::format("{}/{}", TotalEnemies, RemainingEnemies));
}

}  // namespace game
