/*
 * Draws a scene from above as one SVG string. drawLevelMap loads the scene asleep and builds its
 * mesh, then gathers boxes, movers, objectives and rides in world metres. The mesh, boxes, starts,
 * objectives and rides widen a shared Canvas, whose fit has to come after that gathering and
 * before the first mark is written, because it fixes the scale. Rides run in sessions of their
 * own, so they do not move anything in the sleeping world being drawn. The marks are then appended
 * from the ground up, since SVG paints later elements over earlier ones.
 */
#include "horse-game/LevelMap.h"
#include "horse-game/AsleepScene.h"

// GCC 12 at -O3 reports a std::string append inlined here as an overlapping memcpy of
// 2^63 bytes (-Wrestrict); it is a known false positive of that version.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "horse-game/ScriptedPlayer.h"

#include "checks/LevelObjectives.h"
#include "play/gameManager.h"

#include "platform/content/Catalogue.h"
#include "platform/content/Registry.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiRect.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavWalkable.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/HorseRiderController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr const char* kLevelColours[] = {"#d62728", "#1f77b4", "#9467bd", "#ff7f0e", "#17becf",
                                         "#8c564b", "#e377c2", "#2ca02c", "#bcbd22", "#7f7f7f"};

// Object names go into element text, where a raw ampersand or angle bracket would break the XML.
// Working character by character keeps the ampersands written here from being escaped a second
// time.
std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Whether a collider is checked as it moves (see Collider.h): drawn where it starts, not
// as part of the scenery.
bool moves(const platform::Collider& c) {
  if (c.moving) return true;
  // A parent that moves carries its children along, so the search climbs to the root: a collider
  // two levels below a Rigidbody counts as moving too.
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    if (o->getComponent<platform::Rigidbody>() || o->getComponent<platform::CharacterController>() ||
        o->getComponent<platform::NavMeshAgent>() || o->getComponent<platform::AnimalController>())
      return true;
  return false;
}

// A footprint on the ground in world metres, with (x0, z0) the smaller corner and (x1, z1) the
// larger. The label becomes the tooltip.
struct Box {
  float x0, z0, x1, z1;
  std::string label;
};

// What is gathered about one level before the page has a scale: positions stay in world metres
// until they are written out. An empty start means the level has no start marker, and an empty
// outcome that it was not ridden.
struct LevelDrawing {
  int number = 0;
  std::string colour;
  std::optional<Vec3> start;
  float startYaw = 0.0f;
  std::string startName;
  struct Stop {
    Vec3 at;
    std::string label;  // the number shown
    std::string title;  // what it is
    bool checkpoint = false;
    bool avoid = false;
  };
  std::vector<Stop> stops;
  std::vector<Vec3> ride;
  std::string outcome;
};

// The rider's track through one level, as the built-in player rides it.
std::vector<Vec3> rideLevel(const SessionSettings& base, const std::string& scene, int level, double limit,
                            std::string& outcome) {
  SessionSettings settings = base;
  // The preferences written below belong to this ride alone, so it works on a copy of the settings
  // that asks for the memory store.
  settings.memoryStore = true;
  Session session(std::move(settings));
  const platform::Catalogue& catalogue = session.content().catalogue();
  const int index = catalogue.sceneIndex(scene);
  // A scene whose catalogue mode is zero or less leaves the mode preference as it is.
  if (const int mode = catalogue.mode(index); mode > 0) session.prefs().setInt("SceneNumber", mode);
  session.prefs().setInt("FirstPlay", 1);
  // The preferences have to be in place before the session starts, so that the level starts with
  // them.
  session.prefs().setInt("Level_Number", level);
  session.prefs().setInt("Demo", 1);  // the demo run is behind the player: the level itself starts
  std::vector<Vec3> track;
  if (!session.start(scene)) {
    outcome = "could not be started";
    return track;
  }
  ScriptedPlayer player(session);
  platform::World& world = session.world();
  const double end = world.time().realtime + limit;
  // Ends at the first win or loss, or when the limit has passed on the world's clock, whichever
  // comes first.
  while (world.time().realtime < end && player.levelsWon() == 0 && player.levelsFailed() == 0) {
    // The player decides before the world steps, so its input takes effect in the same pass, and
    // the position read afterwards is the result of it.
    player.update();
    world.step();
    if (GameObject* rider = player.riderObject()) {
      const Vec3 p = rider->transform().position();
      // Measured from the last point kept, not from the last frame: a rider covering 0.1 m a frame
      // adds a point every third frame, and one standing still adds none. This keeps the polyline
      // short.
      if (track.empty() || std::hypot(p.x - track.back().x, p.z - track.back().z) > 0.25f) track.push_back(p);
    }
  }
  const double took = world.time().realtime;
  if (player.levelsWon() > 0)
    outcome = fmt::format("won after {:.0f} s", took);
  else if (player.levelsFailed() > 0)
    outcome = fmt::format("failed after {:.0f} s", took);
  else
    outcome = fmt::format("not finished in {:.0f} s", limit);
  return track;
}

