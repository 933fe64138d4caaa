#include "guidance/PathDrawer.h"

#include "guidance/CheckPoints.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"
#include "platform/render/Renderers.h"

namespace game {

using platform::GameObject;

void PathDrawer::reflect(platform::Reflector<PathDrawer>& r) {
  r.describe(
      "Draws the navigation path from the player to a destination (or the current checkpoint) as a scrolling line.");
  r.field("player", &PathDrawer::player)
      .field("destination", &PathDrawer::destination)
      .field("pathMaterial", &PathDrawer::pathMaterial)
      .field("yOffset", &PathDrawer::yOffset)
      .field("DistanceFactor", &PathDrawer::DistanceFactor)
      .field("UseDistanceFactor", &PathDrawer::UseDistanceFactor)
      .field("RemoveAfterReach", &PathDrawer::RemoveAfterReach)
      .field("IsReached", &PathDrawer::IsReached)
      .op("UpdateDestination", &PathDrawer::UpdateDestination)
      .op("DrawPath", &PathDrawer::DrawPath)
      .rule("a LineRenderer sits on the same object", [](const PathDrawer& p, std::vector<platform::RuleFinding>& out) {
        if (!p.gameObject().getComponent<platform::LineRenderer>())
          out.push_back({"", "a path line needs a LineRenderer on the same object"});
      });
}

void PathDrawer::onStart() { startSequence(begin()); }

platform::Sequence PathDrawer::begin() {
  lineRenderer = platform::Ref<platform::LineRenderer>(gameObject().getComponent<platform::LineRenderer>());
  // Without a material asset the line keeps the one it has rather than drawing with none.
  if (platform::LineRenderer* line = lineRenderer.get(); line && pathMaterial) line->setMaterial(pathMaterial);
  Checkpoints = platform::Ref<CheckPoints>(gameObject().getComponent<CheckPoints>());
  co_await platform::wait(kStartDelay);
  IsSarted = true;
}

void PathDrawer::UpdateDestination(GameObject* NextDestination) {
  destination = platform::Ref<GameObject>(NextDestination);
}

void PathDrawer::warnMissing() {
  if (warned_) return;
  warned_ = true;
  platform::log::warningf("PathDrawer on \"{}\": {}; the path line is not drawn", name(),
                          !lineRenderer ? "no line renderer" : !player ? "no player" : "no destination");
}

void PathDrawer::DrawPath() {
  if (route()) scroll();
}

bool PathDrawer::route() {
  platform::LineRenderer* line = lineRenderer.get();
  GameObject* from = player.get();
  GameObject* to = destination.get();
  if (!line || !from || !to) {
    warnMissing();
    return false;
  }
  const platform::Vec3 start = from->transform().position();
  // No navigation system means no mesh: the query fails and the old points stay.
  if (const auto* navigation = world().findSystem<platform::NavSystem>()) {
    const platform::nav::NavPath path = navigation->calculatePath(start, to->transform().position());
    if (!path.empty()) {
      // Every point at the player's height, not the corner's: the line floats level with
      // the rider over slopes.
      const float height = start.y + yOffset;
      line->positions.resize(path.corners.size());
      for (std::size_t i = 0; i < path.corners.size(); ++i)
        line->positions[i] = platform::Vec3(path.corners[i].x, height, path.corners[i].z);
    }
  }
  return true;
}

void PathDrawer::scroll() {
  ofset -= kScrollPerDrawing;
  if (platform::LineRenderer* line = lineRenderer.get())
    if (platform::Material* material = line->materialAt(0)) material->mainTextureOffset = platform::Vec2(ofset, 0.0f);
}

bool PathDrawer::beyondFactor() const {
  return platform::math::distance(player->transform().position(), destination->transform().position()) >
         DistanceFactor;
}

void PathDrawer::showLine(bool shown) {
  if (platform::LineRenderer* line = lineRenderer.get()) line->setEnabled(shown);
}

void PathDrawer::onFixedUpdate() {
  if (!IsSarted) return;
  if (player && destination) {
    bool drawn = false;  // routed in this step, with the ends where they still are
    if (UseDistanceFactor) {
      if (beyondFactor()) {
        drawn = route();
        if (drawn) scroll();
        showLine(true);
      } else {
        showLine(false);
      }
    } else {
      DrawPath();
    }
    if (RemoveAfterReach) {
      if (IsReached) {
        showLine(false);
      } else if (UseDistanceFactor) {
        if (beyondFactor()) {
          // The second drawing of a step would ask the same query again: the route is
          // already on the line, so only the texture moves on.
          if (drawn)
            scroll();
          else
            DrawPath();
          showLine(true);
        } else {
          showLine(false);
          IsReached = true;
        }
      }
    }
  } else {
    warnMissing();
  }
  // Read after drawing: a checkpoint reached this step shapes the line from the next.
  if (const CheckPoints* chain = Checkpoints.get())
    if (GameObject* next = chain->current()) destination = platform::Ref<GameObject>(next);
}

}  // namespace game
