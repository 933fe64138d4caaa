#pragma once
// The built-in player of headless runs: it walks the screens before a level (see
// MenuWalker), presses OK on the story panel, rides to the current objective along the
// navigation path, reads each chat message before stepping on with Space and takes the
// dialog buttons, and takes the video refill of the equestrian lives after a penalty
// (LivesRefill), until the level is won; then it goes on with the next level.

#include "horse-game/CleanRound.h"
#include "horse-game/Hunter.h"
#include "horse-game/LivesRefill.h"
#include "horse-game/RiderPlay.h"
#include "horse-game/ShopWalker.h"

#include "platform/core/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace app {

class Session;
class MenuWalker;
struct MenuPlan;
class RewardScreens;

// How the player plays. Direct rides straight at each objective. Hesitant is a slower,
// unsure person: it reads longer, waits a moment before setting off for a new objective,
// stops now and then, walks the last stretch to its goal, and sometimes takes a wrong
// turn that it notices and rides back from. Its choices come from its own seed, so a
// run plays the same for the same seed.
enum class PlayerPace : std::uint8_t { Direct, Hesitant };

class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(Session& session);
  ~ScriptedPlayer();
  ScriptedPlayer(const ScriptedPlayer&) = delete;
  ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

  // Walks the screens before a level too, towards this mode and level.
  void walkMenus(const MenuPlan& plan);
  MenuWalker* menus() { return menus_.get(); }

  // One frame of play, before the world steps.
  void update();
  // Steps the world until the rider is within reach of target; false after timeLimit.
  bool rideTo(platform::GameObject& target, double timeLimit);
  // Plays the level under way until it is won or lost; false when neither within timeLimit.
  bool playLevel(double timeLimit);

  // The object being ridden (or walked) now; null when there is none.
  platform::GameObject* riderObject() { return rider(); }

  void setPace(PlayerPace pace, std::uint64_t seed);
  PlayerPace pace() const { return pace_; }

  // Why the player cannot reach its objective ("" while it can): the navigation mesh has
  // had no whole path there, and the rider has come no nearer, for kGiveUpSeconds.
  const std::string& stuck() const { return stuck_; }
  static constexpr double kGiveUpSeconds = 30.0;

  int levelsWon() const { return levelsWon_; }
  int levelsFailed() const { return levelsFailed_; }
  float rideSpeed = 7.0f;  // metres per second

  // Real seconds a person takes to read a chat message of this text.
  static double readingTime(std::string_view text);

 private:
  platform::World& world();
  platform::GameObject* rider();
  platform::GameObject* objective();
  bool clickIn(platform::GameObject* panel, const char* preferredName);
  void steerTowards(platform::GameObject& mover, const platform::Vec3& target);
  // False while a chat is still being read or stepped.
  bool chatsDone(double now);
  double readingFactor() const { return pace_ == PlayerPace::Hesitant ? 1.5 : 1.0; }
  // The hesitant player's stops: true while it stands still this frame.
  bool holding(double now);
  // Where the hesitant player heads for now: the goal, or a wrong turn away from it.
  platform::Vec3 hesitantTarget(platform::GameObject& me, platform::GameObject& goal, double now);

  Session& session_;
  ShopWalker shop_;
  std::unique_ptr<RewardScreens> rewards_;
  platform::Ref<platform::Component> manager_;  // the gameplay manager of the current attempt
  int levelsWon_ = 0;
  int levelsFailed_ = 0;
  bool outcomeSeen_ = false;
  double managerSince_ = 0.0;
  double nextSpace_ = 0.0;
  platform::Ref<platform::GameObject> reading_;  // the chat message on screen
  double readingSince_ = 0.0;
  double nextClick_ = 0.0;
  platform::Ref<platform::GameObject> pathTarget_;
  std::vector<platform::Vec3> path_;
  std::size_t corner_ = 0;
  std::unique_ptr<MenuWalker> menus_;
  std::string noPath_;           // the latest path asked for did not lead there
  double noPathSince_ = -1.0;
  float nearest_ = 1e30f;
  platform::Vec3 reachEnd_{0.0f};  // where the mesh's path towards it ends        // the rider's nearest yet to the objective without a path
  std::string stuck_;
  Hunter hunter_;
  LivesRefill refill_;
  CleanRound cleanRound_;
  PlayerPace pace_ = PlayerPace::Direct;
  platform::Random paceRandom_;
  bool walk_ = false;  // this frame's steering walks instead of running
  double holdUntil_ = 0.0;
  double nextStop_ = 0.0;
  bool detourTaken_ = false;  // one wrong turn per objective at most
  double detourUntil_ = -1.0;
  platform::Vec3 detour_{0.0f};
  Remount remount_;
};

}  // namespace app
