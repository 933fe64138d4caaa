/*
 * Checks when adverts are allowed before and after the player is asked for consent. An answer
 * known from an earlier run decides canRequestAds() at launch; gather() then shows a form only if
 * one is still needed and answers once, from a later tick, with an empty string on success. The
 * form depends on the info update, so asking for it first gives an error.
 */
#include "ServiceFixture.h"

using namespace platform;
using services_test::ServiceWorld;

namespace {

TEST(Consent, OutcomesOfGathering) {
  struct Case {
    const char* settings;
    bool allowedAtLaunch;
    bool formShown;
    std::string error;  // what gathering answers with
    bool allowedAfter;
  };
  // An error leaves the launch state as it was: with no earlier answer adverts stay off, with a
  // known one they stay on.
  const Case cases[] = {
      {"consent=granted consentknown=0", false, true, "", true},
      {"consent=denied consentknown=0", false, true, "", false},
      {"consent=error:Offline consentknown=0", false, false, "Offline", false},
      {"consent=granted consentknown=1", true, false, "", true},
      {"consent=denied consentknown=1", false, false, "", false},
      {"consent=error:Offline consentknown=1", true, false, "Offline", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    ServiceWorld w(c.settings);
    EXPECT_EQ(w.consent().canRequestAds(), c.allowedAtLaunch);
    int answers = 0;
    // A start value that no outcome uses, since an empty string means success.
    std::string error = "(none)";
    w.consent().gather({}, [&](const std::string& e) {
      ++answers;
      error = e;
    });
    EXPECT_EQ(answers, 0);
    w.world.run(2.0);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(w.consent().formsShown(), c.formShown ? 1 : 0);
    EXPECT_EQ(w.consent().canRequestAds(), c.allowedAfter);
  }
}

TEST(Consent, TheFormWaitsForAnInfoUpdate) {
  ServiceWorld w;
  std::string error;
  w.consent().loadAndShowFormIfRequired([&](const std::string& e) { error = e; });
  w.world.step();
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(w.consent().formsShown(), 0);

  // Starts with a value so that the callback has to clear it: no value means the update worked.
  std::optional<std::string> infoError = "unset";
  w.consent().requestInfoUpdate({}, [&](const std::optional<std::string>& e) { infoError = e; });
  w.world.run(0.5);
  EXPECT_FALSE(infoError.has_value());
  EXPECT_EQ(w.consent().status(), ConsentStatus::Required);
  EXPECT_FALSE(w.consent().privacyOptionsRequired());
  w.consent().loadAndShowFormIfRequired([&](const std::string& e) { error = e; });
  w.world.run(1.0);
  EXPECT_EQ(error, "");
  EXPECT_EQ(w.consent().status(), ConsentStatus::Obtained);
  EXPECT_TRUE(w.consent().privacyOptionsRequired());
}

}  // namespace