// Maps world metres to page units. Points are included first, then fit is called once; x, y,
// length and the page size give final values only after that. World x runs to the right and world
// z runs up the page.
class Canvas {
 public:
  void include(float x, float z) {
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minZ_ = std::min(minZ_, z);
    maxZ_ = std::max(maxZ_, z);
  }
  void fit() {
    // The limits start out crossed, so a minimum above the maximum means nothing was included. A
    // 20 m square around the origin then stands in for the scene.
    if (minX_ > maxX_) {
      minX_ = minZ_ = -10.0f;
      maxX_ = maxZ_ = 10.0f;
    }
    // One scale serves both axes, so shapes are not stretched. Land of 100 m by 50 m gets 9 units
    // per metre, and a page 960 wide and 570 high with the margins.
    scale_ = kWidth / std::max(maxX_ - minX_, maxZ_ - minZ_);
  }
  float x(float wx) const { return kMargin + (wx - minX_) * scale_; }
  // Page y grows downward, so the largest z comes out at the top edge, just below the room for the
  // title.
  float y(float wz) const { return kTop + (maxZ_ - wz) * scale_; }
  float length(float metres) const { return metres * scale_; }
  float width() const { return 2 * kMargin + (maxX_ - minX_) * scale_; }
  float height() const { return kTop + kMargin + (maxZ_ - minZ_) * scale_; }
  std::string point(const Vec3& p) const { return fmt::format("{:.1f},{:.1f}", x(p.x), y(p.z)); }

  static constexpr float kWidth = 900.0f;
  static constexpr float kMargin = 30.0f;
  static constexpr float kTop = 90.0f;  // room for the title and the legend

 private:
  float minX_ = 1e30f, maxX_ = -1e30f, minZ_ = 1e30f, maxZ_ = -1e30f;
  float scale_ = 1.0f;
};

}  // namespace

