/*
 * Turns each analytics call into one line of text. Progression, design and advert events pass
 * through add(), which sends the line to the shared CallRecord and keeps it in events_ for
 * contains(). Initialising and ending the session go to the CallRecord alone, so contains() never
 * finds them.
 */
#include "platform/services/ProgressAnalytics.h"

#include "platform/device/CallRecord.h"

#include <fmt/core.h>

#include <algorithm>

namespace platform {
namespace {

constexpr std::size_t kMaxEvents = 100000;

}  // namespace

ProgressAnalytics::ProgressAnalytics(World& world) : record_(world.system<CallRecord>()) {}

void ProgressAnalytics::add(std::string event) {
  // When the list holds 100000 events the oldest 50000 go in one erase, so the cost of shifting
  // isn't paid on every later event. contains() can't find the dropped ones.
  if (events_.size() >= kMaxEvents)
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kMaxEvents / 2));
  // This must come before the push, which moves the text out of event.
  record_.add("analytics", event);
  events_.push_back(std::move(event));
}

void ProgressAnalytics::initialize() {
  initialized_ = true;
  ++initializeCount_;
  record_.add("analytics", "progress.initialize");
}

void ProgressAnalytics::progressionEvent(ProgressionStatus status, std::string_view p1,
                                         std::string_view p2, std::string_view p3,
                                         std::optional<int> score) {
  std::string text = fmt::format("progression {} {}", enumName(status), p1);
  if (!p2.empty()) text += fmt::format(":{}", p2);
  // p3 counts only below a p2: "GamePlay", "" and "Level" give just "GamePlay".
  if (!p2.empty() && !p3.empty()) text += fmt::format(":{}", p3);
  if (score) text += fmt::format(" score={}", *score);
  add(std::move(text));
}

void ProgressAnalytics::designEvent(std::string_view name) { add(fmt::format("design {}", name)); }

void ProgressAnalytics::designEvent(std::string_view name, double value) {
  add(fmt::format("design {} value={}", name, value));
}

void ProgressAnalytics::adEvent(AdAction action, AdType type, std::string_view network,
                                std::string_view placement) {
  add(fmt::format("adevent {} {} network={} placement={}", enumName(action), enumName(type),
                  network, placement));
}

void ProgressAnalytics::endSession() { record_.add("analytics", "progress.endsession"); }

bool ProgressAnalytics::contains(std::string_view event) const {
  return std::find(events_.begin(), events_.end(), event) != events_.end();
}

}  // namespace platform
