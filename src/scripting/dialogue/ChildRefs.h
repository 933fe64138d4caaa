#pragma once

#include "platform/core/GameObject.h"

#include <vector>

namespace game {

// The children of `container` in order; none when it is empty.
inline std::vector<platform::Ref<platform::GameObject>> childRefs(
    const platform::Ref<platform::GameObject>& container) {
  std::vector<platform::Ref<platform::GameObject>> out;
  if (platform::GameObject* c = container.get())
    for (std::size_t i = 0; i < c->childCount(); ++i) out.emplace_back(c->child(i));
  return out;
}

}  // namespace game
