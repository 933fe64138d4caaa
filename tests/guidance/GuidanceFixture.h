#pragma once
// Guidance scenes built in code: a world with the type registry, one fixed step in
// every frame, and helpers for the objects the guidance aids meet.

#include "audio/SoundsManager.h"
#include "guidance/CheckPoints.h"
#include "guidance/RegisterGuidance.h"
#include "support/ContentScene.h"
#include "play/gameManager.h"

#include "platform/RegisterPlatform.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace guidance_test {

using namespace platform;

struct Stage {
  Registry registry;
  World world;

  Stage() {
    register_platform(registry);
    game::register_guidance(registry);
    world.setRegistry(&registry);
    world.setRealDelta(0.02f);  // one fixed step in every frame
    log::clear();
  }
  ~Stage() {
    // Class-wide handles outlive the world; the next test starts without them.
    game::CheckPoints::instance.reset();
    game::SoundsManager::instance.reset();
    game::gameManager::instance.reset();
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  GameObject* object(const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
    GameObject* o = world.createObject(name, parent);
    o->transform().setPosition(position);
    return o;
  }

  // A small sphere on a kinematic body: the rider's collider.
  GameObject* rider(const std::string& tag, const Vec3& position) {
    World::Assembly hold(world);
    GameObject* o = object("Rider", position);
    o->setTag(tag);
    o->addComponent<SphereCollider>()->radius = 0.25f;
    o->addComponent<Rigidbody>()->isKinematic = true;
    return o;
  }

  // A sound manager that is never started (its own start-up belongs to the audio
  // tests), holding a pick-up sound ready to play.
  AudioSource* soundManagerWithPickup() {
    GameObject* holder = world.createObject("Sounds");
    holder->setActive(false);
    auto* sounds = holder->addComponent<game::SoundsManager>();
    game::SoundsManager::instance = Ref<game::SoundsManager>(sounds);
    GameObject* pickupObject = world.createObject("Pickup");
    auto* pickup = pickupObject->addComponent<AudioSource>();
    pickup->playOnAwake = false;
    pickup->clip = std::make_shared<AudioClip>();
    pickup->clip->length = 1.0f;
    sounds->PickupSound = Ref<AudioSource>(pickup);
    return pickup;
  }

  // A gameplay manager that is never started, holding the HUD.
  void gameManagerWithHud(GameObject* hud) {
    GameObject* holder = world.createObject("GameManager");
    holder->setActive(false);
    auto* manager = holder->addComponent<game::gameManager>();
    manager->hud = Ref<GameObject>(hud);
    game::gameManager::instance = Ref<game::gameManager>(manager);
  }

  // What scene validation says about one component.
  std::vector<RuleFinding> findings(std::string_view type, const Component& component) const {
    return game_test::ruleFindings(registry, type, component);
  }

  static std::size_t logLinesWith(std::string_view part) { return game_test::logLinesWith(part); }
};

}  // namespace guidance_test
