#pragma once

namespace platform {

class Registry;

// AnimalController, AnimalInput, AutoSpin.
void register_rider(Registry& registry);

}  // namespace platform
