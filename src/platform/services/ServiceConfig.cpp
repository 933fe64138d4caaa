/*
 * Turns words from a command line or scenario into settings and hands the result to the world's
 * services. applyAll() splits a line into key=value tokens and feeds each to apply(), which picks
 * the setting by key, checks the value and only then writes it. Parsing touches nothing but the
 * struct; applyTo() is the separate step that carries the settings to the services. Failures
 * return false with a message built from the refused text.
 */
#include "platform/services/ServiceConfig.h"

#include "platform/device/Device.h"
#include "platform/services/AdSdk.h"
#include "platform/services/Consent.h"
#include "platform/services/EventAnalytics.h"
#include "platform/services/SecondAdNetwork.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>

namespace platform {
namespace {

// keys() and the "unknown service setting" message read this list, while apply() compares against
// its own literals. A new key has to be added in both places.
constexpr std::string_view kKeys[] = {
    "network",  "ping",   "consent", "consentknown", "interstitial", "rewarded",
    "appopen",  "banner", "second",  "length",       "loaddelay",    "initdelay",
    "consentdelay", "formdelay", "analytics"};

// Echoes a value in an error message without letting it break the line or run on.
std::string shown(std::string_view value) {
  // Control characters become '?' and anything beyond 64 bytes is cut and marked with "...", so a
  // refused value stays on one short line.
  std::string out;
  for (char c : value.substr(0, 64)) {
    // Where char is signed, bytes from 0x80 up would be negative and pass as control characters;
    // as unsigned they are kept, so UTF-8 text survives.
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (value.size() > 64) out += "...";
  return "\"" + out + "\"";
}

// Accepts "1.5" and "1.5s" alike, and leaves out untouched on failure. A lone "s" is empty once
// the suffix is gone and is refused.
bool parseSeconds(std::string_view text, double& out) {
  if (!text.empty() && text.back() == 's') text.remove_suffix(1);
  if (text.empty()) return false;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text has to be used up: "5 s" loses its suffix, from_chars stops at the space, and
  // the value is refused.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // from_chars also reads "inf" and "nan", so a successful parse doesn't yet mean a usable number.
  if (!std::isfinite(v) || v < 0.0 || v > 86400.0) return false;
  out = v;
  return true;
}

// Always returns false, so a caller can set the message and fail in one return statement.
bool badValue(std::string& error, std::string_view key, std::string_view value,
              std::string_view expected) {
  error = fmt::format("bad value {} for \"{}\": expected {}", shown(value), key, expected);
  return false;
}

bool applyFullScreen(FullScreenConfig& f, std::string_view key, std::string_view value,
                     std::string& error) {
  // Each word describes the whole behaviour, so the earlier one is cleared first: "nofill" after
  // "closeearly" leaves closeEarly false. Length, load delay and error texts carry over. Working
  // on a copy keeps f unchanged when the word is unknown.
  FullScreenConfig next = f;
  next.failShow = false;
  next.closeEarly = false;
  next.fill = AdFill::Fill;
  if (value == "fill") {
  } else if (value == "nofill") {
    next.fill = AdFill::NoFill;
  } else if (value == "loadfail") {
    next.fill = AdFill::LoadError;
  } else if (value == "failshow") {
    next.failShow = true;
  } else if (value == "closeearly") {
    next.closeEarly = true;
  } else {
    return badValue(error, key, value, "fill, nofill, loadfail, failshow or closeearly");
  }
  f = next;
  return true;
}

}  // namespace

std::vector<std::string_view> ServiceConfig::keys() {
  return std::vector<std::string_view>(std::begin(kKeys), std::end(kKeys));
}

// Each branch checks its value before it writes a field, which is what leaves the settings
// unchanged on failure.
bool ServiceConfig::apply(std::string_view key, std::string_view value, std::string& error) {
  double seconds = 0.0;
  if (key == "network") {
    if (auto r = reachabilityFromWord(value)) network = *r;
    else return badValue(error, key, value, "none, carrier or lan");
  } else if (key == "ping") {
    if (value == "none") pingLatency.reset();
    else if (parseSeconds(value, seconds)) pingLatency = seconds;
    else return badValue(error, key, value, "seconds or none");
  } else if (key == "consent") {
    if (value == "granted") {
      consent.outcome = ConsentOutcome::Granted;
    } else if (value == "denied") {
      // substr shortens itself for values under six characters, so this comparison needs no length
      // check first. The size test refuses a bare "error:"; "error:offline" stores "offline".
      consent.outcome = ConsentOutcome::Denied;
    } else if (value.substr(0, 6) == "error:" && value.size() > 6) {
      consent.outcome = ConsentOutcome::Error;
      consent.errorText = std::string(value.substr(6));
    } else {
      return badValue(error, key, value, "granted, denied or error:TEXT");
    }
  } else if (key == "consentknown") {
    if (value == "0") consent.knownFromEarlierRun = false;
    else if (value == "1") consent.knownFromEarlierRun = true;
    else return badValue(error, key, value, "0 or 1");
  } else if (key == "interstitial") {
    return applyFullScreen(ads.interstitial, key, value, error);
  } else if (key == "rewarded") {
    return applyFullScreen(ads.rewarded, key, value, error);
  } else if (key == "appopen") {
    return applyFullScreen(ads.appOpen, key, value, error);
  } else if (key == "banner") {
    if (value == "fill") ads.banner.fill = AdFill::Fill;
    else if (value == "nofill") ads.banner.fill = AdFill::NoFill;
    else if (value == "loadfail") ads.banner.fill = AdFill::LoadError;
    else return badValue(error, key, value, "fill, nofill or loadfail");
  } else if (key == "second") {
    if (value == "on") {
      second.enabled = true;
      // "on" also undoes an earlier "skip". "off" leaves the completion as it was, since only
      // enabled changes there.
      second.completion = ShowCompletion::Completed;
    } else if (value == "off") {
      second.enabled = false;
    } else if (value == "skip") {
      second.enabled = true;
      second.completion = ShowCompletion::Skipped;
    } else {
      return badValue(error, key, value, "on, off or skip");
    }
  } else if (key == "length" || key == "loaddelay" || key == "initdelay" ||
             key == "consentdelay" || key == "formdelay") {
    // One parse serves all five duration keys, ahead of any assignment.
    if (!parseSeconds(value, seconds)) return badValue(error, key, value, "seconds in [0, 86400]");
    if (key == "length") {
      ads.interstitial.length = ads.rewarded.length = ads.appOpen.length = seconds;
      second.length = seconds;
    } else if (key == "loaddelay") {
      // Unlike length, the load delay applies to the banner as well.
      ads.banner.loadDelay = ads.interstitial.loadDelay = ads.rewarded.loadDelay =
          ads.appOpen.loadDelay = second.loadDelay = seconds;
    } else if (key == "initdelay") {
      ads.initDelay = second.initDelay = seconds;
    } else if (key == "consentdelay") {
      consent.infoDelay = seconds;
    } else {
      consent.formDelay = seconds;
    }
  } else if (key == "analytics") {
    if (value == "available") analytics.status = DependencyStatus::Available;
    else if (value == "unavailable") analytics.status = DependencyStatus::UnavailableOther;
    else return badValue(error, key, value, "available or unavailable");
  } else {
    std::string known;
    for (auto k : kKeys) known += (known.empty() ? "" : ", ") + std::string(k);
    error = fmt::format("unknown service setting {} (known: {})", shown(key), known);
    return false;
  }
  return true;
}

bool ServiceConfig::applyAll(std::string_view tokens, std::string& error) {
  // Tokens are applied to a copy that replaces this object only at the end. With "length=3 ping=x"
  // the second token fails and the length keeps its old value.
  ServiceConfig next = *this;
  std::size_t i = 0;
  while (i < tokens.size()) {
    while (i < tokens.size() && (tokens[i] == ' ' || tokens[i] == '\t')) ++i;
    // Blanks at the end of the line lead here; without this check they would yield an empty token
    // and an error.
    if (i >= tokens.size()) break;
    std::size_t end = i;
    while (end < tokens.size() && tokens[end] != ' ' && tokens[end] != '\t') ++end;
    const std::string_view token = tokens.substr(i, end - i);
    const auto eq = token.find('=');
    // The first '=' splits the token, so a value may contain more of them: "consent=error:a=b"
    // gives the value "error:a=b". Blanks always end a token, so an error text with spaces has to
    // go through apply() directly.
    if (eq == std::string_view::npos || eq == 0) {
      error = fmt::format("expected key=value, got {}", shown(token));
      return false;
    }
    if (!next.apply(token.substr(0, eq), token.substr(eq + 1), error)) return false;
    i = end;
  }
  *this = next;
  return true;
}

// The second network keeps its own copy of its settings, so later changes to this object reach it
// only through another call.
void ServiceConfig::applyTo(World& world) const {
  Device& device = world.system<Device>();
  device.setReachability(network);
  device.setPingLatency(pingLatency);
  world.system<Consent>().setConfig(consent);
  world.system<AdSdk>().setConfig(ads);
  world.system<SecondAdNetwork>().setConfig(second);
  world.system<EventAnalytics>().setConfig(analytics);
}

}  // namespace platform
