/*
 * Keeps the object tree consistent while objects are renamed, tagged, moved, switched on or off
 * and given components. An object owns its children and components; a root is owned by its scene's
 * root list. The effective state, activeInHierarchy_, combines an object's own flag with its
 * parent's, and changes to it are handed to the world instead of being made here. Tags are stored
 * as small numbers into one table of texts shared by the whole process.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

// The process's tag texts by place. A place, once given out, keeps its text for the
// life of the process, and texts are read without the lock: blocks are published with
// release stores after their text is written, and never move.
class TagTexts {
 public:
  static constexpr std::size_t kBlock = 256;
  // 256 blocks of 256 texts give places 0 to 65535, exactly the range of a 16-bit number.
  static constexpr std::size_t kBlocks = 256;  // places fit the objects' 16 bits

  // Interned first, so this text has place 0.
  TagTexts() { intern("Untagged"); }

  const std::string& text(std::uint16_t at) const {
    // The place must have come from intern(), or its block may not exist yet. Place 300, for
    // example, is entry 44 of block 1.
    return blocks_[at / kBlock].load(std::memory_order_acquire)[at % kBlock];
  }

  // The place of the text, given one on first use; false when every place is taken.
  bool intern(std::string tag, std::uint16_t& at) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = places_.find(tag); it != places_.end()) {
      at = it->second;
      return true;
    }
    if (count_ == kBlock * kBlocks) return false;
    // Relaxed is enough here, because blocks are stored only under the mutex this thread holds.
    std::string* block = blocks_[count_ / kBlock].load(std::memory_order_relaxed);
    if (!block) {
      block = new std::string[kBlock];
      blocks_[count_ / kBlock].store(block, std::memory_order_release);
    }
    block[count_ % kBlock] = tag;
    at = static_cast<std::uint16_t>(count_++);
    places_.emplace(std::move(tag), at);
    return true;
  }

 private:
  void intern(std::string tag) {
    std::uint16_t unused = 0;
    intern(std::move(tag), unused);
  }

  std::mutex mutex_;
  std::unordered_map<std::string, std::uint16_t> places_;
  std::array<std::atomic<std::string*>, kBlocks> blocks_{};
  std::size_t count_ = 0;
};

TagTexts& tagTexts() {
  // Never destroyed: objects in class-wide handles may outlive static teardown.
  static auto* t = new TagTexts;
  return *t;
}

}  // namespace

GameObject::GameObject(World& world, std::string name) : name_(world.names_.acquire(std::move(name))) {}

void GameObject::setName(std::string name) {
  if (name_->text == name) return;
  name_ = world().names_.acquire(std::move(name));
}

const std::string& GameObject::tag() const { return tagTexts().text(tag_); }

void GameObject::setTag(std::string tag) {
  if (this->tag() == tag) return;
  std::uint16_t at = 0;
  // The tag is passed as a copy because the error message below still needs its text.
  if (tagTexts().intern(tag, at))
    tag_ = at;
  else
    log::errorf("Tag '{}' not set on '{}': the game already uses {} distinct tags", tag, name_->text,
                TagTexts::kBlock * TagTexts::kBlocks);
}

GameObject::~GameObject() {
  // Children go first so that each object outlives the ones below it.
  if (components_.children()) {
    ChildList& kids = kidList();
    while (!kids.empty()) kids.pop_back();
  }
  while (!components_.empty()) components_.pop_back();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const GameObject* up = parent();
  const bool parentActive = up ? up->activeInHierarchy_ : true;
  // Under an inactive parent only the object's own flag changes, as its effective state stays
  // inactive either way.
  if (!parentActive) return;
  for (WorldObserver* o : world().observers_) o->activeChanged(*this, active);
  world().changeHierarchyActivity(*this, active);
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(kids().size());
  for (auto& c : kids()) out.push_back(c.get());
  return out;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == this->parent()) return;
  // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
  // cycle would make objects own each other and upward walks such as root() endless. It runs
  // before detaching, so a refusal changes nothing.
  for (GameObject* p = parent; p; p = p->parent()) {
    if (p == this) {
      log::errorf("Cannot parent '{}' under its own descendant", name_->text);
      return;
    }
  }
  // Read before detaching, while the old parent still determines the world pose.
  const Vec3 pos = transform_.position();
  const Quat rot = transform_.rotation();
  const bool wasActive = activeInHierarchy_;
  std::unique_ptr<GameObject> self = world().detach(*this);
  if (!self) return;
  if (parent) {
    setParentLink(parent);
    // Taken before the push, so it equals the object's index in the list: with three children
    // already there, the new one gets 3.
    siblingIndex_ = static_cast<std::uint32_t>(parent->kids().size());
    parent->kidList().push_back(std::move(self));
  } else {
    // An object without a parent becomes a root of the active scene, whichever scene it came from.
    Scene* target = world().active_.get();
    setRootScene(target);
    siblingIndex_ = static_cast<std::uint32_t>(target->roots.size());
    target->roots.push_back(std::move(self));
  }
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  const GameObject* up = this->parent();
  // Moving between two active parents leaves this unchanged, so the world is not told of any
  // activity change.
  const bool nowActive = activeSelf_ && (up ? up->activeInHierarchy_ : true);
  if (nowActive != wasActive) world().changeHierarchyActivity(*this, nowActive);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent()) o = o->parent();
  return o;
}

// Only roots hold a link to their scene, so a child has to climb to its root first.
Scene* GameObject::scene() { return root()->rootScene(); }

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" and "/a/b" both act as "a/b", and an empty path yields
    // this object. Among children of the same name the first wins, with no backtracking if the
    // rest of the path fails there.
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
  for (const GameObject* o = parent(); o; o = o->parent()) p = o->name_->text + "/" + p;
  return p;
}

Component* GameObject::addComponent(NewComponent component) {
  if (!component) return nullptr;
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component.component_));
  if (world().holding()) {
    world().noteAssembled(*this);
    return raw;
  }
  if (activeInHierarchy_ && !noMoreCalls_) {
    world().createComponent(*raw);
    // Everything is tested again because onCreate may have disabled the component or deactivated
    // the object; enableNotified_ prevents a second onEnable if one was already delivered.
    if (raw->enabled_ && activeInHierarchy_ && !noMoreCalls_ && !raw->enableNotified_)
      world().enableComponent(*raw);
  }
  return raw;
}

}  // namespace platform
