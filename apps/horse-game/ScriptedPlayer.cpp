/*
 * Drives the game one frame at a time from what the world currently shows. update() is a chain of
 * early returns: shops and menus outside a level, then rewards, dialogs, chats and remounting, and
 * only then riding, so a later stage runs once the earlier ones have nothing left to do. Riding
 * picks an objective, and steerTowards() follows a navigation path kept between frames in path_
 * and corner_. Changing the goal clears that path and the no-path clock. update() never steps the
 * world itself: the caller does so after it, as playLevel() does, while rideTo() runs its own
 * steer-and-step loop without update().
 */
#include "horse-game/ScriptedPlayer.h"

#include "horse-game/CreaturePlay.h"
#include "horse-game/MenuWalker.h"
#include "horse-game/RewardClaim.h"
#include "horse-game/Session.h"

#include "guidance/CheckPoints.h"
#include "play/TaskController.h"
#include "play/gameManager.h"
#include "scripting/dialogue/DialogueControllers.h"
#include "scripting/triggers/TaskOnTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/services/HorseRiderController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace app {

using game::gameManager;
using game::GameStatus;
using platform::GameObject;
using platform::Vec3;

namespace {
// How far inside a zone's edge the rider must be, in metres; for a target without a collider, how
// close to its position.
constexpr float kReach = 0.5f;

// Height is left out, so a target above or below the rider counts as near once it is level with it
// in x and z.
float flatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec3(a.x - b.x, 0.0f, a.z - b.z));
}

// A target is reached when the rider stands in its trigger or close to it.
bool reached(GameObject& riderObject, GameObject& target) {
  const Vec3 p = riderObject.transform().position();
  if (auto* box = target.getComponent<platform::BoxCollider>()) {
    // In the box's own frame, so that a turned gate counts only between its wings.
    const Vec3 local = target.transform().inverseTransformPoint(p) - box->center;
    const Vec3 scale = target.transform().lossyScale();
    // kReach is in metres but the test runs in the box's local units, so it is divided by the
    // scale. With size.x 4 and scale 2 the margin is 0.25 and the limit 2 - 0.25 = 1.75 local,
    // which is 3.5 m in the world, half a metre inside the edge at 4 m. A zero scale gets no
    // margin, which avoids dividing by zero.
    const float marginX = scale.x != 0.0f ? kReach / std::abs(scale.x) : 0.0f;
    const float marginZ = scale.z != 0.0f ? kReach / std::abs(scale.z) : 0.0f;
    return std::abs(local.x) < box->size.x * 0.5f - marginX && std::abs(local.z) < box->size.z * 0.5f - marginZ;
  }
  if (auto* c = target.getComponent<platform::Collider>()) {
    const auto box = c->bounds();
    if (c->localShape().type == platform::physics::ShapeType::Sphere) {
      // A round zone: the corners of its box lie outside it, where its trigger never fires.
      const float radius = 0.5f * (box.max.x - box.min.x);
      return flatDistance(p, box.center()) < radius - kReach;
    }
    // Inside the zone, not just near it: its trigger has to have fired.
    if (p.x > box.min.x + kReach && p.x < box.max.x - kReach && p.z > box.min.z + kReach &&
        p.z < box.max.z - kReach)
      return true;
    return false;
  }
  return flatDistance(p, target.transform().position()) < kReach;
}
}  // namespace

ScriptedPlayer::ScriptedPlayer(Session& session)
    : session_(session), shop_(session), rewards_(std::make_unique<RewardScreens>()) {}

ScriptedPlayer::~ScriptedPlayer() = default;

void ScriptedPlayer::setPace(PlayerPace pace, std::uint64_t seed) {
  pace_ = pace;
  paceRandom_.setSeed(seed);
}

void ScriptedPlayer::walkMenus(const MenuPlan& plan) { menus_ = std::make_unique<MenuWalker>(session_, plan); }

// The text's size times 0.06 s plus 0.5 s, never below 1.5 s: 100 characters take 6.5 s, while 10
// would give 1.1 s and are raised to 1.5 s. Callers multiply the result by readingFactor(), so the
// hesitant player needs 9.75 s for the same 100.
double ScriptedPlayer::readingTime(std::string_view text) {
  // About 200 words a minute, and a moment to take in even a short line.
  return std::max(1.5, 0.5 + 0.06 * static_cast<double>(text.size()));
}

