#pragma once
// The built-in player of headless runs: it walks the screens before a level (see
// MenuWalker), presses OK on the story panel, rides to the current objective along the
// navigation path, reads each chat message before stepping on with Space and takes the
// dialog buttons, until the level is won; then it goes on with the next level.

#include "horse-game/Hunter.h"
#include "horse-game/RiderPlay.h"
#include "horse-game/ShopWalker.h"

#include "platform/core/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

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

  // The object being ridden (or walked) now; null when there is none.
  platform::GameObject* riderObject() { return rider(); }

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
  Remount remount_;
};

}  // namespace app
