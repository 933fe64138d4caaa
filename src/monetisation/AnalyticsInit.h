#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Component.h"
#include "platform/services/AnalyticsReady.h"
#include "platform/services/EventAnalytics.h"

#include <string>

namespace game {

// Starts the first analytics client and keeps it for the run of the app. Survives
// scene loads.
class AnalyticsInit : public platform::Behaviour {
 public:
  platform::AnalyticsApp app;  // copied on the main thread once the client is ready
  static inline platform::Ref<AnalyticsInit> instance;

  // The client is ready to take events. The dependency check answers on a worker
  // thread; the answer is published through an atomic flag after the handle is stored,
  // so this may be read at any time on the main thread.
  bool IsInitized() const { return ready_.isReady(); }

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  void LogAnalyticsEvent(std::string eventString);

  static void reflect(platform::Reflector<AnalyticsInit>& r);

 private:
  platform::AnalyticsReady ready_;
  bool duplicate_ = false;
  bool checking_ = false;
  bool reported_ = false;
};

}  // namespace game