// Handles one unfinished chat at a time. As long as one exists the result is false, even when none
// of its messages is showing yet, and update() therefore does not ride on.
bool ScriptedPlayer::chatsDone(double now) {
  for (auto* chat : world().findObjectsOfType<game::DialogueControllers>()) {
    if (chat->IsCompleted) continue;
    GameObject* shown = nullptr;
    // The loop keeps the last active message, so when earlier ones stay visible the newest is the
    // one being read.
    for (auto& m : chat->ChatMessages)
      if (GameObject* o = m.get(); o && o->activeInHierarchy()) shown = o;
    // A different message restarts the reading clock, so time spent on the previous one does not
    // count towards it.
    if (shown != reading_.get()) {
      reading_ = platform::Ref<GameObject>(shown);
      readingSince_ = now;
    }
    if (!shown) return false;
    const auto* text = shown->getComponent<platform::Text>();
    if (now - readingSince_ >= readingTime(text ? text->text : std::string_view{}) * readingFactor() &&
        now >= nextSpace_) {
      world().system<platform::InputSystem>().driver().press("Space");
      // The message can stay on screen for some frames after the key press; the half second keeps
      // Space from being pressed again on each of them.
      nextSpace_ = now + 0.5;
    }
    return false;
  }
  return true;
}

platform::World& ScriptedPlayer::world() { return session_.world(); }

// A mounted, active horse comes first, since the player's own object is not what moves while
// riding. Without one it is a "Player" object with a character controller, and last whatever else
// carries the tag, which may be null.
GameObject* ScriptedPlayer::rider() {
  for (auto* horse : world().findObjectsOfType<platform::AnimalController>())
    if (horse->isActiveAndEnabled() && horse->mounted) return &horse->gameObject();
  for (GameObject* o : world().findAllWithTag("Player"))
    if (o->getComponent<platform::CharacterController>()) return o;
  return world().findWithTag("Player");
}

// After the checkpoint chain comes the nearest of the unfinished task triggers and the named
// colliders, measured flat from the rider, or from the origin when there is no rider. Creatures
// are asked for only when no such zone is active. The choice is made afresh each call, so it can
// change as the rider moves.
GameObject* ScriptedPlayer::objective() {
  // A checkpoint chain leads first: its line shows the way.
  if (game::CheckPoints* chain = game::CheckPoints::instance.get())
    if (GameObject* cp = chain->current(); cp && cp->activeInHierarchy()) return cp;
  GameObject* best = nullptr;
  float bestDistance = 1e30f;
  GameObject* me = rider();
  const Vec3 from = me ? me->transform().position() : Vec3(0.0f);
  auto consider = [&](GameObject& o) {
    const float d = flatDistance(from, o.transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = &o;
    }
  };
  world().forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    const bool zone = o.getComponent<game::TaskOnTrigger>() != nullptr &&
                      !o.getComponent<game::TaskOnTrigger>()->TaskDone;
    const bool named = (o.name() == "TaskUpdate" || o.name() == "LevelComplete") &&
                       o.getComponent<platform::Collider>() != nullptr;
    if (zone || named) consider(o);
  });
  return best ? best : creatureObjective(world(), from);
}

// Prefers the button of the given name and otherwise takes the first one found. The result is
// whether the click took effect, not whether a button existed, so callers can go on to another way
// when it is false.
bool ScriptedPlayer::clickIn(GameObject* panel, const char* preferredName) {
  if (!panel || !panel->activeInHierarchy()) return false;
  auto buttons = panel->getComponentsInChildren<platform::Button>();
  platform::Button* choice = nullptr;
  for (auto* b : buttons)
    if (b->gameObject().name() == preferredName) choice = b;
  if (!choice && !buttons.empty()) choice = buttons.front();
  if (!choice) return false;
  return world().system<platform::UiSystem>().click(*choice).clicked();
}

