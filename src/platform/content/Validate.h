#pragma once
// The whole content folder checked at once (`horse-game validate`): the catalogue, every
// listed scene and the asset files it sees (every load error), the content rules that
// component types register (run on each valid scene built into a scratch world, where
// no lifecycle hook runs), the rules across scenes the registry holds (shown the same
// built scenes in catalogue order, then asked once for their findings), and as
// warnings: assets no scene uses, asset source files that are missing, scene files the
// catalogue does not list.

#include "platform/content/Finding.h"

#include <filesystem>
#include <vector>

namespace platform {

class Registry;

std::vector<Finding> validate(const std::filesystem::path& contentDir, const Registry& registry);

}  // namespace platform
