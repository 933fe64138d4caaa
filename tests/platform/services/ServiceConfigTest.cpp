/*
 * Checks the text settings that tune the simulated services. applyAll() takes a line of key=value
 * tokens and apply() a single pair; both return false and fill in an error when something is
 * wrong, and a rejected line leaves the config as it was. The last test builds a whole world to
 * see the values reach the device, consent and the second network.
 */
#include "ServiceFixture.h"

#include "platform/services/EventAnalytics.h"

using namespace platform;

namespace {

TEST(ServiceConfig, SettingsByName) {
  ServiceConfig c;
  std::string error;
  ASSERT_TRUE(c.applyAll("network=none ping=2.9 consent=error:No_form consentknown=1 "
                         "interstitial=nofill rewarded=closeearly appopen=loadfail banner=nofill "
                         "second=off length=7s loaddelay=0.25 analytics=unavailable",
                         error))
      << error;
  EXPECT_EQ(c.network, Reachability::NotReachable);
  EXPECT_EQ(c.pingLatency, 2.9);
  EXPECT_EQ(c.consent.outcome, ConsentOutcome::Error);
  EXPECT_EQ(c.consent.errorText, "No_form");
  EXPECT_TRUE(c.consent.knownFromEarlierRun);
  EXPECT_EQ(c.ads.interstitial.fill, AdFill::NoFill);
  EXPECT_TRUE(c.ads.rewarded.closeEarly);
  EXPECT_EQ(c.ads.appOpen.fill, AdFill::LoadError);
  EXPECT_EQ(c.ads.banner.fill, AdFill::NoFill);
  EXPECT_FALSE(c.second.enabled);
  // One length token sets both the rewarded format and the second network. The trailing s in 7s is
  // accepted, while the x in 5x is refused in the next test.
  EXPECT_EQ(c.ads.rewarded.length, 7.0);
  EXPECT_EQ(c.second.length, 7.0);
  EXPECT_EQ(c.ads.banner.loadDelay, 0.25);
  EXPECT_EQ(c.analytics.status, DependencyStatus::UnavailableOther);

  // A value names the whole behaviour of its format: fill undoes closeearly.
  ASSERT_TRUE(c.apply("rewarded", "fill", error));
  EXPECT_FALSE(c.ads.rewarded.closeEarly);
  ASSERT_TRUE(c.apply("ping", "none", error));
  EXPECT_FALSE(c.pingLatency.has_value());
}

TEST(ServiceConfig, BadSettingsSayWhyAndChangeNothing) {
  struct Case {
    const char* tokens;
    const char* mentions;
  };
  // The values nan and 1e9 would get through a plain number parser, so the range has to be checked
  // as well.
  const Case cases[] = {
      {"colour=red", "unknown service setting \"colour\""},
      {"network=wifi", "expected none, carrier or lan"},
      {"ping=-1", "\"ping\""},
      {"ping=nan", "\"ping\""},
      {"ping=1e9", "\"ping\""},
      {"length=5x", "\"length\""},
      {"consent=error:", "granted, denied or error:TEXT"},
      {"consentknown=yes", "0 or 1"},
      {"rewarded=maybe", "fill, nofill, loadfail, failshow or closeearly"},
      {"banner=closeearly", "fill, nofill or loadfail"},
      {"second=maybe", "on, off or skip"},
      {"network=none rewarded", "expected key=value"},
      {"=none", "expected key=value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    ServiceConfig config;
    std::string error;
    EXPECT_FALSE(config.applyAll(c.tokens, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // The row "network=none rewarded" is the one that puts this to the test: its first token is
    // valid but the second has no value, so the network must keep its default.
    EXPECT_EQ(config.network, Reachability::ViaLocalNetwork) << "all or nothing";
  }
}

TEST(ServiceConfig, AnEchoedValueCannotBreakTheErrorLine) {
  ServiceConfig config;
  std::string error;
  EXPECT_FALSE(config.apply("network", "x\nFAKE LINE", error));
  // The rejected value holds a newline. Keeping that out of the message leaves the error on one
  // line.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(ServiceConfig, ReachesTheDeviceAndTheServices) {
  services_test::ServiceWorld w("network=carrier ping=none consent=denied consentknown=1 second=off");
  EXPECT_EQ(w.world.system<Device>().reachability(), Reachability::ViaCarrier);
  EXPECT_FALSE(w.world.system<Device>().pingLatency().has_value());
  EXPECT_FALSE(w.consent().canRequestAds());
  EXPECT_FALSE(w.second().isSupported());
}

}  // namespace
