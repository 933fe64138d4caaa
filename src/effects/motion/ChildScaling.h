#pragma once
// What the pop-in family shares: the children of its object scaled one after another,
// each by a tween whose start action (run by the owner, while it lives) calls for the next.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

#include <functional>

namespace game {

// Every child's local scale, at once.
void scaleChildren(platform::GameObject& parent, const platform::Vec3& scale);
// Stops the tweens of every child where they are, without their actions.
void killChildTweens(platform::GameObject& parent);
// Tweens child `index` of the owner's object to `end`; `onStart` runs when the tween
// starts playing, unless the owner is gone by then. False (nothing started) when there is
// no such child.
bool tweenChildScale(platform::Component& owner, int index, const platform::Vec3& end, float duration,
                     platform::Ease ease, std::function<void()> onStart);

}  // namespace game
