#pragma once
// The advert consent step, simulated. What the player decides is configured
// (ConsentConfig): granted, denied, or an error with a text; "known from an earlier
// run" means the decision is already there at launch and no form is shown.
// Answers arrive in a later realtime tick (main thread), never inside the call.

#include "platform/core/World.h"
#include "platform/device/RealTimeQueue.h"
#include "platform/services/ServiceConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class CallRecord;

enum class ConsentStatus : std::uint8_t { Unknown, Required, NotRequired, Obtained };

struct ConsentRequestParams {
  bool underAgeOfConsent = false;
  std::vector<std::string> testDeviceIds;
};

class Consent final : public System {
 public:
  // Built on first use: with the default ConsentConfig, where the player grants consent.
  static constexpr bool kBuiltOnFirstUse = true;

  using InfoDone = std::function<void(const std::optional<std::string>& error)>;
  using FormDone = std::function<void(const std::string& error)>;  // empty on success

  explicit Consent(World& world);
  ~Consent() override;

  // Resets to the launch state the configuration describes; answers already on their
  // way keep the outcome they were computed with.
  void setConfig(const ConsentConfig& config);
  const ConsentConfig& config() const { return config_; }

  void requestInfoUpdate(const ConsentRequestParams& params, InfoDone onDone);
  // Shows the form only when the status is Required; otherwise answers at once (in the
  // next tick) without a form. Before a successful info update it answers with an error.
  void loadAndShowFormIfRequired(FormDone onDone);
  // Both steps in one: the update, then the form if required; one answer.
  void gather(const ConsentRequestParams& params, FormDone onDone);

  ConsentStatus status() const { return status_; }
  bool canRequestAds() const { return canRequestAds_; }
  bool privacyOptionsRequired() const { return status_ == ConsentStatus::Obtained; }
  void showPrivacyOptionsForm(FormDone onDone);
  int formsShown() const { return formsShown_; }

  void realtime(World& world, double realDelta) override;

 private:
  void showForm(FormDone onDone, const char* what);
  double now() const { return world_.time().realtime; }

  World& world_;
  CallRecord& record_;
  RealTimeQueue timers_;
  ConsentConfig config_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool canRequestAds_ = false;
  bool infoUpdated_ = false;
  int formsShown_ = 0;
};

}  // namespace platform
