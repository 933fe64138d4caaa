#include "monetisation/AnalyticsInit.h"

#include "common/FirstInstance.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

namespace {

const char* statusName(platform::DependencyStatus s) {
  using platform::DependencyStatus;
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

}  // namespace

void AnalyticsInit::reflect(platform::Reflector<AnalyticsInit>& r) {
  r.instance(&AnalyticsInit::instance).op("LogAnalyticsEvent", &AnalyticsInit::LogAnalyticsEvent);
}

// A copy takes only itself away: the object it was put on may hold other components.
void AnalyticsInit::onCreate() { duplicate_ = !keepFirstInstance(*this, instance, CopyLeaves::Alone); }

void AnalyticsInit::onStart() {
  if (duplicate_) return;
  platform::EventAnalytics& client = world().system<platform::EventAnalytics>();
  client.checkAndFixDependenciesAsync(ready_.completion(client));
  checking_ = true;
}

// The completion runs on the worker and must not log (the log is main-thread only):
// its outcome is reported here, once, in the first frame that sees it.
void AnalyticsInit::onUpdate() {
  if (!checking_ || reported_ || !ready_.done()) return;
  reported_ = true;
  if (ready_.isReady()) {
    app = ready_.app();
    platform::log::info("Analytics dependencies are available; analytics collection is on.");
  } else {
    platform::log::errorf("Could not resolve all analytics dependencies: {}",
                          statusName(ready_.status()));
  }
}

void AnalyticsInit::LogAnalyticsEvent(std::string eventString) {
  if (!IsInitized()) return;
  world().system<platform::EventAnalytics>().logEvent(eventString);
}

}  // namespace game
