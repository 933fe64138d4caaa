/*
 * Copies an object tree in two passes: the first creates the objects and their registered
 * components, the second copies the field values, so a reference can lead to a part of the copy
 * that is made late. Both instantiate overloads go through copyInto, which refuses mixed worlds,
 * holds a World::Assembly around the work and applies the optional placement. Between the passes
 * Copier keeps the listed nodes, the component pairs and the maps from original to copy that
 * redirect references.
 */
#include "platform/content/Instantiate.h"

#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <optional>
#include <unordered_map>

namespace platform {

namespace {

// Good for one copy only: its lists and maps are filled but not cleared, so copyInto makes a new
// one for each call.
class Copier {
 public:
  explicit Copier(const Registry& registry) : registry_(registry) {}

  GameObject* copy(World& world, GameObject& original, GameObject* parent) {
    // The whole original tree is listed before anything is created: the parent may lie
    // inside it, and the copy must not copy itself.
    collect(original, -1);
    std::vector<GameObject*> made(nodes_.size(), nullptr);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      GameObject& from = *nodes_[i].from;
      // A parent is listed before its children, so its copy is already in made; only the first
      // node has -1 and goes under the caller's parent.
      GameObject* under = nodes_[i].parent < 0 ? parent : made[static_cast<std::size_t>(nodes_[i].parent)];
      GameObject* to = world.createObject(from.name(), under);
      made[i] = to;
      objects_.emplace(&from, to);
      to->setTag(from.tag());
      to->setLayer(from.layer());
      Transform& t = to->transform();
      // The copy becomes a root here, so it needs the world pose to stand where the original does.
      // With an original at local x 2 under an unrotated, unscaled parent at x 10, the copy gets x
      // 12.
      if (i == 0 && !parent) {
        t.setLocalPosition(from.transform().position());
        t.setLocalRotation(from.transform().rotation());
      } else {
        t.setLocalPosition(from.transform().localPosition());
        t.setLocalRotation(from.transform().localRotation());
      }
      t.setLocalScale(from.transform().localScale());
      if (!from.activeSelf()) to->setActive(false);
      for (const auto& c : nodes_[i].components) {
        const ComponentType* type = registry_.find(typeid(*c));
        if (!type) {
          log::warningf("Copy of '{}' leaves out a component whose type is not registered", from.path());
          continue;
        }
        Component* added = to->addComponent(type->create());
        if (!c->enabled()) added->setEnabled(false);
        components_.emplace(c, added);
        pairs_.push_back(Pair{type, c, added});
      }
    }
    for (const Pair& p : pairs_) {
      // Field accessors expect the address of the exact class, which can differ from the Component
      // address under multiple inheritance.
      void* dst = p.type->self(p.to);
      void* src = p.type->self(p.from);
      for (const FieldDesc& f : p.type->fields) copyValue(*f.type, f.locate(dst), f.locate(src));
    }
    return made.front();
  }

 private:
  struct Node {
    GameObject* from;
    int parent;
    std::vector<Component*> components;
  };
  struct Pair {
    const ComponentType* type;
    Component* from;
    Component* to;
  };

  // Lists the tree depth first, each node with its parent's index. A root with children A and B,
  // where A has a child C, gives root, A, C, B with parents -1, 0, 1, 0.
  void collect(GameObject& o, int parent) {
    const int index = static_cast<int>(nodes_.size());
    Node n{&o, parent, {}};
    for (const auto& c : o.components()) n.components.push_back(c.get());
    nodes_.push_back(std::move(n));
    for (GameObject* child : o.children()) collect(*child, index);
  }

  // An object outside the copied tree is not in the map and comes back unchanged, and so does
  // null.
  GameObject* remap(GameObject* o) const {
    auto it = objects_.find(o);
    return it == objects_.end() ? o : it->second;
  }