// Any failure returns before svg is written, so the caller's string changes only on success.
bool drawLevelMap(const SessionSettings& settings, const MapRequest& request, std::string& svg, std::string& error) {
  SessionSettings quiet = settings;
  quiet.memoryStore = true;
  Session session(quiet);
  platform::ContentSceneSource& content = session.content();
  const int index = sceneIndexIn(content, request.scene);
  if (index < 0) {
    error = fmt::format("scene '{}' is not in the catalogue", request.scene);
    return false;
  }
  const std::string sceneName = content.sceneName(index);
  auto build = content.prepare(index);
  if (!build) {
    error = fmt::format("scene '{}' has errors (see horse-game validate)", sceneName);
    return false;
  }
  // The world keeps a pointer to the session's registry. Declared after the session, it is
  // destroyed before it.
  platform::World world;
  buildAsleep(world, session.registry(), *build);
  auto& nav = world.system<platform::NavSystem>();
  // No frame is run in this world, so the mesh is built by a direct call.
  nav.build();

  Canvas canvas;
  const auto polygons = nav.mesh().polygons();
  for (const auto& poly : polygons)
    for (const auto& v : poly) canvas.include(v.x, v.z);

  std::vector<Box> solids, zones, obstacles, areas;
  std::vector<std::pair<Vec3, std::string>> movers;
  // Besides making the box, this widens the canvas, so each footprint has to be taken before the
  // canvas is fitted.
  auto footprint = [&](const platform::Bounds& b, std::string label) {
    canvas.include(b.min.x, b.min.z);
    canvas.include(b.max.x, b.max.z);
    return Box{b.min.x, b.min.z, b.max.x, b.max.z, std::move(label)};
  };
  world.forEachComponent([&](platform::Component& c) {
    if (auto* collider = dynamic_cast<platform::Collider*>(&c)) {
      const GameObject& o = c.gameObject();
      // A widget's collider (a zone of the reward bar) belongs to the screen, not the land.
      if (o.getComponent<platform::UiRect>()) return;
      // Things that move are left out of the solids. Character controllers still get a dot where
      // they start, provided their own object is switched on.
      if (moves(*collider)) {
        if (dynamic_cast<platform::CharacterController*>(collider) && o.activeSelf())
          movers.emplace_back(o.transform().position(), o.name());
        return;
      }
      const auto* ground = o.getComponent<platform::NavWalkable>();
      if (ground && !ground->obstacle) return;  // walked on: the mesh shows it
      (collider->triggerFlag() ? zones : solids).push_back(footprint(collider->bounds(), o.path()));
      return;
    }
    if (auto* walkable = dynamic_cast<platform::NavWalkable*>(&c)) {
      // An obstacle that also has a collider is left to the collider branch above; handling it
      // here as well would draw it twice.
      if (!walkable->obstacle || c.gameObject().getComponent<platform::Collider>()) return;
      const Vec3 p = c.gameObject().transform().position() + walkable->center;
      // Half the size on each axis, in world scale: a size of 4 on an object scaled by 2 reaches 4
      // m to either side.
      const Vec3 h = walkable->size * c.gameObject().transform().lossyScale() * 0.5f;
      platform::Bounds b{p - h, p + h};
      obstacles.push_back(footprint(b, c.gameObject().path()));
      return;
    }
    const platform::ComponentType* type = session.registry().typeOfComponent(c);
    if (!type) return;
    // Component types bring their own probes for the areas they use, so this code needs no
    // knowledge of the creature classes. One component may yield several areas, or none.
    for (const platform::MapAreaProbe& probe : type->mapAreas) {
      std::vector<platform::MapArea> found;
      probe(c, found);
      for (const platform::MapArea& a : found)
        areas.push_back(footprint(platform::Bounds{a.min, a.max},
                                  a.label.empty() ? c.gameObject().path() : c.gameObject().name() + ": " + a.label));
    }
  });

  std::vector<LevelDrawing> levels;
  // A scene without a manager has no levels to draw; the land is still mapped, and the level asked
  // for is not checked.
  if (const game::gameManager* manager = world.findObjectOfType<game::gameManager>(true)) {
    const int count = static_cast<int>(manager->AllLevelsData.size());
    if (request.level > count) {
      error = fmt::format("scene '{}' has {} levels; there is no level {}", sceneName, count, request.level);
      return false;
    }
    for (int n = 1; n <= count; ++n) {
      if (request.level > 0 && n != request.level) continue;
      LevelDrawing d;
      d.number = n;
      // Chosen by level number and not by drawing order, so a level drawn alone keeps its colour.
      // The ten colours start over at level 11.
      d.colour = kLevelColours[static_cast<std::size_t>(n - 1) % std::size(kLevelColours)];
      const std::size_t i = static_cast<std::size_t>(n - 1);
      if (GameObject* start = game::levelStart(*manager, i)) {
        d.start = start->transform().position();
        d.startYaw = start->transform().eulerAngles().y;
        d.startName = start->name();
        canvas.include(d.start->x, d.start->z);
      }
      if (GameObject* tree = game::levelTree(*manager, i)) {
        int shown = 0;
        for (const game::Objective& goal : game::levelObjectives(*tree)) {
          LevelDrawing::Stop stop;
          stop.at = game::groundPoint(*goal.object);
          stop.checkpoint = goal.kind == game::Objective::Kind::Checkpoint;
          stop.avoid = !goal.mustReach;
          // Objectives to avoid get a mark but use up no number: reach, avoid, reach is shown as
          // 1, !, 2.
          stop.label = stop.avoid ? "!" : std::to_string(++shown);
          stop.title = fmt::format("{} {}: {}{}", game::objectiveKindName(goal.kind), stop.label, goal.object->path(),
                                   goal.task > 0 ? fmt::format(" (task {})", goal.task) : std::string());
          canvas.include(stop.at.x, stop.at.z);
          d.stops.push_back(std::move(stop));
        }
      }
      if (request.ride) {
        // The ride gets the original settings and the resolved scene name, and plays in its own
        // awake session. This is by far the slow part: up to rideLimit seconds of play for each
        // level drawn.
        d.ride = rideLevel(settings, sceneName, n, request.rideLimit, d.outcome);
        // A ride may leave the mesh and the boxes, so its points widen the canvas too.
        for (const Vec3& p : d.ride) canvas.include(p.x, p.z);
      }
      levels.push_back(std::move(d));
    }
  }
  // The limits are complete here. Including a point after this would shift marks without changing
  // the scale.
  canvas.fit();

  std::string s;
  s += fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" viewBox=\"0 0 {0:.0f} {1:.0f}\" "
      "font-family=\"sans-serif\" font-size=\"11\">\n",
      canvas.width(), canvas.height());
  s += fmt::format("<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
  s += fmt::format("<text x=\"{}\" y=\"22\" font-size=\"16\" font-weight=\"bold\">{}{}</text>\n", Canvas::kMargin,
                   escape(sceneName), request.level > 0 ? fmt::format(", level {}", request.level) : std::string());
  // Legend: what each mark is, and how each level's ride went.
  std::string legend =
      "green: walkable; grey: solid; blue dashed: trigger zones; dotted: each level's objectives "
      "in order; solid: the scripted player's ride";
  if (!areas.empty()) legend += "; orange: creature areas";
  s += fmt::format("<text x=\"{}\" y=\"40\" fill=\"#444444\">{}</text>\n", Canvas::kMargin, escape(legend));
  float legendX = Canvas::kMargin;
  for (const LevelDrawing& d : levels) {
    const std::string item = fmt::format("level {}{}", d.number, d.outcome.empty() ? "" : ": " + d.outcome);
    s += fmt::format("<text x=\"{:.0f}\" y=\"58\" fill=\"{}\">{}</text>\n", legendX, d.colour, escape(item));
    // Text width is not known here, so it is estimated at 7 units a character plus a gap of 20: an
    // entry of 23 characters moves the next one 181 units to the right.
    legendX += 7.0f * static_cast<float>(item.size()) + 20.0f;
  }
  // Scale bar: 10 m.
  s += fmt::format(
      "<g id=\"scale\"><line x1=\"{0:.1f}\" y1=\"72\" x2=\"{1:.1f}\" y2=\"72\" stroke=\"#000000\" "
      "stroke-width=\"2\"/><text x=\"{2:.1f}\" y=\"84\">10 m</text></g>\n",
      Canvas::kMargin, Canvas::kMargin + canvas.length(10.0f), Canvas::kMargin);

  s += "<g id=\"navmesh\" fill=\"#d9efd0\" stroke=\"#b5d9a8\" stroke-width=\"0.5\">\n";
  // The mesh goes down first, so that boxes, rides and marks stay visible on top of it.
  for (const auto& poly : polygons) {
    s += "<polygon points=\"";
    for (std::size_t i = 0; i < poly.size(); ++i) s += (i ? " " : "") + canvas.point(poly[i]);
    s += "\"/>\n";
  }
  s += "</g>\n";
  // Writes one group per kind of box, with the style set once on the group. An empty list leaves
  // no group behind.
  auto boxes = [&](const char* id, const std::vector<Box>& list, const char* style) {
    if (list.empty()) return;
    s += fmt::format("<g id=\"{}\" {}>\n", id, style);
    // An SVG rectangle starts at its top left corner. With z running up the page that is the
    // smallest x and the largest z, hence z1 for y.
    for (const Box& b : list)
      s += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\"><title>{}</title></rect>\n",
                       canvas.x(b.x0), canvas.y(b.z1), canvas.length(b.x1 - b.x0), canvas.length(b.z1 - b.z0),
                       escape(b.label));
    s += "</g>\n";
  };
  boxes("obstacles", obstacles, "fill=\"#c8d4dc\" stroke=\"#8899a6\" stroke-dasharray=\"3 2\"");
  boxes("colliders", solids, "fill=\"#9e9e9e\" stroke=\"#616161\"");
  boxes("zones", zones, "fill=\"#1f77b4\" fill-opacity=\"0.08\" stroke=\"#1f77b4\" stroke-dasharray=\"4 3\"");
  boxes("areas", areas, "fill=\"#ff7f0e\" fill-opacity=\"0.1\" stroke=\"#ff7f0e\" stroke-dasharray=\"6 3\"");
  if (!zones.empty()) {
    s += "<g id=\"zone-names\" fill=\"#1f77b4\" font-size=\"9\">\n";
    for (const Box& b : zones) {
      // Shows the last part of the path, so Yard/Gate becomes Gate. Without a slash, rfind gives
      // npos, and adding 1 wraps it to 0, which keeps the whole label.
      const std::string name = b.label.substr(b.label.rfind('/') + 1);
      s += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n", canvas.x(b.x0), canvas.y(b.z1) - 2.0f,
                       escape(name));
    }
    s += "</g>\n";
  }
  for (const LevelDrawing& d : levels) {
    s += fmt::format("<g id=\"level{}\" stroke=\"{}\" fill=\"{}\">\n", d.number, d.colour, d.colour);
    // A line needs two points; a ride that never started or never moved leaves none.
    if (d.ride.size() > 1) {
      s += "<polyline class=\"ride\" fill=\"none\" stroke-width=\"2\" stroke-opacity=\"0.7\" points=\"";
      for (std::size_t i = 0; i < d.ride.size(); ++i) s += (i ? " " : "") + canvas.point(d.ride[i]);
      s += "\"/>\n";
    }
    // The chain: from the start through every objective to reach, in order.
    std::vector<Vec3> chain;
    if (d.start) chain.push_back(*d.start);
    for (const auto& stop : d.stops)
      if (!stop.avoid) chain.push_back(stop.at);
    if (chain.size() > 1) {
      s += "<polyline class=\"chain\" fill=\"none\" stroke-width=\"1\" stroke-dasharray=\"2 3\" points=\"";
      for (std::size_t i = 0; i < chain.size(); ++i) s += (i ? " " : "") + canvas.point(chain[i]);
      s += "\"/>\n";
    }
    if (d.start) {
      // A triangle pointing the way the rider faces (a positive yaw turns toward +x).
      const float yaw = d.startYaw * 3.14159265f / 180.0f;
      // Yaw 0 faces +z, which is up the page, and yaw 90 faces +x, to the right.
      const float fx = std::sin(yaw), fz = std::cos(yaw);
      const float r = 7.0f;
      const float cx = canvas.x(d.start->x), cy = canvas.y(d.start->z);
      // Screen y grows downward: forward (fx, fz) is (fx, -fz) on the page.
      const float bx = cx - fx * r * 0.6f, by = cy + fz * r * 0.6f;
      // The tip lies 14 units ahead of the start and the base 4.2 behind it, 4.9 to each side. At
      // yaw 0 that gives (cx, cy - 14) for the tip and (cx + 4.9, cy + 4.2) and (cx - 4.9, cy +
      // 4.2) for the base. The size is in page units, so it is the same on a small map and a large
      // one.
      s += fmt::format(
          "<polygon class=\"start\" points=\"{:.1f},{:.1f} {:.1f},{:.1f} {:.1f},{:.1f}\"><title>level {} start: "
          "{}</title></polygon>\n",
          cx + fx * r * 2.0f, cy - fz * r * 2.0f, bx + fz * r * 0.7f, by + fx * r * 0.7f, bx - fz * r * 0.7f,
          by - fx * r * 0.7f, d.number, escape(d.startName));
      s += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" stroke=\"none\">L{} start</text>\n", cx + 9.0f, cy + 4.0f,
                       d.number);
    }
    // Stops come after the lines of their level, and their white fill hides the line ends beneath
    // the numbers. Checkpoints are round, other objectives square.
    for (const auto& stop : d.stops) {
      const float cx = canvas.x(stop.at.x), cy = canvas.y(stop.at.z);
      s += fmt::format("<g class=\"{}\"><title>{}</title>", stop.checkpoint ? "checkpoint" : "objective",
                       escape(stop.title));
      if (stop.checkpoint)
        s += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"8\" fill=\"#ffffff\" stroke-width=\"2\"/>", cx, cy);
      else
        s += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"16\" height=\"16\" fill=\"#ffffff\" "
            "stroke-width=\"2\"/>",
            cx - 8.0f, cy - 8.0f);
      // Text is placed by its baseline, so 4 units down brings the 11 unit letters to about the
      // middle of the mark.
      s += fmt::format(
          "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" stroke=\"none\" font-weight=\"bold\">"
          "{}</text></g>\n",
          cx, cy + 4.0f, escape(stop.label));
    }
    s += "</g>\n";
  }
  // Movers are drawn last and do not widen the canvas, so one far outside the rest can fall off
  // the page.
  if (!movers.empty()) {
    s += "<g id=\"movers\" fill=\"#6d4c41\">\n";
    for (const auto& [p, name] : movers)
      s += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\"><title>{}</title></circle>\n", canvas.x(p.x),
                       canvas.y(p.z), escape(name));
    s += "</g>\n";
  }
  s += "</svg>\n";
  svg = std::move(s);
  return true;
}

}  // namespace app
