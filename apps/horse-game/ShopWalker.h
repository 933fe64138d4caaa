#pragma once
// The scripted player's way through the shop screens: on the horse and rider selections
// it browses to the model already chosen (the first one, which is always owned, when the
// choice is not owned) and selects it; on the customization screen it goes on with the
// parts as they are; in the item store it proceeds. Open panels are closed first, and an
// entry advert is waited out. It presses buttons as a person would, so a screen whose
// buttons are covered or switched off holds it up instead of being skipped.

namespace platform {
class Button;
class GameObject;
class World;
}  // namespace platform

namespace app {

class Session;

class ShopWalker {
 public:
  explicit ShopWalker(Session& session) : session_(session) {}

  // One frame of play, before the world steps. True when the scene is a shop screen:
  // the walker looks after it and nothing else should act.
  bool update();

 private:
  bool onSelection();
  bool onCustomization();
  bool onStore();
  bool press(platform::GameObject* object);
  bool press(platform::Button* button);

  platform::World& world();

  Session& session_;
  double nextPress_ = 0.0;
};

}  // namespace app
