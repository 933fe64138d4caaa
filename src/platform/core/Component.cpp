/*
 * Links a component to the services it runs on: calls go through the owning object to its world,
 * whose scheduler takes sequences and deferred calls with this component as their owner. Handle
 * anchors sit in a table shared by all components, and anchored_ tells whether this one has an
 * entry. Apart from the destructor, startSequence and isActiveAndEnabled, the code here that uses
 * object_ does not test it, so the component must already be on an object.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <unordered_map>

namespace platform {

namespace {

using AnchorTable = std::unordered_map<const Component*, Anchor*>;

AnchorTable& componentAnchors() {
  // Never destroyed: components may go during static teardown. Main thread only, like
  // the pools the anchors come from.
  static auto* table = new AnchorTable;
  return *table;
}

}  // namespace

Anchor* Component::anchor() const {
  AnchorTable& table = componentAnchors();
  // The bit is set together with the table entry, so this lookup always finds one and needs no
  // test.
  if (anchored_) return table.find(this)->second;
  auto* a = new Anchor;
  a->target = const_cast<Component*>(this);
  table.emplace(this, a);
  anchored_ = true;
  return a;
}

Component::~Component() {
  if (startQueued_ && object_) object_->world().forgetStart(*this);
  if (anchored_) {
    AnchorTable& table = componentAnchors();
    auto it = table.find(this);
    Anchor* a = it->second;
    // The entry must go with the component: a later one at the same address would otherwise
    // collide with it, as emplace keeps an existing key.
    table.erase(it);
    a->objectGone();
  }
}

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World& w = world();
  // The flag has changed by now in every case; before creation it is merely stored, and
  // addComponent reads it once createComponent returns.
  if (!object_->activeInHierarchy() || object_->noMoreCalls_ || !created_ || w.holding()) return;
  if (enabled)
    w.enableComponent(*this);
  else
    w.disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

SequenceId Component::startSequence(Sequence sequence) {
  if (!object_ || !object_->activeInHierarchy() || object_->noMoreCalls_) {
    log::warningf("Sequence not started: '{}' is inactive", object_ ? object_->path() : "?");
    return {};
  }
  return world().scheduler().start(this, std::move(sequence));
}

void Component::stopSequence(SequenceId id) { world().scheduler().stop(id); }
void Component::stopAllSequences() { world().scheduler().dropSequencesOf(this); }

InvokeId Component::invoke(float delay, std::function<void()> fn) {
  return world().scheduler().invoke(this, static_cast<double>(delay), -1.0, std::move(fn));
}

InvokeId Component::invokeRepeating(float delay, float rate, std::function<void()> fn) {
  // A negative rate becomes 0, since invoke() passes -1 as the interval of a call that does not
  // repeat.
  return world().scheduler().invoke(this, static_cast<double>(delay),
                                    static_cast<double>(rate < 0.0f ? 0.0f : rate), std::move(fn));
}

void Component::cancelInvoke(InvokeId id) { world().scheduler().cancel(id); }
void Component::cancelInvokes() { world().scheduler().cancelInvokesOf(this); }
bool Component::isInvoking() const { return world().scheduler().hasInvokes(this); }

float Component::deltaTime() const {
  const TimeState& t = world().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}

float Component::time() const { return static_cast<float>(world().time().time); }
Random& Component::random() const { return world().random(); }

}  // namespace platform