  // Both addresses must hold a value of the type t describes, as the casts are unchecked. Records
  // and lists recurse until they reach single values.
  void copyValue(const TypeDesc& t, void* dst, void* src) {
    switch (t.kind) {
      case FieldKind::Bool: *static_cast<bool*>(dst) = *static_cast<const bool*>(src); return;
      case FieldKind::Int: *static_cast<int*>(dst) = *static_cast<const int*>(src); return;
      case FieldKind::Float: *static_cast<float*>(dst) = *static_cast<const float*>(src); return;
      case FieldKind::String: *static_cast<std::string*>(dst) = *static_cast<const std::string*>(src); return;
      case FieldKind::Vector2: *static_cast<Vec2*>(dst) = *static_cast<const Vec2*>(src); return;
      case FieldKind::Vector3: *static_cast<Vec3*>(dst) = *static_cast<const Vec3*>(src); return;
      case FieldKind::Colour: *static_cast<Color*>(dst) = *static_cast<const Color*>(src); return;
      case FieldKind::Enum: t.enumSet(dst, t.enumGet(src)); return;
      case FieldKind::ObjectRef: t.refAssign(dst, remap(t.refObject(src))); return;
      case FieldKind::ComponentRef: {
        Component* c = t.refComponent(src);
        auto it = components_.find(c);
        // refSet takes the very component; refAssign would search the object by type and could
        // pick another when it carries two of the same class.
        t.refSet(dst, it == components_.end() ? c : it->second);
        return;
      }
      case FieldKind::AssetRef: t.assetAssign(dst, t.assetShared(src)); return;
      case FieldKind::Record:
        for (const FieldDesc& f : t.fields) copyValue(*f.type, f.locate(dst), f.locate(src));
        return;
      case FieldKind::List: {
        const std::size_t n = t.listSize(src);
        // Resized first because listAt gives the address of an existing element. This also drops
        // extra entries the new component was constructed with: 3 there and 1 in the original
        // leaves 1.
        t.listResize(dst, n);
        for (std::size_t i = 0; i < n; ++i) copyValue(*t.element, t.listAt(dst, i), t.listAt(src, i));
        return;
      }
      case FieldKind::Binding: {
        auto& to = *static_cast<Event*>(dst);
        to.targets = static_cast<const Event*>(src)->targets;
        // The type, operation and plain argument values stay as copied; only object references are
        // redirected, in the target itself, in its argument and in each entry of several.
        for (EventTarget& target : to.targets) {
          target.object = Ref<GameObject>(remap(target.object.get()));
          if (target.arg.kind == ArgKind::Object) target.arg.object = Ref<GameObject>(remap(target.arg.object.get()));
          for (Arg& a : target.arg.several)
            if (a.kind == ArgKind::Object) a.object = Ref<GameObject>(remap(a.object.get()));
        }
        return;
      }
    }
  }

  const Registry& registry_;
  std::vector<Node> nodes_;
  std::vector<Pair> pairs_;
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

GameObject* copyInto(World& world, const Registry& registry, GameObject& original, GameObject* parent,
                     const std::optional<std::pair<Vec3, Quat>>& place) {
  if (&original.world() != &world || (parent && &parent->world() != &world)) {
    log::errorf("Cannot copy '{}': it belongs to another world", original.path());
    return nullptr;
  }
  // Stays open until the function returns, so the field values and the placement are set while it
  // is still in force.
  World::Assembly assembly(world);
  GameObject* copy = Copier(registry).copy(world, original, parent);
  // Comes after the copy because it replaces the position and rotation taken from the original.
  if (place) copy->transform().setPositionAndRotation(place->first, place->second);
  return copy;
}

}  // namespace

GameObject* instantiate(World& world, const Registry& registry, GameObject& original, GameObject* parent) {
  return copyInto(world, registry, original, parent, std::nullopt);
}

GameObject* instantiate(World& world, const Registry& registry, GameObject& original, const Vec3& position,
                        const Quat& rotation, GameObject* parent) {
  return copyInto(world, registry, original, parent, std::make_pair(position, rotation));
}

}  // namespace platform
