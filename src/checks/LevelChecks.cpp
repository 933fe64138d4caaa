/*
 * Checks one gameplay world and appends a finding for each problem. checkLevels drives the rest:
 * it looks for a task sequencer in each level tree, then checks the state of each sequencer, the
 * spelling of zone names, and last the reach of objectives. The reach check gets its trees, start
 * markers and objectives from LevelObjectives, so both agree on what a level contains. Name checks
 * need a GameController in the world and reach checks need a gameManager; without them those steps
 * are skipped.
 */
#include "checks/LevelChecks.h"

#include "checks/LevelObjectives.h"
#include "play/GameController.h"
#include "play/TaskController.h"
#include "play/gameManager.h"

#include "platform/content/Suggest.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

using platform::GameObject;
using platform::SceneFinding;
using platform::Vec3;

namespace {

// How far from a marker or zone the mesh may lie and still count as under it.
constexpr float kSnap = 1.5f;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reports at most one problem per sequencer, the first that applies: no children, several active
// children, or an inactive first child.
void checkTasks(TaskController& tasks, std::vector<SceneFinding>& out) {
  const GameObject& o = tasks.gameObject();
  std::vector<std::string> active;
  for (const GameObject* t : o.children())
    if (t->activeSelf()) active.push_back("'" + t->name() + "'");
  std::string problem;
  if (o.childCount() == 0) {
    problem = "has no tasks: the children of its object are the level's tasks";
  } else if (active.size() > 1) {
    std::string names;
    for (std::size_t i = 0; i < active.size(); ++i) names += (i ? ", " : "") + active[i];
    problem =
        fmt::format("{} tasks are active at the start ({}); leave only the first task active", active.size(), names);
  } else if (!o.child(0)->activeSelf()) {
    // Reached with no active task, or with exactly one that is not the first: if only the second
    // of three is active, this is the message given.
    problem = fmt::format(
        "the first task '{}' is inactive, so the level never starts; leave the first task active "
        "and the others inactive",
        o.child(0)->name());
  }
  if (!problem.empty()) out.push_back({&o, &tasks, "", "TaskController: " + problem, false});
}

void checkNames(platform::World& world, std::vector<SceneFinding>& out) {
  static const std::vector<std::string_view> reacted{"TaskUpdate", "LevelComplete", "LevelFail"};
  world.forEachObject([&](GameObject& o) {
    if (!o.getComponent<platform::Collider>()) return;
    // Exact names are let through before the fuzzy comparison, which would otherwise match them at
    // distance zero.
    if (std::find(reacted.begin(), reacted.end(), o.name()) != reacted.end()) return;
    for (std::string_view name : reacted) {
      const std::string want(name);
      // Case is ignored first, then one edit is allowed: "taskupdate" and "TaskUpdat" are both
      // reported, while "TaskUp" is four edits away and passes.
      if (lower(o.name()) != lower(want) && platform::editDistance(lower(o.name()), lower(want)) > 1) continue;
      out.push_back({&o, nullptr, "",
                     fmt::format("'{}' is one letter away from '{}', a name the player's GameController reacts to: "
                                 "did you mean '{}'?",
                                 o.name(), want, want), false});
      // One finding per object is enough, so the remaining names are not tried.
      return;
    }
  });
}

void checkReach(platform::World& world, const gameManager& manager, std::vector<SceneFinding>& out) {
  auto& nav = world.system<platform::NavSystem>();
  // The mesh is built before it is queried; a world that yields none has no reach to judge.
  nav.build();
  if (!nav.hasMesh()) return;
  for (std::size_t level = 0; level < manager.AllLevelsData.size(); ++level) {
    GameObject* tree = levelTree(manager, level);
    GameObject* start = levelStart(manager, level);
    if (!tree || !start) continue;
    const auto from = nav.samplePosition(start->transform().position(), kSnap);
    // Without a start on the mesh no path can be measured, so the level gets this one finding and
    // its objectives are skipped.
    if (!from) {
      out.push_back(
          {start, nullptr, "",
           fmt::format("the start marker '{}' of level {} is off the navigation mesh", start->name(), level + 1), false});
      continue;
    }
    for (const Objective& goal : levelObjectives(*tree)) {
      if (!goal.mustReach) continue;
      float half = 0.0f;
      const Vec3 at = groundPoint(*goal.object, &half);
      // The search radius grows with the zone, and the test below then narrows the horizontal
      // distance. For a zone 4 units wide, half is 2: the search reaches 3.5, but the point found
      // may differ by at most 2.75 in x and in z.
      const auto to = nav.samplePosition(at, kSnap + half);
      // The mesh point must lie under the zone, not merely near it.
      const bool under = to && std::fabs(to->position.x - at.x) <= half + kSnap * 0.5f &&
                         std::fabs(to->position.z - at.z) <= half + kSnap * 0.5f;
      const std::string what =
          fmt::format("{} '{}' of level {}", objectiveKindName(goal.kind), goal.object->name(), level + 1);
      if (!under) {
        out.push_back(
            {goal.object, nullptr, "", what + " is off the navigation mesh: the rider cannot get there", false});
        continue;
      }
      // A path that stops short of the goal counts as unreachable, even though both ends lie on
      // the mesh.
      if (!nav.calculatePath(from->position, to->position).complete)
        out.push_back({goal.object, nullptr, "",
                       fmt::format("{} cannot be reached on the navigation mesh from the level's start marker '{}'",
                                   what, start->name()), false});
    }
  }
}

}  // namespace

void checkLevels(platform::World& world, std::vector<SceneFinding>& out) {
  gameManager* manager = world.findObjectOfType<gameManager>(true);
  if (manager) {
    for (std::size_t level = 0; level < manager->AllLevelsData.size(); ++level) {
      GameObject* tree = levelTree(*manager, level);
      if (tree && !tree->getComponentInChildren<TaskController>(true))
        out.push_back({tree, nullptr, "",
                       fmt::format("level {}'s tree '{}' holds no TaskController: its tasks never start", level + 1,
                                   tree->name()), false});
    }
  }
  for (TaskController* tasks : world.findObjectsOfType<TaskController>(true)) checkTasks(*tasks, out);
  if (world.findObjectOfType<GameController>(true)) checkNames(world, out);
  if (manager) checkReach(world, *manager, out);
}

}  // namespace game
