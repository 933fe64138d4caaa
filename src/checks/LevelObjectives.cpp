/*
 * Turns a level tree into one flat list of objectives and finds the tree, start marker and ground
 * position that go with it. levelObjectives visits the sequencer's tasks in child order, then
 * sweeps the whole tree for what is left. Every entry passes through one filter that rejects null
 * and repeated objects, so the order of the visits decides which kind, task number and chain index
 * an object keeps.
 */
#include "checks/LevelObjectives.h"

#include "guidance/CheckPoints.h"
#include "guidance/CheckTriggers.h"
#include "guidance/LocationMarker.h"
#include "guidance/PathDrawer.h"
#include "play/TaskController.h"
#include "play/gameManager.h"
#include "scripting/triggers/TaskOnTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <functional>

namespace game {

using platform::GameObject;

// TaskZone and TaskUpdate share one wording, so a message alone does not tell them apart.
const char* objectiveKindName(Objective::Kind kind) {
  switch (kind) {
    case Objective::Kind::Checkpoint: return "checkpoint";
    case Objective::Kind::TaskZone: return "task zone";
    case Objective::Kind::TaskUpdate: return "task zone";
    case Objective::Kind::LevelComplete: return "level-complete zone";
    case Objective::Kind::LevelFail: return "level-fail zone";
    case Objective::Kind::Marker: return "marked objective";
    case Objective::Kind::PathTarget: return "ride target";
  }
  return "objective";
}

GameObject* levelTree(const gameManager& manager, std::size_t level) {
  // The index is checked against the level data, not against the number of children under the
  // parent.
  GameObject* parent = manager.LevelParent.get();
  return parent && level < manager.AllLevelsData.size() ? parent->child(level) : nullptr;
}

GameObject* levelStart(const gameManager& manager, std::size_t level) {
  if (level >= manager.AllLevelsData.size()) return nullptr;
  const LevelsData& data = manager.AllLevelsData[level];
  // The horse's marker wins when set; the result can still be null when neither marker is.
  if (GameObject* horse = data.LevelsPositionHorse.get()) return horse;
  return data.LevelsPosition.get();
}

platform::Vec3 groundPoint(const GameObject& object, float* halfSize) {
  if (const auto* c = object.getComponent<platform::Collider>()) {
    const platform::Bounds b = c->bounds();
    // A box 6 wide in x and 2 deep in z gives 3, so the size describes a square around the
    // footprint, not its exact shape.
    if (halfSize) *halfSize = std::max(b.extents().x, b.extents().z);
    return {b.center().x, b.min.y, b.center().z};
  }
  if (halfSize) *halfSize = 0.0f;
  return object.transform().position();
}

std::vector<Objective> levelObjectives(GameObject& tree) {
  std::vector<Objective> out;
  // Compares by object alone, so the first entry wins whatever kind a later one has.
  auto seen = [&](const GameObject* o) {
    return std::any_of(out.begin(), out.end(), [o](const Objective& x) { return x.object == o; });
  };
  auto add = [&](Objective::Kind kind, GameObject* o, int task, int order = 0) {
    if (!o || seen(o)) return;
    // The kind alone decides mustReach: true for all but LevelFail.
    out.push_back({kind, o, task, order, kind != Objective::Kind::LevelFail});
  };
  // One task (or the whole tree when it has no sequencer): its checkpoint chains first,
  // then the zones in the order they are written.
  auto collect = [&](GameObject& root, int task) {
    // Chains go before the walk so that a checkpoint also carrying CheckTriggers keeps its index
    // in the chain; the walk would record it with order 0.
    for (CheckPoints* chain : root.getComponentsInChildren<CheckPoints>(true))
      if (GameObject* container = chain->Cp_Container.get())
        for (std::size_t i = 0; i < container->childCount(); ++i)
          add(Objective::Kind::Checkpoint, container->child(i), task, static_cast<int>(i));
    // Visits a parent before its children. An object matching several tests is listed once, under
    // the first that matches: a CheckTriggers object named "TaskUpdate" is a checkpoint.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
      const bool zone = o.getComponent<platform::Collider>() != nullptr;
      if (o.getComponent<CheckTriggers>()) add(Objective::Kind::Checkpoint, &o, task);
      if (o.getComponent<TaskOnTrigger>()) add(Objective::Kind::TaskZone, &o, task);
      if (zone && o.name() == "TaskUpdate") add(Objective::Kind::TaskUpdate, &o, task);
      if (zone && o.name() == "LevelComplete") add(Objective::Kind::LevelComplete, &o, task);
      if (zone && o.name() == "LevelFail") add(Objective::Kind::LevelFail, &o, task);
      if (o.getComponent<LocationMarker>()) add(Objective::Kind::Marker, &o, task);
      // The entry is the path's destination, not the object that draws it, and it may lie outside
      // the tree being walked. An unset destination is dropped by add.
      if (auto* path = o.getComponent<PathDrawer>()) add(Objective::Kind::PathTarget, path->destination.get(), task);
      for (GameObject* child : o.children()) walk(*child);
    };
    walk(root);
  };
  if (TaskController* tasks = tree.getComponentInChildren<TaskController>(true)) {
    int number = 0;
    // Counting starts at 1, which leaves 0 to mean outside any task.
    for (GameObject* task : tasks->gameObject().children()) collect(*task, ++number);
  }
  // Must come last: run earlier, it would claim the tasks' own objects with number 0. In a tree
  // without a sequencer it collects everything.
  collect(tree, 0);  // anything the tasks did not hold
  return out;
}

}  // namespace game
