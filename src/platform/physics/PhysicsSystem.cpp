/*
 * Mirrors colliders as bodies in a collision world and turns its overlap events into component
 * callbacks. attach() creates or re-enables a body, detach() only disables it, and release()
 * removes it. Moving bodies are listed in moving_ and read every fixed step; static ones are read
 * when attached, at the next step through fresh_, after a scene load, or on request. fixedStep
 * syncs first, then updates the overlaps, then delivers events, and last the contacts queued
 * through queueContact.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Mover.h"
#include "platform/physics/Picking.h"
#include "platform/physics/Rigidbody.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

namespace platform {
namespace {

// Sorting first makes the key the same for (7, 3) and (3, 7): 3 in the upper half, 7 in the lower.
// Keys stay distinct while ids fit in 32 bits.
std::uint64_t pairKey(std::uint64_t a, std::uint64_t b) {
  if (a > b) std::swap(a, b);
  return (a << 32) ^ b;
}

// The object that holds the body a collider belongs to: the nearest one, from the
// collider's own object up, with a Rigidbody or a CharacterController.
GameObject* holderOf(const Collider& c) {
  for (GameObject* o = &c.gameObject(); o; o = o->parent()) {
    for (const auto& comp : o->components()) {
      if (dynamic_cast<const Rigidbody*>(comp.get()) ||
          dynamic_cast<const CharacterController*>(comp.get())) {
        return o;
      }
    }
  }
  return nullptr;
}

std::vector<Collider*> collidersBelow(GameObject& root) {
  return root.getComponentsInChildren<Collider>(true);
}

}  // namespace

void Mover::noteMoverEnabled(GameObject& object) {
  if (PhysicsSystem* sys = object.world().findSystem<PhysicsSystem>()) sys->reclassify(object);
}

PhysicsSystem::PhysicsSystem(World& world) : world_(world) { installPointerPicker(world); }

PhysicsSystem::~PhysicsSystem() {
  // Colliders outliving the system (they should not) must not call back into it.
  for (auto& [id, c] : byUser_) c->system_ = nullptr;
}

Collider* PhysicsSystem::colliderOf(std::uint64_t userId) const {
  auto it = byUser_.find(userId);
  return it == byUser_.end() ? nullptr : it->second;
}

// A collider moves if it is flagged, is a character controller, or has a Mover on its object or on
// an ancestor. The walk goes all the way up because a Mover carries everything below it.
bool PhysicsSystem::isMoving(const Collider& c) const {
  if (c.moving || c.markedMoving_ || dynamic_cast<const CharacterController*>(&c)) return true;
  for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
    for (const auto& comp : o->components())
      if (dynamic_cast<const Mover*>(comp.get())) return true;
  }
  return false;
}

// Colliders on different objects with no holder above them are separate bodies, hence the null
// check before comparing.
bool PhysicsSystem::oneBody(const Collider& a, const Collider& b) const {
  if (&a.gameObject() == &b.gameObject()) return true;
  const GameObject* holder = holderOf(a);
  return holder && holder == holderOf(b);
}

// Handlers can disable or release colliders in the middle of a delivery, so this is asked again
// before each callback. Null is accepted and is not live.
bool PhysicsSystem::live(const Collider* c) const {
  return c && c->system_ == this && c->bodyEnabled_ && c->isActiveAndEnabled();
}

void PhysicsSystem::ignoreOwnGroup(Collider& c) {
  GameObject* holder = holderOf(c);
  std::vector<Collider*> group = holder ? collidersBelow(*holder)
                                        : c.gameObject().getComponents<Collider>();
  for (Collider* other : group) {
    // The holder's subtree may contain another holder with colliders of its own; oneBody leaves
    // those out. Colliders not attached here have no body to pair.
    if (other == &c || other->system_ != this || !oneBody(c, *other)) continue;
    collision_.setPairIgnored(c.body_, other->body_, true);
  }
}

// Returning early on no change keeps a collider from entering moving_ twice. A disabled body only
// records its motion, and attach() lists it once it is enabled again.
void PhysicsSystem::setMotion(Collider& c, bool moving) {
  if (c.bodyMoving_ == moving) return;
  collision_.setMotion(c.body_, moving ? physics::Motion::Moving : physics::Motion::Static);
  c.bodyMoving_ = moving;
  if (!c.bodyEnabled_) return;
  if (moving) {
    c.movingSlot_ = static_cast<std::uint32_t>(moving_.size());
    moving_.push_back(&c);
  } else {
    forgetMoving(c);
  }
}

// Removes in constant time by moving the last entry into the gap: taking A from [A, B, C] leaves
// [C, B] with C in slot 0. The slot of c is cleared last because c may itself be the last entry.
void PhysicsSystem::forgetMoving(Collider& c) {
  if (c.movingSlot_ == kNoSlot) return;
    Collider* last = moving_.back();
    moving_[c.movingSlot_] = last;
    last->movingSlot_ = c.movingSlot_;
    moving_.pop_back();
    c.movingSlot_ = kNoSlot;
}

void PhysicsSystem::syncBody(Collider& c) {
  int layer = c.gameObject().layer();
  // The layer is replaced by 0 for the body only, and the warning is given once per system because
  // this runs every step for moving colliders.
  if (layer < 0 || layer >= physics::kLayerCount) {
    if (!warnedLayer_) {
      warnedLayer_ = true;
      log::warningf("physics: '{}' is on layer {}, out of 0..31; taken as 0", c.gameObject().path(),
                    layer);
    }
    layer = 0;
  }
  collision_.setPose(c.body_, c.bodyPose());
  collision_.setShape(c.body_, c.localShape());
  collision_.setTrigger(c.body_, c.triggerFlag());
  collision_.setLayer(c.body_, layer);
}

void PhysicsSystem::attach(Collider& c) {
  // A collider already held by another system is left to it.
  if (c.system_ && c.system_ != this) return;
  if (!c.system_) {
    physics::BodyDesc desc;
    desc.shape = c.localShape();
    desc.pose = c.bodyPose();
    const int layer = c.gameObject().layer();
    desc.layer = layer >= 0 && layer < physics::kLayerCount ? layer : 0;
    desc.trigger = c.triggerFlag();
    desc.motion = physics::Motion::Static;
    // 0 means no id yet. release() leaves the id in place, so a collider attached again keeps its
    // place in id order.
    if (c.userId_ == 0) c.userId_ = nextUserId_++;
    desc.userId = c.userId_;
    const physics::BodyId id = collision_.addBody(desc);
    // Leaves before system_ is set, so the collider counts as unattached and a later attach()
    // tries again.
    if (!id.isValid()) {
      log::warningf("physics: the collider on '{}' is left out (its shape or pose is unusable)",
                    c.gameObject().path());
      return;
    }
    c.system_ = this;
    c.body_ = id;
    c.bodyMoving_ = false;
    c.bodyEnabled_ = true;
    c.movingSlot_ = kNoSlot;
    byUser_[c.userId_] = &c;
    // Needs c.body_ and c.system_ set above, as it pairs this body with the others of its group.
    ignoreOwnGroup(c);
  } else {
    // Syncing before enabling keeps the body from coming back with its old pose or shape.
    syncBody(c);
    if (!c.bodyEnabled_) {
      collision_.setEnabled(c.body_, true);
      c.bodyEnabled_ = true;
      // detach() took it off moving_ but left bodyMoving_ set, so the setMotion call below may see
      // no change and would not list it again.
      if (c.bodyMoving_) {
        c.movingSlot_ = static_cast<std::uint32_t>(moving_.size());
        moving_.push_back(&c);
      }
    }
  }
  setMotion(c, isMoving(c));
  // Code that adds a collider and then sets its size has the size read at the next step.
  if (c.bodyMoving_) return;
  if (fresh_.size() >= 4096) {  // no step for a long while (time scale 0): read them now
    // Entries may have been destroyed, detached or released since they were added, hence the
    // checks on each one.
    for (const Ref<Collider>& r : fresh_)
      if (Collider* f = r.get(); f && f->system_ == this && f->bodyEnabled_) syncBody(*f);
    fresh_.clear();
  }
  fresh_.emplace_back(&c);
}

// The body and its byUser_ entry stay, so attach() can enable the same body again.
void PhysicsSystem::detach(Collider& c) {
  if (c.system_ != this || !c.bodyEnabled_) return;
  collision_.setEnabled(c.body_, false, physics::PairEnd::Silent);
  c.bodyEnabled_ = false;
  forgetMoving(c);
}

void PhysicsSystem::release(Collider& c) {
  if (c.system_ != this) return;
  // Takes the collider off moving_ before its body goes; otherwise the next step would sync a
  // removed body through a stale pointer.
  detach(c);
  collision_.removeBody(c.body_, physics::PairEnd::Silent);
  byUser_.erase(c.userId_);
  c.system_ = nullptr;
  c.body_ = {};
}

void PhysicsSystem::refresh(Collider& c) {
  if (c.system_ == this) syncBody(c);
}

// setMotion copes with either direction of change, but ignoreOwnGroup only adds ignored pairs and
// does not lift earlier ones.
void PhysicsSystem::reclassify(GameObject& root) {
  for (Collider* c : collidersBelow(root)) {
    if (c->system_ != this) continue;
    setMotion(*c, isMoving(*c));
    ignoreOwnGroup(*c);
  }
}

void PhysicsSystem::syncTransforms() {
  for (auto& [id, c] : byUser_)
    if (c->bodyEnabled_) syncBody(*c);
}

void PhysicsSystem::syncHierarchy(GameObject& root) {
  for (Collider* c : collidersBelow(root))
    if (c->system_ == this) syncBody(*c);
}

void PhysicsSystem::markMoved(GameObject& root) {
  for (Collider* c : collidersBelow(root)) {
    // Set even on colliders not attached yet, so that isMoving() reports them as moving when
    // attach() asks.
    c->markedMoving_ = true;
    if (c->system_ == this) setMotion(*c, true);
  }
}

void PhysicsSystem::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  if (a.system_ != this || b.system_ != this || &a == &b) return;
  // Parts of one body must keep ignoring each other, so a request to let them collide is dropped.
  if (!ignore && oneBody(a, b)) return;
  collision_.setPairIgnored(a.body_, b.body_, ignore);
}

void PhysicsSystem::ignoreCollision(GameObject& a, GameObject& b, bool ignore) {
  const std::vector<Collider*> left = collidersBelow(a);
  const std::vector<Collider*> right = collidersBelow(b);
  for (Collider* x : left)
    for (Collider* y : right) ignoreCollision(*x, *y, ignore);
}

void PhysicsSystem::queueContact(Collider& mover, Collider& other, const Vec3& point,
                                 const Vec3& normal) {
  // Held as Refs because either collider may be gone before the next fixed step delivers the
  // contact.
  contacts_.push_back({Ref<Collider>(&mover), Ref<Collider>(&other), point, normal});
}

void PhysicsSystem::sceneLoaded(World&, Scene&) {
  // Scene content is placed by now; start-up code may still move things before the
  // first step, hence the second pass there.
  for (auto& [id, c] : byUser_)
    if (c->bodyEnabled_ && !c->bodyMoving_) syncBody(*c);
  staticSyncPending_ = true;
}

template <class Call>
void PhysicsSystem::callAll(GameObject& object, const Collider& a, const Collider& b, Call call) {
  // Handlers may add or remove components, so the targets are copied as Refs and a destroyed one
  // is skipped. Once either collider stops being live, the remaining calls are dropped.
  std::vector<Ref<Component>> targets;
  targets.reserve(object.components().size());
  for (const auto& comp : object.components()) targets.emplace_back(comp.get());
  for (const Ref<Component>& target : targets) {
    if (!live(&a) || !live(&b)) return;
    if (Component* c = target.get()) call(*c);
  }
}

// The trigger's object hears first, then the entering one, and each is handed the other's
// collider.
void PhysicsSystem::deliverTrigger(Collider& entering, Collider& trigger, bool enter) {
  callAll(trigger.gameObject(), entering, trigger, [&](Component& c) {
    if (enter)
      c.onTriggerEnter(entering);
    else
      c.onTriggerExit(entering);
  });
  callAll(entering.gameObject(), entering, trigger, [&](Component& c) {
    if (enter)
      c.onTriggerEnter(trigger);
    else
      c.onTriggerExit(trigger);
  });
}

void PhysicsSystem::deliverContact(Collider& a, Collider& b, const Vec3& point,
                                   const Vec3& normalTowardA) {
  const Contact forA{&a, &b, point, normalTowardA};
  callAll(a.gameObject(), a, b, [&](Component& c) { c.onContactBegin(forA); });
  // Each side gets itself first and a normal pointing towards itself, hence the sign change.
  const Contact forB{&b, &a, point, -normalTowardA};
  callAll(b.gameObject(), a, b, [&](Component& c) { c.onContactBegin(forB); });
}

void PhysicsSystem::fixedStep(World&) {
  if (staticSyncPending_) {
    staticSyncPending_ = false;
    for (auto& [id, c] : byUser_)
      if (c->bodyEnabled_ && !c->bodyMoving_) syncBody(*c);
  }
  for (const Ref<Collider>& r : fresh_)
    if (Collider* c = r.get(); c && c->system_ == this && c->bodyEnabled_) syncBody(*c);
  fresh_.clear();
  for (Collider* c : moving_) syncBody(*c);

  // Handlers may enable, disable or move colliders: the list is copied, and what they
  // change shows at the next step.
  const std::vector<physics::OverlapEvent>& found = collision_.updateOverlaps();
  events_.assign(found.begin(), found.end());
  deliveringContacts_.clear();
  // Contacts queued by handlers during delivery go into the emptied contacts_ and wait for the
  // next step, so the list being walked does not grow.
  deliveringContacts_.swap(contacts_);
  contactPairs_.clear();

  for (const physics::OverlapEvent& e : events_) {
    Collider* a = colliderOf(e.bodyUserId);
    Collider* b = colliderOf(e.otherUserId);
    if (!live(a) || !live(b)) continue;
    switch (e.kind) {
      case physics::OverlapKind::TriggerEnd:
      case physics::OverlapKind::TriggerBegin: {
        // When both are triggers, b takes the trigger's part.
        const bool bIsTrigger = b->triggerFlag();
        Collider& trigger = bIsTrigger ? *b : *a;
        Collider& entering = bIsTrigger ? *a : *b;
        deliverTrigger(entering, trigger, e.kind == physics::OverlapKind::TriggerBegin);
        break;
      }
      case physics::OverlapKind::ContactBegin: {
        const Bounds ba = a->bounds();
        const Bounds bb = b->bounds();
        // The middle of the region shared by the two bounding boxes, an estimate rather than an
        // exact touching point. On one axis, ranges [0, 2] and [1, 5] give (1 + 2) / 2 = 1.5.
        const Vec3 point = (glm::max(ba.min, bb.min) + glm::min(ba.max, bb.max)) * 0.5f;
        Vec3 normal = ba.center() - bb.center();
        const float length = glm::length(normal);
        // Coinciding centres give no direction, so up is used instead of dividing by zero.
        normal = length > 1e-6f ? normal / length : Vec3(0.0f, 1.0f, 0.0f);
        // Recorded before delivery so that a queued contact for the same pair is skipped below.
        contactPairs_.push_back(pairKey(a->userId_, b->userId_));
        deliverContact(*a, *b, point, normal);
        break;
      }
    }
  }

  for (const QueuedContact& q : deliveringContacts_) {
    Collider* a = q.a.get();
    Collider* b = q.b.get();
    if (!live(a) || !live(b)) continue;
    const std::uint64_t key = pairKey(a->userId_, b->userId_);
    // One contact per pair and step: this drops queued repeats as well as pairs already reported
    // by an overlap event, and the first one queued wins.
    if (std::find(contactPairs_.begin(), contactPairs_.end(), key) != contactPairs_.end()) continue;
    contactPairs_.push_back(key);
    deliverContact(*a, *b, q.point, q.normal);
  }
  deliveringContacts_.clear();
}

}  // namespace platform
