/*
 * Plays out the consent flow as timers on the real-time clock, moving the status from Unknown
 * through Required to Obtained. An info update decides whether a form is needed, and a shown form
 * settles the status and whether adverts may be requested. Answers run from the timer queue, which
 * the realtime tick drains, so nothing is answered unless that tick runs.
 */
#include "platform/services/Consent.h"

#include "platform/device/CallRecord.h"

#include <memory>

namespace platform {
namespace {

constexpr const char* kNoInfo = "Consent information has not been requested";

}  // namespace

Consent::Consent(World& world) : world_(world), record_(world.system<CallRecord>()) {
  setConfig(config_);
}

Consent::~Consent() = default;

void Consent::setConfig(const ConsentConfig& config) {
  config_ = config;
  // Queued timers and formsShown_ are left alone, so an earlier request can still change the
  // status after this reset.
  infoUpdated_ = false;
  if (config_.knownFromEarlierRun) {
    status_ = ConsentStatus::Obtained;
    canRequestAds_ = config_.outcome != ConsentOutcome::Denied;
  } else {
    status_ = ConsentStatus::Unknown;
    canRequestAds_ = false;
  }
}

void Consent::requestInfoUpdate(const ConsentRequestParams& params, InfoDone onDone) {
  record_.add("consent", params.underAgeOfConsent ? "consent.update underage=1" : "consent.update");
  const ConsentConfig cfg = config_;
  timers_.schedule(now() + cfg.infoDelay, [this, cfg, onDone = std::move(onDone)] {
    if (cfg.outcome == ConsentOutcome::Error) {
      record_.add("consent", "consent.updatefailed error=" + cfg.errorText);
      if (onDone) onDone(cfg.errorText);
      return;
    }
    infoUpdated_ = true;
    // An Obtained status is kept, so a decision known from an earlier run leads to no form.
    if (status_ != ConsentStatus::Obtained) status_ = ConsentStatus::Required;
    record_.add("consent", status_ == ConsentStatus::Required ? "consent.updated status=required"
                                                              : "consent.updated status=obtained");
    if (onDone) onDone(std::nullopt);
  });
}

void Consent::loadAndShowFormIfRequired(FormDone onDone) {
  if (status_ == ConsentStatus::Required) {
    showForm(std::move(onDone), "consent.form");
    return;
  }
  std::string error;
  // Only an Unknown status with no update is an error; Obtained passes with an empty text even if
  // no update was made.
  if (!infoUpdated_ && status_ == ConsentStatus::Unknown)
    error = config_.outcome == ConsentOutcome::Error ? config_.errorText : kNoInfo;
  record_.add("consent", error.empty() ? "consent.form notrequired" : "consent.form error=" + error);
  timers_.schedule(now(), [onDone = std::move(onDone), error] {
    if (onDone) onDone(error);
  });
}

void Consent::gather(const ConsentRequestParams& params, FormDone onDone) {
  // The failure branch and the form's answer both need the callback, so they share it; one of them
  // calls it.
  auto done = std::make_shared<FormDone>(std::move(onDone));
  requestInfoUpdate(params, [this, done](const std::optional<std::string>& error) {
    if (error) {
      if (*done) (*done)(*error);
      return;
    }
    loadAndShowFormIfRequired([done](const std::string& formError) {
      if (*done) (*done)(formError);
    });
  });
}

void Consent::showPrivacyOptionsForm(FormDone onDone) {
  if (!privacyOptionsRequired()) {
    record_.add("consent", "consent.privacyform notrequired");
    timers_.schedule(now(), [onDone = std::move(onDone)] {
      if (onDone) onDone("Privacy options are not required");
    });
    return;
  }
  showForm(std::move(onDone), "consent.privacyform");
}

// The timer keeps the pointer in what, not a copy, so pass a string literal.
void Consent::showForm(FormDone onDone, const char* what) {
  ++formsShown_;
  record_.add("consent", std::string(what) + " shown");
  const ConsentConfig cfg = config_;
  timers_.schedule(now() + cfg.formDelay, [this, cfg, what, onDone = std::move(onDone)] {
    // A denial also ends as Obtained, which keeps the privacy options form available for changing
    // the decision.
    status_ = ConsentStatus::Obtained;
    canRequestAds_ = cfg.outcome != ConsentOutcome::Denied;
    record_.add("consent", std::string(what) + (canRequestAds_ ? " granted" : " denied"));
    if (onDone) onDone("");
  });
}

void Consent::realtime(World& world, double /*realDelta*/) { timers_.run(world.time().realtime); }

}  // namespace platform