// Moves the mover one frame along the kept path, planning a new one when there is none, when it is
// used up, or when the target lies more than 0.5 m from its end. A partial path ends short of the
// target, so it is planned again each frame until a whole one turns up.
void ScriptedPlayer::steerTowards(GameObject& mover, const Vec3& target) {
  auto& nav = world().system<platform::NavSystem>();
  const Vec3 here = mover.transform().position();
  if (pathTarget_.get() == nullptr || path_.empty() || corner_ >= path_.size() ||
      flatDistance(path_.back(), target) > 0.5f) {
    const platform::nav::NavPath found = nav.hasMesh() ? nav.calculatePath(here, target) : platform::nav::NavPath{};
    path_ = found.corners;
    // Straight on where the mesh allows it: a path through long thin polygons can bend
    // round a far corner for nothing.
    if (found.complete && path_.size() > 2)
      if (auto hit = nav.mesh().raycast(here, target); hit && !hit->blocked) path_ = {here, target};
    // A rider off the mesh itself gets no path either: it rides straight, as without a mesh.
    const bool riderOnMesh = nav.hasMesh() && nav.samplePosition(here, 1.0f).has_value();
    if (riderOnMesh && !found.complete) {
      const GameObject* goal = pathTarget_.get();
      const std::string name = goal ? fmt::format("'{}' at ", goal->path()) : std::string();
      noPath_ = fmt::format("no path on the navigation mesh from ({:.1f}, {:.1f}, {:.1f}) to {}({:.1f}, {:.1f}, {:.1f})",
                            here.x, here.y, here.z, name, target.x, target.y, target.z);
      // Set only on the first failure in a row: planning runs again each frame, and restarting the
      // clock here would keep the give-up time from ever being reached.
      if (noPathSince_ < 0.0) noPathSince_ = world().time().time;
      // With no corners at all the reachable end is the rider's own spot, so the direction below
      // has no length and the rider stands still.
      reachEnd_ = found.empty() ? here : found.corners.back();
    } else {
      noPath_.clear();
      noPathSince_ = -1.0;
      nearest_ = 1e30f;
    }
    if (path_.empty()) path_ = {here, noPath_.empty() ? target : reachEnd_};
    // Corner 0 is where the rider already stands.
    corner_ = 1;
  }
  while (corner_ < path_.size() && flatDistance(here, path_[corner_]) < 0.3f) ++corner_;
  // With no whole path the rider waits where the mesh ends rather than riding off it,
  // unless the objective is within a few steps of there.
  const bool holdAtEnd = !noPath_.empty() && flatDistance(reachEnd_, target) > 2.0f;
  const Vec3 next = corner_ < path_.size() ? path_[corner_] : holdAtEnd ? reachEnd_ : target;
  Vec3 dir = next - here;
  dir.y = 0.0f;
  const float length = glm::length(dir);
  // Nothing to head for; dividing by this length would give a useless direction.
  if (length < 1e-4f) return;
  dir /= length;
  // A horse that takes input is steered through its own controller and moves itself. The code
  // below is for movers that have to be turned and shifted directly.
  if (auto* horse = mover.getComponent<platform::AnimalController>(); horse && horse->takesInput()) {
    horse->steerTowards(next, !walk_, 0.2f);
    return;
  }
  const float dt = world().time().deltaTime;
  // Capped at the remaining length so that a long frame does not overshoot the corner. Walking is
  // 0.4 of rideSpeed, 2.8 m/s at the default 7.
  const float step = std::min(length, rideSpeed * (walk_ ? 0.4f : 1.0f) * dt);
  mover.transform().setRotation(platform::math::lookRotation(dir));
  if (auto* cc = mover.getComponent<platform::CharacterController>())
    cc->move(dir * step + Vec3(0.0f, -9.8f * dt * dt * 10.0f, 0.0f));
  else
    mover.transform().setPosition(here + dir * step);
}

