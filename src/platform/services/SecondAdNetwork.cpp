/*
 * Answers each request through timers_, which realtime() drives, so callbacks arrive from the
 * timer run rather than from inside the call that asked. A placement passes from load() into
 * loaded_, is taken out by show(), and then holds the shared screen slot until its closing timer
 * fires. Outcomes are written to the record before the matching callback runs.
 */
#include "platform/services/SecondAdNetwork.h"

#include "platform/device/CallRecord.h"
#include "platform/device/Device.h"
#include "platform/services/ScreenCover.h"

namespace platform {
namespace {

constexpr const char* kNotSupported = "The second advert network is not supported on this device";
constexpr const char* kNotInitialized = "The second advert network is not initialized";
constexpr const char* kNotReady = "Placement is not ready";
constexpr const char* kUnreachable = "Network unreachable";
constexpr const char* kBusy = "Another full-screen advert is showing";

}  // namespace

SecondAdNetwork::SecondAdNetwork(World& world)
    : world_(world),
      record_(world.system<CallRecord>()),
      device_(world.system<Device>()),
      cover_(world.system<ScreenCover>()) {}

SecondAdNetwork::~SecondAdNetwork() = default;

void SecondAdNetwork::add(std::string text) { record_.add("ad", std::move(text)); }
double SecondAdNetwork::now() const { return world_.time().realtime; }

void SecondAdNetwork::initialize(std::string gameId, bool testMode, SecondInitCallbacks callbacks) {
  add("second.initialize game=" + gameId + (testMode ? " test=1" : " test=0"));
  // Support is fixed at the time of the call; a setConfig() during the delay doesn't change the
  // answer.
  const bool supported = config_.enabled;
  timers_.schedule(now() + config_.initDelay, [this, supported, cb = std::move(callbacks)] {
    if (!supported) {
      add(std::string("second.initfailed error=") + kNotSupported);
      if (cb.onFailed) cb.onFailed(kNotSupported);
      return;
    }
    initialized_ = true;
    add("second.initialized");
    if (cb.onComplete) cb.onComplete();
  });
}

void SecondAdNetwork::load(std::string placement, SecondLoadCallbacks callbacks) {
  add("second.load placement=" + placement);
  // Settings and reachability are judged when the load is requested, so losing the network during
  // the delay doesn't fail it.
  std::string error;
  if (!config_.enabled) error = kNotSupported;
  else if (device_.reachability() == Reachability::NotReachable) error = kUnreachable;
  timers_.schedule(now() + config_.loadDelay, [this, placement, error, cb = std::move(callbacks)] {
    // Initialisation may finish while the load is on its way, so check at delivery.
    const std::string why = !error.empty() ? error : (initialized_ ? "" : kNotInitialized);
    if (!why.empty()) {
      add("second.loadfailed placement=" + placement + " error=" + why);
      if (cb.onFailed) cb.onFailed(placement, why);
      return;
    }
    // A set holds the placements, so loading one twice before a show still gives a single show.
    loaded_.insert(placement);
    add("second.loaded placement=" + placement);
    if (cb.onLoaded) cb.onLoaded(placement);
  });
}

void SecondAdNetwork::show(std::string placement, SecondShowCallbacks callbacks) {
  add("second.show placement=" + placement);
  // The order of the tests decides which error is reported: a placement that isn't loaded gives
  // kNotReady even while another advert is showing.
  std::string error;
  if (!config_.enabled) error = kNotSupported;
  else if (!initialized_) error = kNotInitialized;
  else if (!isLoaded(placement)) error = kNotReady;
  else if (cover_.busy()) error = kBusy;
  // Shared because the start timer, the closing timer and clickShowing() all need the same
  // callbacks.
  auto cb = std::make_shared<SecondShowCallbacks>(std::move(callbacks));
  if (!error.empty()) {
    timers_.schedule(now(), [this, placement, error, cb] {
      add("second.showfailed placement=" + placement + " error=" + error);
      if (cb->onFailure) cb->onFailure(placement, error);
    });
    return;
  }
  // Both steps happen now, not when the timer fires, so a second show in the same frame fails: the
  // same placement is no longer ready, and another loaded one finds the slot busy.
  loaded_.erase(placement);
  cover_.reserve();
  const double length = config_.length;
  const ShowCompletion completion = config_.completion;
  timers_.schedule(now(), [this, placement, cb, length, completion] {
    cover_.begin();
    showing_ = placement;
    showingCallbacks_ = cb;
    add("second.start placement=" + placement);
    if (cb->onStart) cb->onStart(placement);
    // Scheduled from the actual opening, so the advert lasts its full length however late the
    // start timer ran.
    timers_.schedule(now() + length, [this, placement, cb, completion] {
      // The showing state and the slot are given up before onComplete, so that callback can start
      // another loaded placement straight away.
      showing_.clear();
      showingCallbacks_.reset();
      cover_.end();
      add("second.complete placement=" + placement +
          (completion == ShowCompletion::Completed ? " state=completed" : " state=skipped"));
      if (cb->onComplete) cb->onComplete(placement, completion);
    });
  });
}

bool SecondAdNetwork::clickShowing() {
  if (!showingCallbacks_) return false;
  // Local copies keep the callbacks and the name valid even if onClick changes what is showing.
  const auto cb = showingCallbacks_;
  const std::string placement = showing_;
  add("second.click placement=" + placement);
  if (cb->onClick) cb->onClick(placement);
  return true;
}

void SecondAdNetwork::realtime(World& world, double /*realDelta*/) {
  // Real time lets the closing timer come due while the app is covered and game frames are
  // stopped.
  timers_.run(world.time().realtime);
}

}  // namespace platform
