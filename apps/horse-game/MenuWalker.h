#pragma once
// The built-in player's way through the screens before a level: it waits out the
// start-up, answers the consent notice, presses Play on the main menu, picks the mode,
// presses each selection screen's forward button, picks a level, and on the free ride's
// demo popup goes on to the real game. It presses like a person: a moment after a
// screen appears, one press at a time.

#include "platform/core/Object.h"

#include <string>

namespace platform {
class Button;
class GameObject;
class World;
}  // namespace platform

namespace app {

class Session;

struct MenuPlan {
  int mode = 2;   // mode number: 1 free ride, 2 story missions, 3 equestrian mode
  int level = 0;  // level number; 0: the furthest level the mode has unlocked
  bool agreeToNotice = true;
};

class MenuWalker {
 public:
  MenuWalker(Session& session, MenuPlan plan);

  // One frame, before the world steps. Does nothing while a gameplay level is up.
  void update();
  // Why the walk cannot go on (a locked level asked for); empty while it can.
  const std::string& problem() const { return problem_; }
  const MenuPlan& plan() const { return plan_; }

  double firstLook = 1.0;   // real seconds a new screen is looked at before a press
  double betweenPresses = 0.8;

 private:
  platform::World& world();
  bool press(platform::Button* button);
  bool pressBound(platform::GameObject* within, const char* type, const char* op);
  bool lookedAt(platform::GameObject* panel);
  bool loadingShown(const platform::Ref<platform::GameObject>& panel);
  void pressForward();

  Session& session_;
  MenuPlan plan_;
  std::string problem_;
  platform::Ref<platform::GameObject> sceneMark_;  // the first root of the scene last seen
  double sceneSince_ = 0.0;
  platform::Ref<platform::GameObject> looking_;  // the panel being read
  double lookingSince_ = 0.0;
  double nextPress_ = 0.0;
  int forwardMisses_ = 0;
};

}  // namespace app
