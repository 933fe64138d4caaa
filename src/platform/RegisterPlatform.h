#pragma once

namespace platform {
class Registry;
// Registers every engine component type (UI, audio, render, animation, physics, ...).
void register_platform(Registry& registry);
}  // namespace platform
