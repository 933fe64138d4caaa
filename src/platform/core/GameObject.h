#pragma once

#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"
#include "platform/core/LayerTable.h"
#include "platform/core/NameTable.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;
struct Scene;

class GameObject final : public Object {
  using ChildList = std::vector<std::unique_ptr<GameObject>>;

 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  Anchor* anchor() const final {
    if (!anchor_.anchor) {
      anchor_.anchor = new Anchor;
      anchor_.anchor->target = const_cast<GameObject*>(this);
    }
    return anchor_.anchor;
  }

  World& world() const { return *name_->world; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Renaming gives the object another shared text: a reference taken from name()
  // before keeps the old name, which the world keeps for its life.
  const std::string& name() const { return name_->text; }
  void setName(std::string name);
  const std::string& tag() const;
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return this->tag() == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = static_cast<std::uint8_t>(layer); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating an already-active object does nothing; hooks run synchronously inside.
  void setActive(bool active);

  GameObject* parent() const {
    return (up_ & kUpIsScene) ? nullptr : reinterpret_cast<GameObject*>(up_);
  }
  std::size_t childCount() const {
    const ChildList* list = components_.children();
    return list ? list->size() : 0;
  }
  GameObject* child(std::size_t index) const {  // nullptr when out of range
    const ChildList* list = components_.children();
    return list && index < list->size() ? (*list)[index].get() : nullptr;
  }
  std::vector<GameObject*> children() const;
  void setParent(GameObject* parent, bool worldPositionStays = true);
  GameObject* root();
  // A child path below this object: "Panel/OK".
  GameObject* find(std::string_view path) const;
  std::string path() const;  // from the root: "Canvas/Story/OK"
  Scene* scene();

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : kids())
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() {
    for (GameObject* o = this; o; o = o->parent())
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(makeComponent<T>()));
  }
  // A component made by makeComponent (or a registry's create): the only kind there is
  // to add. Null when given an empty one.
  Component* addComponent(NewComponent component);
  const ComponentList<GameObject>& components() const { return components_; }

  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  const ChildList& kids() const {
    static const ChildList none;
    const ChildList* list = components_.children();
    return list ? *list : none;
  }
  ChildList& kidList() { return components_.childList(); }

  // The object a transform belongs to: every transform is the member of one.
  static GameObject& owning(const Transform& t) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t at = offsetof(GameObject, transform_);
#pragma GCC diagnostic pop
    auto* bytes = reinterpret_cast<char*>(const_cast<Transform*>(&t));
    return *reinterpret_cast<GameObject*>(bytes - at);
  }

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : kids()) ch->collectInChildren<T>(out, includeInactive);
  }

  // Above the object: its parent, or for a root its scene with the low bit set (both
  // are aligned, so the bit is free); zero while detached.
  static constexpr std::uintptr_t kUpIsScene = 1;
  Scene* rootScene() const {
    return (up_ & kUpIsScene) ? reinterpret_cast<Scene*>(up_ & ~kUpIsScene) : nullptr;
  }
  void setParentLink(GameObject* parent) { up_ = reinterpret_cast<std::uintptr_t>(parent); }
  void setRootScene(Scene* scene) {
    up_ = scene ? reinterpret_cast<std::uintptr_t>(scene) | kUpIsScene : 0;
  }
  void clearUp() { up_ = 0; }

  // Declared first, so it goes last: handles still see the object while its children
  // and components go.
  struct OwnAnchor {
    mutable Anchor* anchor = nullptr;
    OwnAnchor() = default;
    OwnAnchor(const OwnAnchor&) = delete;
    OwnAnchor& operator=(const OwnAnchor&) = delete;
    ~OwnAnchor() {
      if (anchor) anchor->objectGone();
    }
  };
  OwnAnchor anchor_;
  // The parent and the transform next, side by side: moving an object reads one to
  // write the other.
  std::uintptr_t up_ = 0;
  Transform transform_;
  std::uint8_t layer_ = kLayerDefault;
  bool activeSelf_ : 1 = true;
  bool activeInHierarchy_ : 1 = false;
  bool destroyRequested_ : 1 = false;
  bool inCreation_ : 1 = false;
  bool noMoreCalls_ : 1 = false;  // destroyed inside its own creation step
  bool tornDown_ : 1 = false;
  bool assembling_ : 1 = false;
  // Tags come from a small fixed vocabulary: each distinct text is kept once, for
  // the life of the process, and objects hold its place in that table (0: "Untagged").
  std::uint16_t tag_ = 0;
  std::uint32_t siblingIndex_ = 0;
  NameTable::Name* name_;  // shared by the world's objects of that name; knows the world
  // The child list is made with the first child: most objects are leaves.
  ComponentList<GameObject> components_;
};

// Sets the activity of the object a handle holds; an empty handle is skipped, as a
// reference the scene content left unset or whose object is gone.
inline void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}
// Every set entry, in list order.
inline void setActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const auto& o : objects) setActive(o, active);
}

}  // namespace platform
