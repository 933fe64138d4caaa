/*
 * Gathers the object's children in order and joins neighbours pairwise, so the order of the
 * children decides the order of the chain.
 */
#include "camera/HingeJointConnection.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void HingeJointConnection::reflect(platform::Reflector<HingeJointConnection>& r) {
  r.describe("Links its children into a chain of hinge joints when the scene starts: each child's joint holds the next child's body.")
      .field("Objects", &HingeJointConnection::Objects);
}

void HingeJointConnection::onStart() {
  // Drops entries that came from content, so the list holds just the current children.
  Objects.clear();
  for (platform::GameObject* child : gameObject().children()) Objects.emplace_back(child);
  // Children A, B, C give A holding B and B holding C; with fewer than two the loop does not run.
  for (std::size_t i = 1; i < Objects.size(); ++i) {
    platform::GameObject* link = Objects[i - 1].get();
    platform::GameObject* next = Objects[i].get();
    auto* joint = link ? link->getComponent<platform::HingeJoint>() : nullptr;
    auto* body = next ? next->getComponent<platform::Rigidbody>() : nullptr;
    // A failed pair is skipped on its own, and the later links are still joined.
    if (!joint || !body) {
      platform::log::warningf("HingeJointConnection on \"{}\": link {} has no {}; it stays unconnected", name(),
                              i - 1, !joint ? "hinge joint" : "next body to hold");
      continue;
    }
    joint->connectedBody = platform::Ref<platform::Rigidbody>(body);
  }
}

}  // namespace game
