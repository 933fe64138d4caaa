/*
 * Owns the component types in a list and finds them by content name or C++ class through two
 * indexes. The indexes hold plain pointers, and views of the types' own names, so insert must keep
 * them in step with the list.
 */
#include "platform/content/Registry.h"

#include "platform/core/Log.h"

namespace platform {

namespace detail {
std::string listTypeName(const TypeDesc& element) { return "list of " + element.name; }
void reportArgCount(const std::string& op, std::size_t wanted, std::size_t given) {
  log::errorf("{} takes {} arguments, was given {}; call skipped", op, wanted, given);
}
}  // namespace detail

Registry::Registry() = default;
Registry::~Registry() = default;

ComponentType& Registry::insert(std::unique_ptr<ComponentType> t) {
  for (auto& existing : types_) {
    if (existing->name == t->name) {
      log::errorf("Component type '{}' registered twice; the later one wins", t->name);
      // This destroys the old type, whose address and name the indexes still refer to, so both are
      // rebuilt from the list.
      existing = std::move(t);
      // Rare: the indexes are made again, in the order of registration.
      byName_.clear();
      byType_.clear();
      for (const auto& each : types_) {
        byName_[each->name] = each.get();
        byType_.try_emplace(*each->type, each.get());
      }
      return *existing;
    }
  }
  types_.push_back(std::move(t));
  // The key must view the stored type's name, not a temporary string. Growing the list moves only
  // the owning pointers, so earlier keys stay valid.
  byName_[types_.back()->name] = types_.back().get();
  byType_.try_emplace(*types_.back()->type, types_.back().get());  // the first type of a C++ class answers for it
  return *types_.back();
}

const ComponentType* Registry::find(std::string_view name) const {
  const auto at = byName_.find(name);
  return at != byName_.end() ? at->second : nullptr;
}

const ComponentType* Registry::find(const std::type_info& type) const {
  const auto at = byType_.find(std::type_index(type));
  return at != byType_.end() ? at->second : nullptr;
}

// An object of an unregistered subclass misses the exact lookup and is then tested against the
// registered types by dynamic cast; null means none fits.
const ComponentType* Registry::typeOfComponent(const Component& c) const {
  if (const ComponentType* exact = find(typeid(c))) return exact;
  for (auto& t : types_)
    if (t->isInstance(&c)) return t.get();
  return nullptr;
}

}  // namespace platform
