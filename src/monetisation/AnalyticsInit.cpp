#include "monetisation/AnalyticsInit.h"

#include "common/FirstInstance.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

void AnalyticsInit::reflect(platform::Reflector<AnalyticsInit>& r) {
  r.describe(
      "Starts the first analytics client once per run of the app; goes in the start-up scene and survives scene "
      "loads.");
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
                          platform::enumName(ready_.status()));
  }
}

void AnalyticsInit::LogAnalyticsEvent(std::string eventString) {
  if (!IsInitized()) return;
  world().system<platform::EventAnalytics>().logEvent(eventString);
}

}  // namespace game
