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
      existing = std::move(t);
      return *existing;
    }
  }
  types_.push_back(std::move(t));
  return *types_.back();
}

const ComponentType* Registry::find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const ComponentType* Registry::find(const std::type_info& type) const {
  for (auto& t : types_)
    if (*t->type == type) return t.get();
  return nullptr;
}

const ComponentType* Registry::typeOfComponent(const Component& c) const {
  if (const ComponentType* exact = find(typeid(c))) return exact;
  for (auto& t : types_)
    if (t->isInstance(&c)) return t.get();
  return nullptr;
}

}  // namespace platform
