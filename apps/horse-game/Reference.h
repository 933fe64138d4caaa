#pragma once
// The component reference, written from the registry: every component type scene content
// can use, with its description, fields (kind and default), operations, events, the
// enumerations and records it uses, and the content rules validation checks on it.
// `horse-game types` prints it; `types --markdown` writes content/COMPONENTS.md.

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Registry;
}

namespace app {

// Every type, or only the one named (empty when no type has that name).
std::string referenceText(const platform::Registry& registry, std::string_view only = {});
std::string referenceMarkdown(const platform::Registry& registry);

// Registered types that give no description where they register.
std::vector<std::string> undescribedTypes(const platform::Registry& registry);
// Registered types with a content rule that gives no summary of what it asks.
std::vector<std::string> typesWithUnsummarisedRules(const platform::Registry& registry);

}  // namespace app
