/*
 * Builds small scenes on a live World and records the physics callbacks their objects receive as
 * lines of text. Stage holds both the world and the journal, and its builders put colliders,
 * bodies and a Listener on named objects. The Listener writes through a raw pointer into the
 * Stage's journal, so a Stage has to stay at one address while its world runs. Tests step the
 * world, then count the recorded lines.
 */
#pragma once
// Scene objects with colliders, and a behaviour that writes down every physics call it
// gets as "<object> <call> <other object>".

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <functional>
#include <string>
#include <vector>

namespace physics_components {

using namespace platform;

using Journal = std::vector<std::string>;

class Listener : public Behaviour {
 public:
  Journal* journal = nullptr;
  std::function<void(Listener&, Collider&)> whenEntered;
  std::function<void(Listener&, const Contact&)> whenContact;

  // The line is written before the hook runs, so anything the hook sets off is recorded after its
  // cause.
  void onTriggerEnter(Collider& other) override {
    note("enter", other);
    if (whenEntered) whenEntered(*this, other);
  }
  void onTriggerExit(Collider& other) override { note("exit", other); }
  void onContactBegin(const Contact& contact) override {
    note("contact", *contact.other);
    if (whenContact) whenContact(*this, contact);
  }

 private:
  void note(const char* what, Collider& other) {
    // With no journal set nothing is recorded, but the hooks still run.
    if (journal) journal->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
  }
};

// Moves its character controller each frame at `velocity`, with gravity.
class Walker : public Behaviour {
 public:
  Vec3 velocity{0.0f};
  float gravity = 20.0f;
  float fall = 0.0f;
  CollisionFlags last;

  void onUpdate() override {
    auto* cc = gameObject().getComponent<CharacterController>();
    if (!cc) return;
    const float dt = deltaTime();
    // Speed is updated before it is used: from rest with dt = 0.02, fall becomes -0.4 and the step
    // down is 0.008. The push is applied while standing too, so each move presses toward the
    // floor.
    fall -= gravity * dt;
    last = cc->move(velocity * dt + Vec3(0.0f, fall * dt, 0.0f));
    // Without this reset the speed would build up while standing, and walking off an edge would
    // start with all of it.
    if (last.below && fall < 0.0f) fall = 0.0f;
  }
};

struct Stage {
  World world;
  Journal journal;

  Stage() { world.setRealDelta(0.02f); }  // one fixed step in every frame

  GameObject* object(const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
    GameObject* o = world.createObject(name, parent);
    o->transform().setPosition(position);
    return o;
  }
  Listener* listen(GameObject* o) {
    auto* l = o->addComponent<Listener>();
    l->journal = &journal;
    return l;
  }
  BoxCollider* box(GameObject* o, const Vec3& size, bool trigger = false) {
    auto* b = o->addComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  // A trigger zone with a listener.
  GameObject* zone(const std::string& name, const Vec3& position, const Vec3& size) {
    // The hold lasts until the function returns, so collider, trigger flag and listener are all in
    // place before it ends.
    World::Assembly hold(world);
    GameObject* o = object(name, position);
    box(o, size, true);
    listen(o);
    return o;
  }
  // A small sphere on a kinematic body, with a listener.
  GameObject* mover(const std::string& name, const Vec3& position) {
    World::Assembly hold(world);
    GameObject* o = object(name, position);
    o->addComponent<SphereCollider>()->radius = 0.25f;
    o->addComponent<Rigidbody>()->isKinematic = true;
    listen(o);
    return o;
  }
  GameObject* ground(const std::string& name, const Vec3& top, const Vec3& size) {
    World::Assembly hold(world);
    // `top` is the middle of the upper face: top y = 0 with size y = 1 puts the centre at y =
    // -0.5.
    GameObject* o = object(name, top - Vec3(0.0f, size.y * 0.5f, 0.0f));
    box(o, size);
    return o;
  }
  // A character (capsule 2 m high, its foot at the object's position) walking by itself.
  GameObject* character(const std::string& name, const Vec3& foot, const Vec3& velocity) {
    World::Assembly hold(world);
    GameObject* o = object(name, foot);
    auto* cc = o->addComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 2.0f;
    // Half of the 2 m height is 1, so the capsule's lowest point sits one skinWidth above the
    // object's position.
    cc->center = Vec3(0.0f, 1.0f + cc->skinWidth, 0.0f);
    o->addComponent<Walker>()->velocity = velocity;
    listen(o);
    return o;
  }

  std::size_t count(const std::string& line) const {
    std::size_t n = 0;
    for (const std::string& l : journal) n += l == line ? 1u : 0u;
    return n;
  }
};

}  // namespace physics_components
