#pragma once

namespace platform {

class Registry;

// Animation, Animator. StateBehaviour is a base for game classes, which register
// themselves and take its `state` field with r.base<StateBehaviour>().
void register_anim(Registry& registry);

}  // namespace platform
