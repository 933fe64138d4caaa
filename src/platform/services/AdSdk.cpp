/*
 * Simulates an advert service: each outcome is chosen from configuration and delivered later
 * through a timer queue. AdSdk forwards to a shared AdCore, which holds the timers, the
 * configuration and the list of banners, and which adverts and banners refer back to only weakly.
 * A request is recorded and its result settled at the call; realtime() then runs the due timers,
 * which record the outcome and invoke the handlers. Work given to runOnMainThread() takes a
 * separate queue that input() drains.
 */
#include "platform/services/AdSdk.h"

#include "platform/core/Log.h"
#include "platform/device/CallRecord.h"
#include "platform/device/Device.h"
#include "platform/services/AdCore.h"
#include "platform/services/ScreenCover.h"

#include <algorithm>

namespace platform {

namespace {

// A rewarded advert with unit u1 and id 3 and the verb "opened" gives "rewarded.opened unit=u1
// id=3".
std::string line(const FullScreenAd& ad, std::string_view verb) {
  return enumLowerName(ad.format()) + "." + std::string(verb) + " unit=" + ad.unit() +
         " id=" + std::to_string(ad.id());
}

}  // namespace

namespace ad_detail {

void AdCore::add(std::string text) { record.add("ad", std::move(text)); }

// Banner falls back to the interstitial settings; loadBanner() reads config.banner itself. The
// result refers into config, so code that needs the values after a later setConfig() must copy
// them, as show() does.
const FullScreenConfig& AdCore::configFor(AdFormat format) const {
  switch (format) {
    case AdFormat::Rewarded: return config.rewarded;
    case AdFormat::AppOpen: return config.appOpen;
    case AdFormat::Interstitial:
    case AdFormat::Banner: break;
  }
  return config.interstitial;
}

// An empty result means success, which is why a LoadError without configured text still gets one.
// The network check comes first and overrides a configured Fill.
std::string AdCore::loadError(AdFill fill, const std::string& configured) const {
  if (device.reachability() == Reachability::NotReachable) return kNetworkUnreachable;
  switch (fill) {
    case AdFill::Fill: return {};
    case AdFill::NoFill: return kNoFill;
    case AdFill::LoadError: return configured.empty() ? "Load failed" : configured;
  }
  return {};
}

// The error is settled at the call, so a network change during the delay has no effect. The timer
// captures this raw because the queue is a member of the same core; a shared_ptr there would keep
// the core alive until the timer ran.
template <class Ad>
void AdCore::load(AdFormat format, std::string unit,
                  std::function<void(std::shared_ptr<Ad>)> onLoaded, AdErrorHandler onFailed) {
  const std::string name = enumLowerName(format);
  add(name + ".load unit=" + unit);
  const FullScreenConfig& cfg = configFor(format);
  std::string error = loadError(cfg.fill, cfg.loadError);
  timers.schedule(now() + cfg.loadDelay, [this, name, unit = std::move(unit), error = std::move(error),
                                          onLoaded = std::move(onLoaded),
                                          onFailed = std::move(onFailed)] {
    if (!error.empty()) {
      add(name + ".loadfailed unit=" + unit + " error=" + error);
      if (onFailed) onFailed(error);
      return;
    }
    // The id is taken on arrival, so a failed load uses none. The handler receives the only
    // reference, and the advert is gone if nobody keeps it.
    auto ad = std::make_shared<Ad>(key(), weak_from_this(), unit, nextId++);
    add(line(*ad, "loaded"));
    if (onLoaded) onLoaded(std::move(ad));
  });
}

std::shared_ptr<BannerView> AdCore::createBanner(std::string unit, BannerSize size,
                                                 BannerPosition pos) {
  auto banner = std::make_shared<BannerView>(key(), weak_from_this(), nextId++, std::move(unit),
                                             size, pos);
  add("banner.create " + banner->describe() + " size=" + enumLowerName(size) +
      " position=" + enumLowerName(pos));
  // The list holds weak references, so the caller owns the banner; dropping dead entries here
  // stops the list growing with every banner ever made.
  std::erase_if(banners, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
  banners.push_back(banner);
  return banner;
}

// A load that comes due after the banner was released or destroyed leaves no outcome and no event.
// A failed load leaves loaded_ as it was, so an earlier advert stays.
void AdCore::loadBanner(BannerView& banner) {
  add("banner.load " + banner.describe());
  std::string error = loadError(config.banner.fill, config.banner.loadError);
  std::weak_ptr<BannerView> weak = banner.weak_from_this();
  timers.schedule(now() + config.banner.loadDelay, [this, weak, error = std::move(error)] {
    auto b = weak.lock();
    if (!b || b->destroyed_) return;
    if (!error.empty()) {
      add("banner.loadfailed " + b->describe() + " error=" + error);
      if (b->events.failedToLoad) b->events.failedToLoad(error);
      return;
    }
    b->loaded_ = true;
    add("banner.loaded " + b->describe());
    if (b->events.loaded) b->events.loaded();
    // The loaded handler may hide or destroy the banner, so both flags are read again here.
    if (!b->destroyed_ && b->visible_ && b->events.impression) b->events.impression();
  });
}

void AdCore::show(FullScreenAd& adRef, AdRewardHandler onReward) {
  // The advert must be owned by a shared_ptr. The copies held by the timers then keep it alive
  // until it closes, even if the caller lets go.
  std::shared_ptr<FullScreenAd> ad = adRef.shared_from_this();
  add(line(*ad, "show"));
  if (ad->destroyed_) {
    log::warningf("{} advert {} was destroyed; show ignored", enumLowerName(ad->format()), ad->id());
    return;
  }
  const FullScreenConfig cfg = configFor(ad->format());
  std::string error;
  // The order picks the message: showing the open advert again reports already shown, not that
  // another one is showing.
  if (ad->shown_) error = kAlreadyShown;
  else if (cover.busy()) error = kAnotherShowing;
  else if (cfg.failShow) error = cfg.showError.empty() ? "Show failed" : cfg.showError;
  if (!error.empty()) {
    // A failed show uses the advert up, as a real one does.
    ad->shown_ = true;
    timers.schedule(now(), [this, ad, error] {
      add(line(*ad, "failedshow") + " error=" + error);
      if (!ad->destroyed_ && ad->events.failedToShow) ad->events.failedToShow(error);
    });
    return;
  }
  ad->shown_ = true;
  cover.reserve();
  const bool rewarded = ad->format() == AdFormat::Rewarded;
  const bool earns = rewarded && !cfg.closeEarly;
  const AdReward reward{config.rewardAmount, config.rewardType};
  const AdValue value{config.paidValueMicros, config.paidCurrency};
  timers.schedule(now(), [this, ad, cfg, earns, reward, value, onReward = std::move(onReward)] {
    cover.begin();
    showing = ad;
    add(line(*ad, "opened"));
    // destroyed_ is tested before each event because an earlier handler may call destroy().
    if (!ad->destroyed_ && ad->events.opened) ad->events.opened();
    if (!ad->destroyed_ && ad->events.impression) ad->events.impression();
    if (!ad->destroyed_ && ad->events.paid) ad->events.paid(value);
    // The length counts from the tick that opened the advert: opened at 10.0 with length 5, it is
    // due to close at 15.0. Destroying it meanwhile forfeits the reward, but the cover still ends.
    timers.schedule(now() + cfg.length, [this, ad, earns, reward, onReward] {
      if (earns && !ad->destroyed_) {
        add(line(*ad, "reward") + " amount=" + fmt::format("{}", reward.amount) +
            " type=" + reward.type);
        if (onReward) onReward(reward);
      }
      if (showing == ad) showing.reset();
      // The cover ends before the closed event, so that handler runs after the app is uncovered.
      cover.end();
      add(line(*ad, "closed"));
      if (!ad->destroyed_ && ad->events.closed) ad->events.closed();
    });
  });
}

}  // namespace ad_detail

// The core has to live in a shared_ptr, since weak_from_this() supplies the back references of
// adverts and banners.
AdSdk::AdSdk(World& world)
    : core_(std::make_shared<ad_detail::AdCore>(world, world.system<CallRecord>(),
                                                world.system<Device>(),
                                                world.system<ScreenCover>())) {}

AdSdk::~AdSdk() = default;

void AdSdk::setConfig(const AdSdkConfig& config) { core_->config = config; }
const AdSdkConfig& AdSdk::config() const { return core_->config; }

void AdSdk::setEventsOnMainThread(bool onMainThread) {
  core_->add(onMainThread ? "sdk.mainthreadevents 1" : "sdk.mainthreadevents 0");
}

void AdSdk::initialize(std::function<void(const AdInitStatus&)> onDone) {
  core_->add("sdk.initialize");
  ad_detail::AdCore* core = core_.get();
  core->timers.schedule(core->now() + core->config.initDelay, [core, onDone = std::move(onDone)] {
    core->initialized = true;
    core->add("sdk.initialized");
    if (onDone) onDone(AdInitStatus{true, "simulated advert SDK ready"});
  });
}

bool AdSdk::isInitialized() const { return core_->initialized; }

void AdSdk::runOnMainThread(std::function<void()> fn) { mainThread_.post(std::move(fn)); }

std::shared_ptr<BannerView> AdSdk::createBanner(std::string unit, BannerSize size,
                                                BannerPosition position) {
  return core_->createBanner(std::move(unit), size, position);
}

void AdSdk::loadInterstitial(std::string unit, Loaded<InterstitialAd> onLoaded,
                             AdErrorHandler onFailed) {
  core_->load<InterstitialAd>(AdFormat::Interstitial, std::move(unit), std::move(onLoaded),
                              std::move(onFailed));
}

void AdSdk::loadRewarded(std::string unit, Loaded<RewardedAd> onLoaded, AdErrorHandler onFailed) {
  core_->load<RewardedAd>(AdFormat::Rewarded, std::move(unit), std::move(onLoaded),
                          std::move(onFailed));
}

void AdSdk::loadAppOpen(std::string unit, Loaded<AppOpenAd> onLoaded, AdErrorHandler onFailed) {
  core_->load<AppOpenAd>(AdFormat::AppOpen, std::move(unit), std::move(onLoaded),
                         std::move(onFailed));
}

std::vector<std::shared_ptr<BannerView>> AdSdk::banners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  for (auto& w : core_->banners)
    if (auto b = w.lock(); b && !b->isDestroyed()) out.push_back(std::move(b));
  return out;
}

bool AdSdk::fullScreenShowing() const { return core_->cover.busy(); }

// A destroyed advert whose cover is still up counts as showing: the click is recorded and true
// returned, but its handler is not called.
bool AdSdk::clickShowing() {
  std::shared_ptr<FullScreenAd> ad = core_->showing;
  if (!ad) return false;
  core_->add(line(*ad, "click"));
  if (!ad->isDestroyed() && ad->events.clicked) ad->events.clicked();
  return true;
}

void AdSdk::realtime(World& world, double /*realDelta*/) { core_->timers.run(world.time().realtime); }

void AdSdk::input(World& /*world*/) { mainThread_.runPending(); }

}  // namespace platform
