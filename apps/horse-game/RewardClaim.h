#pragma once
// The scripted player on the screens a won level opens: it claims the reward with a
// video when the sweeping pointer stands on the best zone of the multiplier bar, and
// answers the rating popup with Not now.

namespace platform {
class World;
}

namespace app {

// One frame, before the world steps. True while the reward or the rating popup needs
// the player, so nothing else on the dialog should be pressed.
bool answerRewardScreens(platform::World& world);

}  // namespace app
