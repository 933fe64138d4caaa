/*
 * Exposes a group's alpha and touch settings, checks the alpha range, and tells UI observers when
 * the alpha changes.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/content/Registry.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform {

void CanvasGroup::reflect(Reflector<CanvasGroup>& r) {
  r.describe("Fades a group of widgets together and lets it take or block touches.");
  r.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .op("setAlpha", &CanvasGroup::setAlpha)
      .rule("alpha lies in [0, 1]", [](const CanvasGroup& g, std::vector<RuleFinding>& out) {
        // Written as a negated range test so that NaN, which fails both comparisons, is reported
        // too.
        if (!(g.alpha >= 0.0f && g.alpha <= 1.0f))
          out.push_back({"alpha", "alpha must lie in [0, 1]"});
      });
}

void CanvasGroup::setAlpha(float value) {
  if (std::isnan(value)) return;
  const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  // Compared after clamping: setting 1.5 on a group already at 1 notifies nobody.
  if (clamped == alpha) return;
  alpha = clamped;
  notifyUi(world(), [this](UiObserver& o) { o.groupAlphaChanged(*this); });
}

}  // namespace platform
