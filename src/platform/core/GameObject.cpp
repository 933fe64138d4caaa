#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace platform {

namespace {

struct TagTexts {
  std::mutex mutex;
  std::unordered_set<std::string> texts;
};

TagTexts& tagTexts() {
  // Never destroyed: objects in class-wide handles may outlive static teardown.
  static auto* t = new TagTexts;
  return *t;
}

const std::string* internTag(std::string tag) {
  TagTexts& t = tagTexts();
  const std::lock_guard<std::mutex> lock(t.mutex);
  return &*t.texts.insert(std::move(tag)).first;
}

const std::string* untagged() {
  static const std::string* const text = internTag("Untagged");
  return text;
}

}  // namespace

GameObject::GameObject(World& world, std::string name)
    : world_(&world), tag_(untagged()), name_(world.names_.acquire(std::move(name))) {}

void GameObject::setName(std::string name) {
  if (name_->text == name) return;
  NameTable::Name* renamed = world_->names_.acquire(std::move(name));
  world_->names_.release(name_);
  name_ = renamed;
}

void GameObject::setTag(std::string tag) {
  if (*tag_ != tag) tag_ = internTag(std::move(tag));
}

GameObject::~GameObject() {
  // Children go first so that each object outlives the ones below it.
  if (children_)
    while (!children_->empty()) children_->pop_back();
  while (!components_.empty()) components_.pop_back();
  world_->names_.release(name_);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  if (!parentActive) return;
  for (WorldObserver* o : world_->observers_) o->activeChanged(*this, active);
  world_->changeHierarchyActivity(*this, active);
}

GameObject* GameObject::child(std::size_t index) const {
  return index < kids().size() ? kids()[index].get() : nullptr;
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(kids().size());
  for (auto& c : kids()) out.push_back(c.get());
  return out;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      log::errorf("Cannot parent '{}' under its own descendant", name_->text);
      return;
    }
  }
  const Vec3 pos = transform_.position();
  const Quat rot = transform_.rotation();
  const bool wasActive = activeInHierarchy_;
  std::unique_ptr<GameObject> self = world_->detach(*this);
  if (!self) return;
  if (parent) {
    parent_ = parent;
    scene_ = nullptr;
    siblingIndex_ = static_cast<std::uint32_t>(parent->kids().size());
    parent->kidList().push_back(std::move(self));
  } else {
    Scene* target = world_->active_.get();
    parent_ = nullptr;
    scene_ = target;
    siblingIndex_ = static_cast<std::uint32_t>(target->roots.size());
    target->roots.push_back(std::move(self));
  }
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  const bool nowActive = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
  if (nowActive != wasActive) world_->changeHierarchyActivity(*this, nowActive);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Scene* GameObject::scene() { return root()->scene_; }

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& c : cur->kids())
      if (c->name_->text == part) {
        next = c.get();
        break;
      }
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  std::string p = name_->text;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_->text + "/" + p;
  return p;
}

Component* GameObject::addComponent(NewComponent component) {
  if (!component) return nullptr;
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component.component_));
  if (world_->holding()) {
    world_->noteAssembled(*this);
    return raw;
  }
  if (activeInHierarchy_ && !noMoreCalls_) {
    world_->createComponent(*raw);
    if (raw->enabled_ && activeInHierarchy_ && !noMoreCalls_ && !raw->enableNotified_)
      world_->enableComponent(*raw);
  }
  return raw;
}

}  // namespace platform