// The order of the stages matters: dialogs and chats come before riding, and each stage that acts
// ends the frame.
void ScriptedPlayer::update() {
  gameManager* gm = gameManager::instance.get();
  // The shops are menu screens: a gameplay scene has none, so the search is skipped there.
  if (!gm && shop_.update()) return;
  if (menus_) menus_->update();
  if (!gm) return;
  // A new manager means a new attempt: its outcome may be counted again, the old path belongs to
  // the previous scene, and the story's reading time starts now.
  if (manager_.get() != gm) {
    manager_ = platform::Ref<platform::Component>(gm);
    outcomeSeen_ = false;
    path_.clear();
    managerSince_ = world().time().realtime;
  }
  const double now = world().time().realtime;
  if (gm->gameStatus == GameStatus::LevelComplete || gm->gameStatus == GameStatus::GameOver) {
    // The status stays at won or lost for many frames; the flag counts it once per manager, which
    // playLevel() relies on.
    if (!outcomeSeen_) {
      outcomeSeen_ = true;
      if (gm->gameStatus == GameStatus::LevelComplete)
        ++levelsWon_;
      else
        ++levelsFailed_;
    }
  }
  if (rewards_->update(world())) return;
  if (now >= nextClick_) {
    // At most one round of dialog clicks per half second of real time, giving a clicked panel time
    // to close.
    nextClick_ = now + 0.5;
    auto dialog = [&](std::size_t i) { return i < gm->Dialogs.size() ? gm->Dialogs[i].get() : nullptr; };
    if (gm->gameStatus == GameStatus::Start && gm->Story && gm->Story->activeInHierarchy()) {
      // The story is read before OK, as it types.
      const auto level = static_cast<std::size_t>(std::max(gm->LevelNumber, 0));
      const std::string_view story = level < gm->StoryTxt.size() ? std::string_view(gm->StoryTxt[level]) : "";
      if (now - managerSince_ < readingTime(story) * readingFactor()) return;
      if (!clickIn(gm->Story.get(), "OK")) gm->OK_Objective();
      return;
    }
    if (clickIn(dialog(gameManager::kCompleteDialog), "Next")) return;
    if (clickIn(dialog(gameManager::kLastLevelDialog), "Next")) return;
    if (clickIn(dialog(gameManager::kFailDialog), "Retry")) return;
    if (gm->gameStatus == GameStatus::GamePlaying && refill_.update(world())) return;
  }
  if (gm->gameStatus != GameStatus::GamePlaying) return;
  if (!chatsDone(now)) return;
  if (remount_.update(world())) return;
  GameObject* me = rider();
  if (!me) return;
  strikeWithinReach(world(), *me);
  const bool hesitant = pace_ == PlayerPace::Hesitant;
  // Reset each frame, since only hesitantTarget() turns it on; hunting and clean rounds therefore
  // run.
  walk_ = false;
  if (hesitant && holding(now)) return;
  if (hunter_.update(*me, [&](const Vec3& target) { steerTowards(*me, target); })) return;
  if (cleanRound_.update(world(), *me, [&](const Vec3& target) { steerTowards(*me, target); })) return;
  GameObject* goal = objective();
  if (!goal) return;
  if (pathTarget_.get() != goal) {
    pathTarget_ = platform::Ref<GameObject>(goal);
    // The old path may end within 0.5 m of the new goal and would then be kept, so it is dropped
    // outright.
    path_.clear();
    noPathSince_ = -1.0;
    nearest_ = 1e30f;
    if (hesitant) {
      // A moment to take in the new objective before setting off.
      holdUntil_ = now + static_cast<double>(paceRandom_.range(0.4f, 1.4f));
      detourTaken_ = false;
      detourUntil_ = -1.0;
      return;
    }
  }
  if (reached(*me, *goal)) {
    // Standing in the goal is not being stuck, however long the game takes to move on.
    noPathSince_ = -1.0;
    return;
  }
  steerTowards(*me, hesitant ? hesitantTarget(*me, *goal, now) : goal->transform().position());
  if (noPathSince_ < 0.0) return;
  // A goal off the mesh that the rider still closes in on (a creature in the air, say)
  // is not given up.
  const float d = flatDistance(me->transform().position(), goal->transform().position());
  // Each further metre gained restarts the clock. From 20 m, reaching 18.9 m counts, while 19.5 m
  // does not. The first frame without a path always counts, because nearest_ starts at 1e30.
  if (d < nearest_ - 1.0f) {
    nearest_ = d;
    noPathSince_ = world().time().time;
  }
  // Only the first reason is kept; later failures do not overwrite it.
  if (world().time().time - noPathSince_ > kGiveUpSeconds && stuck_.empty()) stuck_ = noPath_;
}

