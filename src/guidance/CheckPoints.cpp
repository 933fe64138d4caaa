/*
 * Walks a list of checkpoints, with CP_Num as the position. onStart copies the container's
 * children into Cp and leaves one active; CheckTriggers calls OnGetCP through the static instance
 * to move on, and PathDrawer asks current() where to lead. CP_Num equal to Cp.size() means the
 * chain is finished.
 */
#include "guidance/CheckPoints.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace game {

using platform::setActive;

void CheckPoints::reflect(platform::Reflector<CheckPoints>& r) {
  r.describe("A checkpoint chain: the children of Cp_Container, one active at a time, in order.");
  r.instance(&CheckPoints::instance)
      .field("Cp_Container", &CheckPoints::Cp_Container)
      .field("CP_Num", &CheckPoints::CP_Num)
      .rule("Cp_Container has at least one checkpoint child and CP_Num starts within them", [](const CheckPoints& c, std::vector<platform::RuleFinding>& out) {
        const platform::GameObject* container = c.Cp_Container.get();
        // Returns early because no start index could be valid without children.
        if (!container || container->childCount() == 0) {
          out.push_back({"Cp_Container", "needs at least one checkpoint child"});
          return;
        }
        if (c.CP_Num < 0 || static_cast<std::size_t>(c.CP_Num) >= container->childCount())
          out.push_back({"CP_Num", fmt::format("start index {} is outside the {} checkpoints", c.CP_Num,
                                               container->childCount())});
      });
}

void CheckPoints::onStart() {
  instance = platform::Ref<CheckPoints>(this);
  // Emptied first so that a repeated start does not list the children twice.
  Cp.clear();
  if (platform::GameObject* container = Cp_Container.get())
    for (platform::GameObject* child : container->children()) Cp.emplace_back(child);

  // A chain that cannot hold its invariant stays as authored: OnGetCP and the path line
  // both range-check CP_Num, so nothing moves it from here on.
  if (Cp.empty()) {
    platform::log::warningf("CheckPoints on \"{}\": no checkpoints under the container; the chain stays inert",
                            name());
    return;
  }
  if (CP_Num < 0 || static_cast<std::size_t>(CP_Num) >= Cp.size()) {
    platform::log::warningf("CheckPoints on \"{}\": start index {} is outside the {} checkpoints; the chain stays inert",
                            name(), CP_Num, Cp.size());
    return;
  }
  // All are switched off before one is switched on, so exactly one is active whatever state they
  // were authored in.
  for (const auto& checkpoint : Cp) setActive(checkpoint, false);
  setActive(Cp[static_cast<std::size_t>(CP_Num)], true);
}

// With 3 checkpoints, the call at CP_Num 2 raises it to 3 and logs the end; later calls stop at
// the range check, so the message comes once per run through the chain.
void CheckPoints::OnGetCP() {
  const std::size_t count = Cp.size();
  if (CP_Num < 0 || static_cast<std::size_t>(CP_Num) >= count) return;
  ++CP_Num;
  const auto next = static_cast<std::size_t>(CP_Num);
  if (next == count) {
    // The last checkpoint stays active: the level ends through its own task components.
    platform::log::info("Level Complete");
    return;
  }
  setActive(Cp[next - 1], false);
  setActive(Cp[next], true);
}

// The same range check covers a finished chain, a bad start index and an empty Cp.
platform::GameObject* CheckPoints::current() const {
  if (CP_Num < 0 || static_cast<std::size_t>(CP_Num) >= Cp.size()) return nullptr;
  return Cp[static_cast<std::size_t>(CP_Num)].get();
}

}  // namespace game
