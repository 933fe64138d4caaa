/*
 * Simulates the device for one world: requests update plain member state, and most also append a
 * line to the world's CallRecord. Links pass through webAddress before they count as opened. A
 * ping reply takes a longer path: ping() puts an action in the timer queue, and a later realtime()
 * call runs it and fills the state that the caller's Ping handle reads.
 */
#include "platform/device/Device.h"

#include "platform/core/Log.h"
#include "platform/device/CallRecord.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace device_detail {
// Shared by the Ping handles and, weakly, by the queued reply that fills it in.
struct PingState {
  bool done = false;
  int timeMs = -1;
};
}  // namespace device_detail

namespace {

bool schemeChar(char c, bool first) {
  const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A link is opened only when it is a plain http(s) address: a scheme, "//", a host, and
// nothing that a shell, a log or a browser could read as something else (spaces,
// control characters, raw non-ASCII bytes). `scheme` receives the scheme when the link
// has a well-formed one, so the refusal can name it without echoing the link.
bool webAddress(std::string_view url, std::string& scheme) {
  scheme.clear();
  const auto colon = url.find(':');
  // The position of the colon is the scheme's length, so this also caps what a refusal can echo at
  // 32 characters.
  if (colon == std::string_view::npos || colon == 0 || colon > 32) return false;
  for (std::size_t i = 0; i < colon; ++i)
    if (!schemeChar(url[i], i == 0)) return false;
  scheme = lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
  }
  const std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return false;
  // The search position counts from the start of rest, hence the - 2: for "//a.com/x" it finds 7,
  // giving the 5 characters "a.com". With no delimiter the length is still huge, and substr stops
  // at the end.
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  const std::string_view host = authority.substr(authority.find('@') == std::string_view::npos
                                                     ? 0
                                                     : authority.find('@') + 1);
  return !host.empty() && host.front() != ':';
}

}  // namespace

bool Ping::isDone() const { return state_ && state_->done; }
int Ping::time() const { return state_ ? state_->timeMs : -1; }

Device::Device(World& world) : world_(world), record_(world.system<CallRecord>()) {}

Device::~Device() = default;

void Device::setReachability(Reachability reachability) {
  if (reachability == reachability_) return;
  reachability_ = reachability;
  record_.add("device", "device.network " + std::string(reachabilityWord(reachability)));
}

Ping Device::ping(std::string_view host) {
  auto state = std::make_shared<device_detail::PingState>();
  record_.add("ping", "ping host=" + std::string(host));
  // Network and latency are read once, at the request; changing either later neither cancels nor
  // delays a reply already queued.
  if (reachability_ != Reachability::NotReachable && pingLatency_) {
    const double latency = *pingLatency_;
    // Weak, so a reply whose Ping handles are all gone does nothing when it comes due. A latency
    // of 0.05 reports 50 ms.
    std::weak_ptr<device_detail::PingState> weak = state;
    timers_.schedule(world_.time().realtime + latency, [weak, latency] {
      if (auto s = weak.lock()) {
        s->done = true;
        s->timeMs = static_cast<int>(std::lround(latency * 1000.0));
      }
    });
  }
  return Ping(std::move(state));
}

void Device::setPingLatency(std::optional<double> seconds) {
  // Negative, infinite or NaN latencies become 0, which answers in the next realtime tick; nullopt
  // passes through and still means no reply.
  if (seconds && !(std::isfinite(*seconds) && *seconds >= 0.0)) seconds = 0.0;
  pingLatency_ = seconds;
}

bool Device::isWebAddress(std::string_view url, std::string& scheme) { return webAddress(url, scheme); }

bool Device::openUrl(std::string_view url) {
  std::string scheme;
  if (!isWebAddress(url, scheme)) {
    if (scheme.empty()) {
      log::warning("Refused to open a link that is not an http or https address");
      record_.add("link", "link.refused");
    } else {
      log::warningf("Refused to open a link with the scheme \"{}\": only http and https open",
                    scheme);
      record_.add("link", "link.refused scheme=" + scheme);
    }
    return false;
  }
  opened_.emplace_back(url);
  record_.add("link", "link.open " + std::string(url));
  return true;
}

void Device::vibrate() {
  ++vibrations_;
  record_.add("vibrate", "vibrate");
}

void Device::quit() {
  quit_ = true;
  record_.add("device", "device.quit");
}

void Device::setScreenSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void Device::setSleepTimeout(SleepTimeout timeout) {
  sleep_ = timeout;
  record_.add("device", timeout == SleepTimeout::NeverSleep ? "device.sleep never"
                                                            : "device.sleep system");
}

void Device::setTargetFrameRate(int framesPerSecond) {
  // Zero and negatives are stored and recorded as -1.
  frameRate_ = framesPerSecond <= 0 ? -1 : framesPerSecond;
  record_.add("device", "device.framerate " + std::to_string(frameRate_));
}

void Device::setPaused(bool paused) {
  if (paused == paused_) return;
  // Updated before the components are told, so a hook that reads paused() sees the new value and
  // one that repeats the call returns at once.
  paused_ = paused;
  record_.add("app", paused ? "app.pause" : "app.resume");
  world_.sendApplicationPause(paused);
}

// Uses the same unscaled clock that ping() adds its latency to, so time scale does not affect
// replies.
void Device::realtime(World& world, double /*realDelta*/) { timers_.run(world.time().realtime); }

}  // namespace platform