// Once a second there is a 5% chance of a stop of 1 to 2.5 s. The roll is tied to the clock rather
// than the frame, so the frame rate does not change how often it stops.
bool ScriptedPlayer::holding(double now) {
  if (now < holdUntil_) return true;
  if (now >= nextStop_) {
    nextStop_ = now + 1.0;
    if (paceRandom_.value() < 0.05f) {
      holdUntil_ = now + static_cast<double>(paceRandom_.range(1.0f, 2.5f));
      return true;
    }
  }
  return false;
}

Vec3 ScriptedPlayer::hesitantTarget(GameObject& me, GameObject& goal, double now) {
  const Vec3 here = me.transform().position();
  const Vec3 there = goal.transform().position();
  const float distance = flatDistance(here, there);
  if (now < detourUntil_) {
    if (flatDistance(here, detour_) > 1.0f) return detour_;
    detourUntil_ = now;  // reached the wrong place early: it notices at once
  }
  // -1 means no detour is under way, so this runs once per detour. The pause takes effect from the
  // next frame, when holding() sees it.
  if (detourUntil_ >= 0.0 && now >= detourUntil_) {
    // Noticed the mistake: a pause to look around, then back on the way.
    detourUntil_ = -1.0;
    holdUntil_ = now + 0.6;
    path_.clear();
  }
  // Rolled each frame: at 60 frames a second, 0.004 comes to roughly a 21% chance per second while
  // the goal is over 15 m away. That distance also keeps the normalize below from getting a zero
  // vector.
  if (!detourTaken_ && distance > 15.0f && paceRandom_.value() < 0.004f) {
    detourTaken_ = true;
    const Vec3 ahead = glm::normalize(Vec3(there.x - here.x, 0.0f, there.z - here.z));
    const float side = paceRandom_.value() < 0.5f ? -1.0f : 1.0f;
    // Beyond 90 degrees the wrong turn leads partly back the way the rider came.
    const float angle = glm::radians(paceRandom_.range(70.0f, 140.0f)) * side;
    const Vec3 away(ahead.x * std::cos(angle) - ahead.z * std::sin(angle), 0.0f,
                    ahead.x * std::sin(angle) + ahead.z * std::cos(angle));
    Vec3 wrong = here + away * paceRandom_.range(6.0f, 10.0f);
    auto& nav = world().system<platform::NavSystem>();
    if (nav.hasMesh()) {
      if (auto hit = nav.samplePosition(wrong, 4.0f)) wrong = hit->position;
      else return there;  // nowhere to go astray here
    }
    detour_ = wrong;
    detourUntil_ = now + static_cast<double>(paceRandom_.range(2.0f, 4.0f));
    path_.clear();
    return detour_;
  }
  walk_ = distance < 8.0f;  // the last stretch at a walk
  return there;
}

// Makes the target the path's goal so that a failed path names it, then steers and steps until it
// is reached. Losing the rider or the target ends the ride with false, like running out of time.
bool ScriptedPlayer::rideTo(GameObject& target, double timeLimit) {
  const double end = world().time().realtime + timeLimit;
  platform::Ref<GameObject> goal(&target);
  path_.clear();
  pathTarget_ = goal;
  while (world().time().realtime < end) {
    GameObject* me = rider();
    if (!me || !goal) return false;
    if (reached(*me, *goal)) return true;
    steerTowards(*me, goal->transform().position());
    world().step();
  }
  return false;
}

bool ScriptedPlayer::playLevel(double timeLimit) {
  const double end = world().time().realtime + timeLimit;
  // Wins and losses are summed, so either one ends the loop; the caller tells them apart by
  // levelsWon() and levelsFailed().
  const int outcomes = levelsWon_ + levelsFailed_;
  while (world().time().realtime < end) {
    update();
    world().step();
    if (levelsWon_ + levelsFailed_ > outcomes) return true;
  }
  return false;
}

}  // namespace app
